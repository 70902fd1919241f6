#include "session/proxy.h"

#include <algorithm>
#include <array>

#include "net/socks5.h"
#include "session/connection.h"
#include "shell/exit_flows.h"
#include "shell/lobby.h"

namespace vantry::session {
namespace {

using app::Client;
using net::ConnectionState;
using net::ProxyRing;
using net::ProxyState;
using platform::SocketState;
using namespace net::socks5;

constexpr const char* kBoxTitle = "警告";

std::vector<std::uint8_t> AuthMessage(const app::LaunchParams& p) {
    return net::AuthMessage(
        {p.ProxyUser, p.ProxyUserLength, p.ProxyPassword, p.ProxyPasswordLength});
}

std::vector<std::uint8_t> ConnectMessage(const app::LaunchParams& p) {
    return net::ConnectMessage(p.ServerHost, static_cast<std::uint16_t>(p.ServerPort));
}

// Empties the proxy ring and sends one handshake message; the next reply is
// then read from offset 0. The proxy has a bounded time to answer it whole: a
// proxy that says nothing, or stops in the middle of a reply, is a refusal.
void SendHandshake(Client& client, const std::vector<std::uint8_t>& message, ProxyState after) {
    client.net.proxyRing.Reset();
    client.net.proxyState = after;
    client.ports.timers.Start(platform::TimerId::ProxyStep, kProxyReplyMs);
    client.ports.socket.Send(message);
}

// The proxy said no (or could not be reached): the handshake ends, the socket
// is closed, and the user is told why. The socket is closed before the modal
// box so that nothing arriving while the box is open runs the handshake again.
void Refuse(Client& client, const char* message) {
    client.ports.timers.Stop(platform::TimerId::ProxyStep);
    client.net.proxyState = ProxyState::Idle;
    client.net.proxyRing.Reset();
    client.ports.socket.Close();
    client.ports.messageBoxes.Show(message, kBoxTitle);
}

// The proxy relays: game data from here on goes to the receive ring.
void StartRelay(Client& client, std::size_t replyLength) {
    ConnectionState& net = client.net;
    ProxyRing& ring = net.proxyRing;
    // What came in the same arrival after the reply is already game data.
    std::vector<std::uint8_t> rest;
    for (std::size_t i = replyLength; i < ring.Waiting(); ++i)
        rest.push_back(ring.At(i));
    ring.Reset();
    client.ports.timers.Stop(platform::TimerId::ProxyStep);
    net.proxyState = ProxyState::Idle;
    net.toReceiveRing = true;
    shell::LobbyNotify(client, shell::msg::kLoginSent);
    ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], kProxyConnected);
    client.ports.socket.Send(net.loginFrame.bytes);
    app::StartMainLoop(client);
    if (!rest.empty())
        OnBytesArrived(client, rest);
}

// The reply step: judges the reply once enough of it has arrived. Every byte
// it reads belongs to the current reply, because the ring is emptied before
// each message is sent and a step decides only on bytes that have arrived.
void StepProxyReply(Client& client) {
    ConnectionState& net = client.net;
    const ProxyRing& ring = net.proxyRing;
    if (ring.Waiting() < 2)
        return;
    const std::uint8_t b0 = ring.At(0);
    const std::uint8_t b1 = ring.At(1);
    switch (net.proxyState) {
        case ProxyState::GreetingSent:
            if (b0 == kVersion && b1 == kMethodUserPassword)
                SendHandshake(client, AuthMessage(client.app.launch), ProxyState::AuthSent);
            else if (b0 == kVersion && b1 == kMethodNone)
                SendHandshake(client, ConnectMessage(client.app.launch), ProxyState::ConnectSent);
            else
                Refuse(client, kProxyRefused);
            break;
        case ProxyState::AuthSent:
            if (b0 == kAuthVersion && b1 == kSucceeded)
                SendHandshake(client, ConnectMessage(client.app.launch), ProxyState::ConnectSent);
            else
                Refuse(client, kProxyAuthFailed);
            break;
        case ProxyState::ConnectSent: {
            if (b0 != kVersion || b1 != kSucceeded) {
                Refuse(client, kProxyConnectFailed);
                break;
            }
            // The bound address and port follow; all of it is consumed
            // before the data path switches, so none is read as game data.
            std::array<std::uint8_t, 5> head{};
            const std::size_t known = std::min(head.size(), ring.Waiting());
            for (std::size_t i = 0; i < known; ++i)
                head[i] = ring.At(i);
            const int length = net::ConnectReplyLength({head.data(), known});
            if (length < 0)
                Refuse(client, kProxyConnectFailed);
            else if (length > 0 && ring.Waiting() >= static_cast<std::size_t>(length))
                StartRelay(client, static_cast<std::size_t>(length));
            break;
        }
        default:
            break;
    }
}

}  // namespace

void ConnectToSock5Server(Client& client) {
    ConnectionState& net = client.net;
    const app::LaunchParams& p = client.app.launch;
    net.receive.ResetIndices();
    net.transmit.ResetIndices();
    net.proxyRing.Reset();
    net.proxyState = ProxyState::Idle;
    net.toReceiveRing = false;
    client.ports.socket.Connect(p.ProxyHost, static_cast<std::uint16_t>(p.ProxyPort));

    // The wait is bounded: a proxy that never answers must not hold the
    // client for ever. A refused connection ends it at once.
    platform::Timers& timers = client.ports.timers;
    const std::int64_t deadline =
        timers.NowMs() + static_cast<std::int64_t>(kProxyConnectSeconds * 1000);
    while (client.ports.socket.State() == SocketState::Connecting && timers.NowMs() < deadline &&
           !client.app.ended) {
        timers.PumpWait(kProxyConnectStepSeconds);
    }
    if (client.app.ended)
        return;
    if (client.ports.socket.State() != SocketState::Connected) {
        Refuse(client, kProxyUnreachable);
        net.linkCheck = true;
        net.linkCheckCounter = 0;
        return;
    }

    net.loginSent = true;
    SendHandshake(client, net::GreetingMessage(), ProxyState::GreetingSent);
    net.linkCheck = true;
    net.linkCheckCounter = 0;
}

void OnProxyBytes(Client& client, std::span<const std::uint8_t> bytes) {
    ProxyRing& ring = client.net.proxyRing;
    for (std::uint8_t b : bytes) {
        if (!ring.Append(b)) {
            // A proxy that talks this much is not answering the handshake.
            shell::QuitToLobby(client);
            return;
        }
    }
    StepProxyReply(client);
}

namespace {

// The step under way failed without a reply to judge: the refusal of that step.
void RefuseStepUnderWay(Client& client) {
    switch (client.net.proxyState) {
        case ProxyState::GreetingSent:
            Refuse(client, kProxyRefused);
            break;
        case ProxyState::AuthSent:
            Refuse(client, kProxyAuthFailed);
            break;
        case ProxyState::ConnectSent:
            Refuse(client, kProxyConnectFailed);
            break;
        default:
            break;
    }
}

}  // namespace

void OnProxyClosed(Client& client) {
    RefuseStepUnderWay(client);
}

void OnProxyStepTimer(Client& client) {
    client.ports.timers.Stop(platform::TimerId::ProxyStep);
    RefuseStepUnderWay(client);
}

void AbandonProxyHandshake(Client& client) {
    client.ports.timers.Stop(platform::TimerId::ProxyStep);
    client.net.proxyState = ProxyState::Idle;
    client.net.proxyRing.Reset();
}

}  // namespace vantry::session

/*
 * Opens the connection to the game server, directly or through the proxy, and runs the login poll
 * that writes the login frame. It also handles the socket's arrival and close events. The
 * toReceiveRing flag chooses where incoming bytes go: into the receive ring, or to the proxy
 * handler while it is false. loginPending stays set from the direct connect until the login frame
 * has been sent.
 */
#include "session/connection.h"

#include "session/proxy.h"
#include "shell/exit_flows.h"
#include "shell/lobby.h"

namespace vantry::session {

using net::ConnectionState;
using net::ReceiveRing;
using platform::SocketState;

void ConnectDirect(app::Client& client) {
    const app::LaunchParams& p = client.app.launch;
    client.ports.socket.Connect(p.ServerHost, static_cast<std::uint16_t>(p.ServerPort));
    app::StartMainLoop(client);
    // The login poll starts afresh; StepLoginPoll sends the frame once the socket reports
    // connected.
    client.net.loginPending = true;
    client.net.loginPollCounter = 0;
}

void OpenConnection(app::Client& client) {
    ConnectionState& net = client.net;
    // Set before the switch, so a direct connection feeds the receive ring from its first byte.
    net.toReceiveRing = true;
    switch (client.app.launch.ProxyType) {
        case static_cast<std::int16_t>(app::ProxyKind::Direct):
            net.receive.ResetIndices();
            net.transmit.ResetIndices();
            // Any earlier socket is closed first, so Connect starts from a closed socket.
            if (client.ports.socket.State() != SocketState::Closed)
                client.ports.socket.Close();
            ConnectDirect(client);
            break;
        case static_cast<std::int16_t>(app::ProxyKind::Socks5):
            // The proxy path starts from empty rings.
            net.loginPending = false;
            ConnectToSock5Server(client);
            break;
        default:
            break;
    }
}

void StepLoginPoll(app::Client& client) {
    ConnectionState& net = client.net;
    // Nothing happens until the counter reaches 4, and each check resets it to 0.
    if (net.loginPollCounter < 4)
        return;
    if (net.loginPending) {
        shell::LobbyNotify(client, shell::msg::kConnect);
        if (client.ports.socket.State() == SocketState::Connected) {
            net.loginSent = true;
            shell::LobbyNotify(client, shell::msg::kLoginSent);
            client.ports.socket.Send(net.loginFrame.bytes);
            net.linkCheck = true;
            net.linkCheckCounter = 0;
            // Clearing the pending flag sends the login frame only once and lets
            // ReadyForGameFrames pass.
            net.loginPending = false;
        }
    }
    net.loginPollCounter = 0;
}

bool ReadyForGameFrames(const app::Client& client) {
    const ConnectionState& net = client.net;
    return client.ports.socket.State() == SocketState::Connected && !net.loginPending &&
           net.toReceiveRing;
}

void OnBytesArrived(app::Client& client, std::span<const std::uint8_t> bytes) {
    if (client.app.ended)
        return;
    if (!client.net.toReceiveRing) {
        OnProxyBytes(client, bytes);
        return;
    }
    ReceiveRing& ring = client.net.receive;
    for (std::uint8_t b : bytes) {
        if (!ring.Append(b)) {
            // The game has fallen 128 frames behind: give the seat back to the lobby.
            shell::QuitToLobby(client);
            return;
        }
    }
    // The ring is marked only once the whole chunk is appended, and its counter starts again from
    // 0.
    ring.dataSeen = true;
    ring.counter = 0;
}

void OnSocketClosedByPeer(app::Client& client) {
    client.ports.socket.Close();
    // A proxy that hangs up during the handshake has refused it.
    if (!client.net.toReceiveRing)
        OnProxyClosed(client);
}

}  // namespace vantry::session

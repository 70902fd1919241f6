// A proxy that answers the SOCKS5 handshake with arbitrary bytes, split into
// arbitrary arrivals, with time passing between them and perhaps a hang-up at
// the end. The handshake must end in the game or in one refusal, never in a
// crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/events.h"
#include "fakes.h"
#include "session/proxy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantry;
    if (size < 1)
        return 0;
    auto h = std::make_unique<test::Harness>();
    h->socket.stateAfterConnect = platform::SocketState::Connected;
    // The first byte picks the credentials, so both methods are reached.
    const std::string user = (data[0] & 1) ? "ab" : "";
    const std::string password = (data[0] & 2) ? "xyz" : "";
    h->Start("alice$k3y$10.0.0.7$6000$练习室$5$127.0.0.1$1080$" + user + "$" + password +
             "$0$$$0$0$");
    const bool hangUp = data[0] & 4;
    // Then arrivals: a byte with the arrival's length (0..15) and the seconds
    // that pass after it (0..15), then that many bytes.
    std::size_t at = 1;
    while (at < size && !h->client.app.ended) {
        const std::uint8_t head = data[at++];
        const std::size_t length = std::min<std::size_t>(head & 0x0F, size - at);
        h->Arrive(std::span(data + at, length));
        at += length;
        h->timers.Advance(1000LL * (head >> 4));
    }
    if (hangUp && !h->client.app.ended)
        app::OnSocketClosedByPeer(h->client);
    h->timers.Advance(20000);
    // At most one refusal of the proxy.
    int refusals = 0;
    for (const auto& [text, title] : h->messageBoxes.shown) {
        for (const char* refusal : {session::kProxyRefused, session::kProxyAuthFailed,
                                    session::kProxyConnectFailed, session::kProxyUnreachable})
            refusals += text == refusal;
    }
    if (refusals > 1)
        std::abort();
    return 0;
}

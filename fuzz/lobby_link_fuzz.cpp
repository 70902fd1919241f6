// Arbitrary datagrams on the client's window socket, decoded as the Qt host
// decodes them and handed to a client seated at a full table with a dealt
// hand, with main-loop ticks between them. No lobby message may crash the
// client or make it index outside its arrays.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/events.h"
#include "fakes.h"
#include "protocol/dispatcher.h"
#include "seated_client.h"
#include "window_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantry;
    auto h = std::make_unique<test::Harness>();
    h->Start(test::DirectArgument());
    h->socket.state = platform::SocketState::Connected;
    h->Ticks(4);
    for (net::GameFrame frame : fuzz::SeatingFrames()) {
        protocol::DispatchFrame(h->client, frame);
        h->Ticks(2);
    }
    // Each datagram: a byte with its length (0..31) and the ticks that follow
    // it (0..7), then that many bytes.
    std::size_t at = 0;
    while (at < size && !h->client.app.ended) {
        const std::uint8_t head = data[at++];
        const std::size_t length = std::min<std::size_t>(head & 0x1F, size - at);
        if (const auto m = link::DecodeMessage(data + at, length))
            app::OnWindowMessage(h->client, {m->number, m->wParam, m->lParam});
        at += length;
        h->Ticks(head >> 5);
    }
    h->Ticks(100);
    return 0;
}

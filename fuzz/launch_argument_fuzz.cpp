// Arbitrary launch arguments: taken apart, turned into the login frame and the
// proxy messages, and run through the whole startup of a client. No argument
// may crash the client, and a text it accepts is always UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/launch_params.h"
#include "app/login_frame.h"
#include "fakes.h"
#include "net/socks5.h"
#include "text/gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantry;
    const std::string argument(reinterpret_cast<const char*>(data), size);
    app::LobbyTitleFromArgument(argument);
    const app::ParseResult parsed = app::ParseLaunchArgument(argument);
    if (parsed.params) {
        const app::LaunchParams& p = *parsed.params;
        for (const std::string* field :
             {&p.Account, &p.LoginKey, &p.ServerHost, &p.RoomName, &p.ProxyHost, &p.ProxyUser,
              &p.ProxyPassword, &p.LobbyTitle, &p.WindowCaption}) {
            if (!text::IsValidUtf8(*field))
                std::abort();
        }
        app::BuildLoginFrame(p);
        net::AuthMessage({p.ProxyUser, p.ProxyUserLength, p.ProxyPassword, p.ProxyPasswordLength});
        net::ConnectMessage(p.ServerHost, static_cast<std::uint16_t>(p.ServerPort));
    }
    // The whole startup, with a proxy that accepts at once when one is named.
    auto h = std::make_unique<test::Harness>();
    h->socket.stateAfterConnect = platform::SocketState::Connected;
    h->Start(argument);
    h->Ticks(10);
    return 0;
}

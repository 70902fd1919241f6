// The login result and the reconnection result.

#include "platform/ports.h"
#include "props/plugin_host.h"
#include "protocol/handlers.h"
#include "session/link.h"
#include "shell/ad_panes.h"
#include "shell/exit_flows.h"
#include "shell/lobby.h"
#include "shell/web_addresses.h"

namespace vantry::protocol {
namespace {

constexpr int kKeepAliveMs = 5000;

// The advertisement address travels one byte per character (Latin-1).
std::string Latin1ToUtf8(const std::string& bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto c = static_cast<char32_t>(static_cast<unsigned char>(byte));
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {  // Latin-1 to UTF-8
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

void RefuseAndEnd(app::Client& client, const char* reason) {
    shell::LobbyNotify(client, shell::msg::kConnect);
    ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], reason);
    shell::QuitToLobby(client);
}

}  // namespace

void HandleLoginResult(app::Client& client, const net::GameFrame& frame) {
    const std::optional<wire::LoginResult> result = wire::ReadLoginResult(frame);
    if (!result)
        return;
    ProtocolState& state = client.protocol;
    net::ConnectionState& net = client.net;
    client.ports.timers.Start(platform::TimerId::KeepAlive, kKeepAliveMs);
    for (net::HeldFrame& held : net.held)
        held = {};
    net.holdPlayerLeave = false;
    state.dealStartedSinceLogin = false;
    state.g_bTimeLimit = true;
    net.loginSent = false;
    rules::EndFastCountdowns(client.tableState);

    if (result->outcome == wire::LoginOutcome::Accepted) {
        state.loginAccepted = true;
        shell::LobbyNotify(client, shell::msg::kLoginSent);
        state.unattendedLimit = result->unattendedLimit;
        ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], "连接服务器成功！");
        ui::TableWindow::SetLine(client.tableWindow.Sysmsg[1],
                                 std::string("欢迎进入") + shell::kPlatformWebHost);
        state.reconnectAllowed = true;
        rules::TakeLoginTurnTime(client.tableState, result->turnSeconds);
        const std::string ad = Latin1ToUtf8(result->adAddress);
        if (!ad.empty()) {
            state.adAddress = ad;
            state.secondAdAddress = ad + ".gamead";
            shell::ShowAdPane(client, platform::WebPaneId::First);
        }
    } else if (result->outcome == wire::LoginOutcome::StartRefused) {
        RefuseAndEnd(client, "启动游戏失败，请重新在大厅就座后进入游戏！");
    } else {
        RefuseAndEnd(client, "验证错误，请重新在大厅就座后进入游戏！");
    }
}

void HandleReconnectResult(app::Client& client, const net::GameFrame& frame) {
    const std::optional<wire::ReconnectResult> result = wire::ReadReconnectResult(frame);
    if (!result)
        return;
    if (result->accepted) {
        client.protocol.loginAccepted = true;
        client.protocol.reconnected = true;
        // The reconnect frame has had its answer: the lobby may close the
        // table again instead of being told that a login is awaited.
        client.net.loginSent = false;
        ui::TableWindow::ClearLine(client.tableWindow.Sysmsg[1]);
        ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], "正在重连服务器，请等待...！");
        props::RecConnection(client, true);
    } else {
        // The refusal is final. The box waits for the player while other
        // events run, so the cycle and the main loop stop first: a retry
        // meanwhile would connect again and bring another refusal and another box.
        session::EndReconnectCycle(client);
        app::StopMainLoop(client);
        client.net.linkCheck = false;
        if (client.props.Prop_GameDllState > 0)
            props::ClosePlugin(client, 0);
        client.ports.messageBoxes.Show("重连服务器失败，退出后请重新入座！", ui::kDesignCaption);
        shell::QuitToLobby(client);
    }
}

}  // namespace vantry::protocol

#include "app/events.h"

#include "app/main_loop.h"
#include "net/connection.h"
#include "net/link.h"
#include "protocol/pause.h"
#include "settle/board_input.h"
#include "shell/exit_flows.h"
#include "shell/main_frame.h"
#include "shell/window_messages.h"
#include "table/action_buttons.h"
#include "table/bottom_bar.h"
#include "table/declaration_buttons.h"
#include "table/hand.h"
#include "table/hover.h"
#include "table/layout.h"

namespace vantry::app {
namespace {

// A lobby that floods a paused client cannot make it hold more than this.
constexpr std::size_t kMaxHeldLobbyMessages = 64;

}  // namespace

void OnTimer(Client& client, platform::TimerId id) {
    if (client.app.ended)
        return;
    // While a flow is paused only the main loop runs, to end the pause.
    if (protocol::IsPaused(client) && id != platform::TimerId::Bong)
        return;
    switch (id) {
        case platform::TimerId::Bong:
            TimerBongTick(client);
            break;
        case platform::TimerId::KeepAlive:
            net::OnKeepAliveTimer(client);
            break;
        case platform::TimerId::ReconnectRetry:
            net::OnReconnectRetryTimer(client);
            break;
        case platform::TimerId::Shuffle:
            table::OnShuffleTimer(client);
            break;
        case platform::TimerId::Former:
            table::OnFormerTimer(client);
            break;
        default:
            break;
    }
}

void OnBytesArrived(Client& client, std::span<const std::uint8_t> bytes) {
    net::OnBytesArrived(client, bytes);
}

void OnSocketClosedByPeer(Client& client) {
    if (client.app.ended)
        return;
    net::OnSocketClosedByPeer(client);
}

void OnWindowMessage(Client& client, const platform::WindowMessage& message) {
    if (client.app.ended)
        return;
    if (protocol::IsPaused(client)) {
        // Handled after the pause, like a message queued behind a busy window.
        if (client.app.heldLobbyMessages.size() < kMaxHeldLobbyMessages)
            client.app.heldLobbyMessages.push_back(message);
        return;
    }
    shell::OnLobbyMessage(client, message);
}

}  // namespace vantry::app

namespace vantry::app {

void OnMouse(Client& client, const ui::ControlRef& control, const ui::MouseEvent& event) {
    if (client.app.ended || protocol::IsPaused(client))
        return;
    if (shell::OnExitWindowMouse(client, control, event) ||
        shell::OnFrameMouse(client, control, event))
        return;
    if (settle::OnBoardMouse(client, control, event))
        return;
    if (table::OnActionButton(client, control, event))
        return;
    if (table::OnDeclarationButton(client, control, event) ||
        table::OnBottomBarClick(client, control, event) ||
        table::OnHoverMouse(client, control, event))
        return;
    if (table::OnTableMouse(client, control, event))
        return;
}

void OnKey(Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event) {
    if (client.app.ended || protocol::IsPaused(client))
        return;
    table::OnTableKey(client, focus, event);
}

void OnWindowChange(Client& client, std::string_view window, ui::WindowChange change) {
    if (client.app.ended)
        return;
    if (window == "MainForm") {
        switch (change) {
            case ui::WindowChange::Restored:
                if (client.table.window.minimized)
                    shell::OnMainWindowRestored(client);
                return;
            case ui::WindowChange::Minimized:
                client.table.window.minimized = true;
                return;
            case ui::WindowChange::CloseRequested:
                return shell::CloseMainWindow(client);
        }
        return;
    }
    // A tool window the window system closes is hidden, as its own close would.
    ui::Window* tool = window == "frmExit"        ? &client.frmExit
                       : window == "frmOtherExit" ? &client.otherExit.window
                       : window == "Score"        ? &client.score.window
                       : window == "Hero"         ? &client.hero.window
                       : window == "Information"  ? &client.information.window
                       : window == "ChuPai"       ? static_cast<ui::Window*>(&client.ChuPai)
                                                  : nullptr;
    if (!tool)
        return;
    if (change == ui::WindowChange::CloseRequested)
        tool->visible = false;
    else
        tool->minimized = change == ui::WindowChange::Minimized;
}

}  // namespace vantry::app

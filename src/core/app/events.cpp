#include "app/events.h"

#include "app/main_loop.h"
#include "chat/chat_box.h"
#include "chat/chat_windows.h"
#include "net/connection.h"
#include "net/link.h"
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

void OnTimer(Client& client, platform::TimerId id) {
    if (client.app.ended)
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
        case platform::TimerId::Chat:
            chat::OnChatTimer(client);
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
    shell::OnLobbyMessage(client, message);
}

}  // namespace vantry::app

namespace vantry::app {

void OnMouse(Client& client, const ui::ControlRef& control, const ui::MouseEvent& event) {
    if (client.app.ended)
        return;
    if (shell::OnExitWindowMouse(client, control, event) ||
        shell::OnFrameMouse(client, control, event))
        return;
    if (settle::OnBoardMouse(client, control, event) ||
        chat::OnChatWindowMouse(client, control, event))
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
    if (client.app.ended)
        return;
    if (chat::OnChatWindowKey(client, focus, event))
        return;
    if (focus.window == "MainForm" && focus.name == "Chat")
        chat::OnChatKey(client, event.keyCode);
    table::OnTableKey(client, focus, event);
}

namespace {
bool IsChatBox(const ui::ControlRef& box) {
    return box.window == "MainForm" && box.name == "Chat";
}
}  // namespace

void OnTextEdited(Client& client, const ui::ControlRef& box, std::string_view text,
                  std::size_t caret) {
    if (!client.app.ended && IsChatBox(box))
        chat::OnChatEdited(client, text, caret);
}

void OnFocusChange(Client& client, const ui::ControlRef& box, bool hasFocus) {
    if (!client.app.ended && IsChatBox(box))
        chat::OnChatFocus(client, hasFocus);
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
                       : window == "Talk"         ? static_cast<ui::Window*>(&client.Talk)
                       : window == "huifu"        ? static_cast<ui::Window*>(&client.huifu)
                                                  : nullptr;
    if (!tool)
        return;
    if (change == ui::WindowChange::CloseRequested)
        tool->visible = false;
    else
        tool->minimized = change == ui::WindowChange::Minimized;
}

}  // namespace vantry::app

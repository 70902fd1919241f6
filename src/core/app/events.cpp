/*
 * Routes each outside event into the core and drops it once the application has ended. While a
 * flow is paused, only the Bong main-loop timer gets through. Lobby window messages are queued
 * then, up to 64, for the main loop to replay, and mouse and key input is discarded. Mouse input
 * passes down a fixed chain of handlers, each returning true when it took the event, so earlier
 * handlers win over the table itself. Main-form window changes go to the shell, while tool windows
 * only get their visible and minimized flags set.
 */
#include "app/events.h"

#include <utility>

#include "app/main_loop.h"
#include "chat/chat_box.h"
#include "chat/chat_windows.h"
#include "deal_log/deal_log.h"
#include "props/chest_show.h"
#include "props/plugin_host.h"
#include "protocol/pause.h"
#include "session/connection.h"
#include "session/link.h"
#include "session/proxy.h"
#include "settle/board_input.h"
#include "shell/ad_panes.h"
#include "shell/exit_flows.h"
#include "shell/main_frame.h"
#include "shell/window_messages.h"
#include "table/action_buttons.h"
#include "table/auto_play.h"
#include "table/bottom_bar.h"
#include "table/declaration_buttons.h"
#include "table/hand.h"
#include "table/hover.h"
#include "table/keyboard_play.h"
#include "table/layout.h"
#include "table/sound_settings.h"
#include "ui/list_box.h"

namespace vantry::app {
namespace {

// A lobby that floods a paused client cannot make it hold more than this.
constexpr std::size_t kMaxHeldLobbyMessages = 64;

// Walks every control of the model and returns the first whose name and index both match the
// reference, or null when none does.
template <typename Model>
ui::Control* FindIn(Model& model, const ui::ControlRef& ref) {
    const ui::Control* found = nullptr;
    std::as_const(model).ForEachControl([&](const char* name, int index, const ui::Control& c) {
        // Once found is set, later matches are skipped, so the first control in the model's
        // walking order wins.
        if (found == nullptr && ref.name == name && ref.index == index)
            found = &c;
    });
    // ForEachControl hands out the model's own controls, and the model is not const.
    return const_cast<ui::Control*>(found);
}

// The windows that hold list boxes.
ui::Control* FindControl(Client& client, const ui::ControlRef& ref) {
    // Window names must match exactly; a reference to any other window finds nothing and the
    // caller ignores it.
    if (ref.window == "MainForm")
        return FindIn(client.tableWindow, ref);
    if (ref.window == "Score")
        return FindIn(client.scoreWindow, ref);
    if (ref.window == "Hero")
        return FindIn(client.heroWindow, ref);
    if (ref.window == "huifu")
        return FindIn(client.huifu, ref);
    if (ref.window == "Talk")
        return FindIn(client.Talk, ref);
    if (ref.window == "dealLog")
        return FindIn(client.dealLogWindow, ref);
    return nullptr;
}

// A list box scrolled by the wheel or its scroll bar keeps its new top row;
// nothing else happens, as with a list box of the system.
void ScrollList(Client& client, const ui::ControlRef& ref, int topRow) {
    // A missing control or one that is not a list box leaves the scroll unanswered.
    ui::Control* list = FindControl(client, ref);
    if (list != nullptr && list->kind == ui::ControlKind::List)
        ui::ScrollListTo(*list, topRow);
}

}  // namespace

// Each timer id goes to its own handler; the Bong tick is the main loop and is the only one
// allowed while paused.
void OnTimer(Client& client, platform::TimerId id) {
    if (client.app.ended)
        return;
    // While a flow is paused only the main loop runs, to end the pause.
    if (protocol::IsPaused(client) && id != platform::TimerId::Bong)
        return;
    // Ids not named below fall to the default case and do nothing.
    switch (id) {
        case platform::TimerId::Bong:
            TimerBongTick(client);
            break;
        case platform::TimerId::KeepAlive:
            session::OnKeepAliveTimer(client);
            break;
        case platform::TimerId::ReconnectRetry:
            session::OnReconnectRetryTimer(client);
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
        case platform::TimerId::ProxyStep:
            session::OnProxyStepTimer(client);
            break;
        case platform::TimerId::Prop:
            props::OnPropTimer(client);
            break;
        default:
            break;
    }
}

void OnBytesArrived(Client& client, std::span<const std::uint8_t> bytes) {
    // The proxy's last reply hands the connection to the game, and the login
    // frame goes out with it: the props plugin hears of it.
    const bool gameBefore = client.net.toReceiveRing;
    // The flag is read before and after so the plugin is told only when it turns from false to
    // true, once, and not on each later batch of bytes.
    session::OnBytesArrived(client, bytes);
    if (!gameBefore && client.net.toReceiveRing && !client.app.ended)
        props::RecConnection(client, true);
}

void OnSocketClosedByPeer(Client& client) {
    if (client.app.ended)
        return;
    // Once the application has ended, a peer close is not passed on.
    session::OnSocketClosedByPeer(client);
}

void OnWindowMessage(Client& client, const platform::WindowMessage& message) {
    if (client.app.ended)
        return;
    // Messages beyond the 64th held one are dropped, not delivered later.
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

void OnWebPaneEvent(Client& client, platform::WebPaneId pane, platform::WebPaneEvent event) {
    if (!client.app.ended)
        shell::OnAdPaneEvent(client, pane, event);
}

void OnMouse(Client& client, const ui::ControlRef& control, const ui::MouseEvent& event) {
    if (client.app.ended || protocol::IsPaused(client))
        return;
    // Scrolling only moves a list box's top row; none of the handlers below sees it.
    if (event.action == ui::MouseAction::Scroll)
        return ScrollList(client, control, event.scrollTo);
    // A press in the main form hides the key help before any handler runs, even when a handler
    // then takes the click.
    if (event.action == ui::MouseAction::Down && control.window == "MainForm")
        table::HideKeyHelp(client.tableWindow);
    // Exit windows and the frame come first, then other windows and settings, then table buttons
    // and props, and the table's own handling last.
    if (shell::OnExitWindowMouse(client, control, event) ||
        shell::OnFrameMouse(client, control, event))
        return;
    if (deal_log::OnDealLogMouse(client, control, event) ||
        settle::OnBoardMouse(client, control, event) ||
        chat::OnChatWindowMouse(client, control, event) ||
        table::OnSoundSettingsMouse(client, control, event))
        return;
    if (table::OnActionButton(client, control, event) ||
        table::OnAutoPlayButton(client, control, event) ||
        props::OnPropsMouse(client, control, event))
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
    // The chat window takes the key first. A key typed in the main chat box still goes on below,
    // because OnChatKey's result is not checked.
    if (chat::OnChatWindowKey(client, focus, event))
        return;
    if (focus.Is("MainForm", "Chat"))
        chat::OnChatKey(client, event.keyCode);
    if (table::OnKeyboardShareKey(client, focus, event))
        return;
    // Past keyboard sharing, the table, the play and the deal log each see the same key in turn.
    table::OnTableKey(client, focus, event);
    table::OnPlayKey(client, focus, event);
    deal_log::OnDealLogKey(client, focus, event);
}

namespace {
bool IsChatBox(const ui::ControlRef& box) {
    // The only text box whose edits and focus the core follows is the main form's chat box.
    return box.Is("MainForm", "Chat");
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

void OnWindowResized(Client& client, std::string_view window, int width, int height) {
    if (client.app.ended || window != "MainForm")
        return;
    shell::OnMainWindowResized(client, width, height);
}

void OnWindowChange(Client& client, std::string_view window, ui::WindowChange change) {
    if (client.app.ended)
        return;
    if (window == "MainForm") {
        switch (change) {
            case ui::WindowChange::Restored:
                // Restored acts only when the table window was minimized, so a restore from
                // maximized changes nothing here.
                if (client.tableWindow.window.minimized)
                    shell::OnMainWindowRestored(client);
                return;
            case ui::WindowChange::Minimized:
                shell::MinimizeTableWindow(client.tableWindow);
                return;
            case ui::WindowChange::Maximized:
            case ui::WindowChange::NormalSize:
                // Maximized and NormalSize share one call, and the flag tells it which of the two
                // it is.
                shell::FillScreenWithTable(client.tableWindow,
                                           change == ui::WindowChange::Maximized);
                return;
            case ui::WindowChange::CloseRequested:
                return shell::CloseMainWindow(client);
        }
        return;
    }
    if (window == "dealLog")
        return deal_log::OnDealLogWindowChange(client, change);
    // A tool window the window system closes is hidden, as its own close would.
    ui::Window* tool = window == "frmExit"        ? &client.frmExit
                       : window == "frmOtherExit" ? &client.otherExitWindow.window
                       : window == "Score"        ? &client.scoreWindow.window
                       : window == "Hero"         ? &client.heroWindow.window
                       : window == "Information"  ? &client.informationWindow.window
                       : window == "ChuPai"       ? static_cast<ui::Window*>(&client.ChuPai)
                       : window == "Talk"         ? static_cast<ui::Window*>(&client.Talk)
                       : window == "huifu"        ? static_cast<ui::Window*>(&client.huifu)
                       : window == "VosSet"       ? static_cast<ui::Window*>(&client.VosSet)
                       : window == "Rules"        ? &client.rulesWindow
                                                  : nullptr;
    // Windows with other names are ignored.
    if (!tool)
        return;
    // Maximized and NormalSize leave a tool window as it is, so minimized follows only the latest
    // Minimized or Restored.
    if (change == ui::WindowChange::CloseRequested)
        tool->visible = false;
    else if (change == ui::WindowChange::Minimized || change == ui::WindowChange::Restored)
        tool->minimized = change == ui::WindowChange::Minimized;
}

}  // namespace vantry::app

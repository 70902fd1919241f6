#pragma once
// The entry points of every event into the core. The Qt layer and the tests
// call these and nothing else that changes state.

#include <span>
#include <string_view>

#include "app/client.h"
#include "ui/input.h"

namespace vantry::app {

void OnTimer(Client& client, platform::TimerId id);
void OnBytesArrived(Client& client, std::span<const std::uint8_t> bytes);
void OnSocketClosedByPeer(Client& client);
void OnWindowMessage(Client& client, const platform::WindowMessage& message);
// Mouse input on a control, and a key pressed while `focus` has the keyboard.
void OnMouse(Client& client, const ui::ControlRef& control, const ui::MouseEvent& event);
void OnKey(Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event);
// The player edited a text box (its whole text and the caret, in characters),
// and a text box gained or lost the keyboard.
void OnTextEdited(Client& client, const ui::ControlRef& box, std::string_view text,
                  std::size_t caret);
void OnFocusChange(Client& client, const ui::ControlRef& box, bool hasFocus);
// What a page in one of the advertisement panes did.
void OnWebPaneEvent(Client& client, platform::WebPaneId pane, platform::WebPaneEvent event);
// The window system restored, minimised or asked to close one of the client's
// windows (by its name: "MainForm", "Score", ...).
void OnWindowChange(Client& client, std::string_view window, ui::WindowChange change);
// A window's real size on screen changed (the table window that scales to fit).
void OnWindowResized(Client& client, std::string_view window, int width, int height);

}  // namespace vantry::app

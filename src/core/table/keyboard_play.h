#pragma once
// Playing the hand from the keyboard while the table has the keyboard (not the
// chat box):
//
//   Left, Right  move the focus mark over the hand
//   Space        raises or lowers the card under the focus (as a click on it)
//   Enter        plays (as a click on 出牌)
//   H            hint (as a click on 提示)
//   P            pass (as a click on 不出)
//
// A key does only what the click it stands for would do: a button that is
// hidden or disabled does not answer its key either. None of these keys is
// one of the table's own (F1, Escape, Alt+C), and keys held with Ctrl or Alt
// are left alone.
//
// The table and the chat box share the keyboard. The table has it by
// default (the window gives it to the table when it becomes active, unless
// the chat box holds a line being written); Tab on the table hands it to the
// chat box, and in the chat box Enter (after sending), Escape and Tab hand it
// back. A click on the chat box or on an avatar gives it to the chat box, a
// click on the felt to the table. Keys typed into the chat box stay there.
// "?" on the table shows and hides the help of the keys.

#include "app/client.h"
#include "ui/input.h"

namespace vantry::table {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyHint = 72;  // H
inline constexpr int kKeyPass = 80;  // P
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyHelp = 191;  // the "/ ?" key

// A key the table window heard; true when it was one of the hand's keys.
bool OnPlayKey(app::Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event);

// A key on the table or in the chat box that moves the keyboard between them
// or shows or hides the key help; true when it was one (and did nothing else).
// Enter in the chat box sends there first and then hands the keyboard back.
bool OnKeyboardShareKey(app::Client& client, const ui::ControlRef& focus,
                        const ui::KeyEvent& event);
// A press anywhere on the table window puts the key help away.
void HideKeyHelp(ui::TableWindow& t);

// Places the focus mark under the focused card, or hides it (no focus yet,
// an empty hand). The focus follows its card; when the card leaves the hand
// the focus goes to the card that now stands nearest to where it stood.
// True when the mark changed.
bool ShowHandFocus(app::Client& client);

}  // namespace vantry::table

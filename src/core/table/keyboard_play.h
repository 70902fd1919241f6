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

#include "app/client.h"
#include "ui/input.h"

namespace vantry::table {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyHint = 72;  // H
inline constexpr int kKeyPass = 80;  // P

// A key the table window heard; true when it was one of the hand's keys.
bool OnPlayKey(app::Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event);

// Places the focus mark under the focused card, or hides it (no focus yet,
// an empty hand). The focus follows its card; when the card leaves the hand
// the focus goes to the card that now stands nearest to where it stood.
// True when the mark changed.
bool ShowHandFocus(app::Client& client);

}  // namespace vantry::table

#pragma once
// A player who is not at the table: the unattended rule that hides the table
// after time-outs in a row, 托管 (the client answers each turn for the player
// at once until the player takes over), and the desktop's attention when a
// turn starts while the table is out of sight.

#include "app/client.h"
#include "ui/input.h"

namespace vantry::table {

// What a turn's countdown starts at: nothing left under 托管 (the clock's next
// step answers), one second while the boss key is in force, otherwise
// `seconds`.
int TurnSeconds(const app::Client& client, int seconds);

// The local player's turn (a declaration or a play) has started.
void OnOwnTurnStarted(app::Client& client);

// The local player's play turn ran out. Counts it towards the unattended
// rule, unless 托管 answered it, and hides the table, saying why, when the
// count reaches the room's limit.
void CountTimeout(app::Client& client);

// 托管 on or off; its button shows which.
void SetAutoPlay(app::Client& client, bool on);

// A click on the 托管 button; false for other controls.
bool OnAutoPlayButton(app::Client& client, const ui::ControlRef& control,
                      const ui::MouseEvent& event);

}  // namespace vantry::table

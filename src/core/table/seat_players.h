#pragma once
// The seated players on the table: the seat labels and avatars from each
// player's record, the information pop-up, and the seats emptied for a deal.

#include <string>

#include "app/client.h"

namespace vantry::table {

// Shows the record of a position on the table: ready-mark picture, avatar,
// name, coins and level labels, the records boards' entries and the join table.
void ShowPlayer(app::Client& client, int position);

// The labels of a seat. A joined player's avatar is shown.
void ShowSeatAvatar(ui::TableWindow& t, int position);
// The seat's coins, in gold coins or, as a settlement may count them, in gold bars.
void ShowSeatCoins(ui::TableWindow& t, int position, double coins, bool goldCoins);
// The level a settlement gave the seat's player, shown in front.
void ShowSeatLevel(ui::TableWindow& t, int position, std::string levelName);
// The seat is empty: no avatar, name, coins or level.
void EmptySeatLabels(ui::TableWindow& t, int position);

// The ready mark `OK` of a position: shown in front, or hidden.
void ShowReadyMark(ui::TableWindow& t, int position);
void HideReadyMark(ui::TableWindow& t, int position);

// Empties the seat of a player who left (positions 1..3).
void ClearPlayer(app::Client& client, int position);

// The information pop-up for the player at a position; nothing happens while
// it is open or when the seat is empty.
void ShowPlayerInformation(app::Client& client, int position);
void HidePlayerInformation(ui::InformationWindow& information);

// Empties the four seats' hands for a new deal (see rules::ResetSeatHands)
// and ends the deal in progress; the join counter starts again.
void ResetSeatHands(app::Client& client);

}  // namespace vantry::table

#pragma once
// Building the settlement board at the end of a deal and what goes with it:
// coins, levels, the records board, the info file and the countdown to the
// next deal.

#include "app/client.h"
#include "net/frame.h"

namespace vantry::settle {

inline constexpr int kReadySeconds = 12;

// Stores one settlement record; the fourth builds the board.
void BuildSettlementBoard(app::Client& client, const wire::Settlement& record);

// Starts the countdown after which the client asks for the next deal by itself.
void StartReadyCountdown(app::Client& client, int seconds, ui::Color color);

// Stops the countdown to the next deal (its clock is hidden by whoever
// stops it, when shown).
void StopReadyCountdown(ReadyCountdown& ready);

// A step of the main-loop tick: one second every 20 ticks while logged in.
// True when the clock moved.
bool StepReadyCountdown(app::Client& client);

// Who goes on to the next deal: the player with the start or continue
// button, or the countdown after the settlement when it runs out.
enum class NextDealBy { Player, Countdown };

// Goes on to the next deal: clears what is left of the last one, marks the
// client ready and asks the server for the deal. A click also shows the local
// ready mark.
void ContinueToNextDeal(app::Client& client, NextDealBy by);

// Clears what the last deal left on the table and empties the hands, and
// notes the table cleared for the next deal.
void ClearTableForNextDeal(app::Client& client);

// The table is left: the seat-change notice and its pane go, and the next
// table places the notice anew.
void CloseSeatChangeNotice(app::Client& client);

// The next deal has started: the settlement's call to continue, if the
// message lines still show it, would now ask for what has already happened.
void WithdrawContinuePrompt(app::Client& client);

}  // namespace vantry::settle

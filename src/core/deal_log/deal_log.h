#pragma once
// The deal log of the table: the deal recorded from the messages as they are
// handled, its window, its file once the deal is settled, and the replay of a
// finished deal in that window, beside the deal in play. Everything here is off, and costs nothing,
// when the option `dealLog` is off.
//
// The window opens and closes with the L key on the table (not while the chat
// box has the keyboard); a replay starts from the records board's button.

#include "app/client.h"
#include "ui/input.h"
#include "wire/messages.h"

namespace vantry::deal_log {

inline constexpr int kDealLogKey = 'L';

// From the handlers: the deal start (a hand turned face up is not a deal
// start), each declaration and each play or pass, by screen position.
void OnDealStart(app::Client& client, const wire::DealStart& deal);
void OnDeclaration(app::Client& client, int position, const wire::Declaration& declaration);
void OnPlay(app::Client& client, int position, const wire::PlayBroadcast& play);
// The settlement board is out and the deal has its number on the records
// board: the last trick is closed and the deal's file written.
void OnDealSettled(app::Client& client);

// Replays deal n (a row of the records board) in the window, also while the
// next deal runs; false, with the reason in the message line, when the log is
// off or the deal's file is refused.
bool StartReplay(app::Client& client, int deal);
// Moves the replay on (+1) or back (-1) by one trick.
void StepReplay(app::Client& client, int by);
// The window goes back to the deal in play (and closes if it was opened for
// the replay). Nothing when no replay runs.
void EndReplay(app::Client& client);

// Shows or hides the window.
void ToggleWindow(app::Client& client);

// Input; each returns false for what is not the deal log's.
bool OnDealLogKey(app::Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event);
bool OnDealLogMouse(app::Client& client, const ui::ControlRef& control,
                    const ui::MouseEvent& event);
void OnDealLogWindowChange(app::Client& client, ui::WindowChange change);

}  // namespace vantry::deal_log

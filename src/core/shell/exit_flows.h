#pragma once
// The ways out of the table: the exit confirmation `frmExit`, the notice
// `frmOtherExit` that other parts open when the table is lost, and the
// closing of the table window itself.

#include "app/client.h"
#include "ui/input.h"

namespace vantry::shell {

// Ends the client: the sound stops, the plugin hears that the client is
// closing, nothing runs after this and the process leaves its event loop.
void EndClient(app::Client& client);
// The client gives up: the lobby comes back to the front, with the seat given
// back to it, and the client ends.
void QuitToLobby(app::Client& client);

// Control goes back to the lobby; without a lobby there is nothing to go
// back to, and the client ends.
void BackToLobby(app::Client& client);

// Leaves the table with the leave frame when the socket is connected; the
// link check stops first, so the closing connection is not taken for a loss.
void LeaveIfConnected(app::Client& client);
// Closes the exit confirmation unanswered: a new deal makes its warning
// line untrue, a table given up has nothing to leave.
void CloseExitConfirmation(app::Client& client);

// frmExit's confirm: leaves the table (one leave frame when connected),
// empties it and hands control back to the lobby; ends the client when the
// lobby's window has gone.
void ConfirmExit(app::Client& client);
// frmOtherExit tells the player why the table is closed for them: it stands
// centred over the table, above every other window.
void ShowOtherExit(app::Client& client);
// frmOtherExit's OK: empties the table and hands control back to the lobby
// (or ends when it has gone). Sends nothing.
void AcknowledgeOtherExit(app::Client& client);
// The window system closes the table window (Alt+F4, the window manager's
// close, logoff). During a deal it asks first, as the exit button does
// (frmExit). Between deals the server is told that the player left (the
// leave frame: the seat is given up, not held for a reconnection), the lobby
// gets its window back and the client ends.
void CloseMainWindow(app::Client& client);
// Clicks on the buttons of the two exit windows; false for other controls.
bool OnExitWindowMouse(app::Client& client, const ui::ControlRef& control,
                       const ui::MouseEvent& event);

}  // namespace vantry::shell

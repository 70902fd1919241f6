#pragma once
// The table window's own frame (skin, close and minimise buttons, the title
// strip for dragging), its place on the desktop beside the lobby, and what
// happens when the window is restored.

#include <string>

#include "app/client.h"
#include "ui/input.h"

namespace vantry::shell {

// The table window's place on the desktop. The rooms that send the table
// away and the window system reporting what the player did both change it
// here.
// Where the window stands and how large it is; framed when it draws its own
// chrome around the table.
void PlaceTableWindow(ui::TableWindow& t, int left, int top, int width, int height, bool framed);
// The caption the window is shown with and the lobby finds it by.
void TitleTableWindow(ui::TableWindow& t, std::string caption);
// The window is shown, but waits in the task bar until the server fills the
// table or deals.
void ShowTableWindowInTaskBar(ui::TableWindow& t);
// The window goes to the task bar: the player's minimise button, the boss
// key, the lobby taking over, or the window system saying it is there.
void MinimizeTableWindow(ui::TableWindow& t);
// The window waiting in the task bar asks the desktop to flag it, so that
// the player comes back to the table.
void CallPlayerToTable(ui::TableWindow& t);
// A table that scales to fit fills the screen's work area, or goes back to
// its own size.
void FillScreenWithTable(ui::TableWindow& t, bool fill);

// Gives the frame buttons and the two exit windows their pictures.
void LoadShellPictures(app::Client& client);
// Cuts the frame from the skin to the window's size and places the buttons,
// the caption and the drag strip on it. Called when the window is larger
// than the table.
void DrawFrame(app::Client& client);
// The window's real size changed (the player resized or maximised a table
// that scales to fit): the frame is cut again for it. The table's own
// coordinates stay the design's.
void OnMainWindowResized(app::Client& client, int width, int height);
// Mouse input on the frame's controls or the window's own background;
// false when the event is not the frame's.
bool OnFrameMouse(app::Client& client, const ui::ControlRef& control, const ui::MouseEvent& event);
// The table window came back from the task bar (by the player, the window
// system or the table itself at a deal start or when the table fills): it
// goes on top and takes the steps of OnMainWindowSized.
void OnMainWindowRestored(app::Client& client);
// The shown table window was restored or resized: the lobby gives way, the
// boss key's quick turns end, the count of time-outs in a row starts again
// and the props plugin puts its panels back. Nothing while it is minimised.
void OnMainWindowSized(app::Client& client);

}  // namespace vantry::shell

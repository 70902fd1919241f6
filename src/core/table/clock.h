#pragma once
// The countdown clock of the table window: the picture `Time_Img` and its
// digits `Number`, which show and hide together. Every countdown (the play
// turn, the declaration, the wait for the next deal) goes through these, so
// the pair is never left half shown and the digits are always in front.

#include "ui/control.h"
#include "ui/table_window.h"

namespace vantry::table {

// Shows the clock with these seconds, in front of everything on the table.
void ShowClock(ui::TableWindow& t, int seconds, ui::Color color);

// The seconds the running clock shows, and their colour.
void SetClockSeconds(ui::TableWindow& t, int seconds, ui::Color color);

void HideClock(ui::TableWindow& t);

}  // namespace vantry::table

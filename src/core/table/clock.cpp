/*
 * Shows, updates and hides the table's countdown clock, setting its picture and digits together.
 */
#include "table/clock.h"

#include <string>

namespace vantry::table {

void ShowClock(ui::TableWindow& t, int seconds, ui::Color color) {
    SetClockSeconds(t, seconds, color);
    t.Number.visible = t.Time_Img.visible = true;
    // The picture comes forward first, so the digits end up over it.
    t.zorder.BringToFront(t.Time_Img);
    t.zorder.BringToFront(t.Number);
}

void SetClockSeconds(ui::TableWindow& t, int seconds, ui::Color color) {
    t.Number.caption = std::to_string(seconds);
    t.Number.foreColor = color;
}

void HideClock(ui::TableWindow& t) {
    t.Time_Img.visible = t.Number.visible = false;
}

}  // namespace vantry::table

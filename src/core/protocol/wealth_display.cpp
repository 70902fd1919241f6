/*
 * Places and shows the wealth multiplier label, and picks its value from the per-seat multipliers
 * in the protocol state. UpdateWealthDisplay hides the display when the room has no multiplier,
 * and otherwise shows the smallest positive seat value.
 */
#include "protocol/wealth_display.h"

#include <algorithm>

#include "table/layout.h"

namespace vantry::protocol {

void ShowWealthMultiplier(app::Client& client, std::int64_t value) {
    ui::Control& label = client.tableWindow.lbwealth;
    const float sx = client.app.ScaleX;
    const float sy = client.app.ScaleY;
    const float offset = kWealthOffset;
    label.caption = std::to_string(value);
    float left = 0;
    float top = 0;
    // Three digits or more get the smaller font and a shifted position; for example, 120 is wide
    // and 99 is not.
    const bool wide = value > 99;
    if (sx >= 1) {
        left = wide ? 56 * sx - 4 * sx : 56 * sx;
        top = wide ? (619 - offset) * sy + 3 * sy : (618 - offset) * sy;
    } else {
        left = wide ? 56 * sx - 4 * sx + 10 : 56 * sx + 8;
        top = wide ? (616 - offset) * sy + 5 * sy : (620 - offset) * sy;
    }
    label.fontSize = wide ? 13 : 18;
    label.Move(static_cast<int>(left), static_cast<int>(top));
    client.tableWindow.Imgwealth.visible = true;
    label.visible = true;
}

void UpdateWealthDisplay(app::Client& client) {
    if (client.settle.WealthMultiplier == 0) {
        table::HideWealthMultiplier(client.tableWindow);
        return;
    }
    std::int64_t smallest = 0;
    // Zero marks a seat with no multiplier and is skipped; if every seat is zero, 0 is shown.
    for (std::int32_t v : client.protocol.seatWealth)
        if (v > 0 && (smallest == 0 || v < smallest))
            smallest = v;
    ShowWealthMultiplier(client, smallest);
}

}  // namespace vantry::protocol

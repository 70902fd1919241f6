#pragma once
// What the table's presentation keeps between events besides the controls:
// the origin of the local hand, the previous-trick view, the seat-change
// notice, the sort order of the next sort click and the keyboard state.

#include <array>
#include <cstdint>

namespace vantry::table {

struct TableViewState {
    float handLeft = 250.0f;     // left of the local hand, scaled pixels
    std::int16_t handTop = 565;  // a card is raised when its top is above this

    // True while the table shows the current trick, false during the
    // two-second view of the previous one.
    bool showingCurrentTrick = true;

    // The table background the sound settings chose: false green, true blue.
    // Every run starts green.
    bool blueBackground = false;

    int shuffleText = 0;  // the next of the four seat-change texts

    // The sort button applies the point sort next when set.
    bool pointSortNext = true;

    float wealthOffset = 100.0f;  // the wealth display sits this far above 617

    // The declaration kind each declaration button offers.
    std::array<std::int16_t, 11> ButtonAction{};

    // The automatic boss key: play time-outs in a row, and whether it is stopped.
    bool BossKeyStop = false;
    int timeoutsInARow = 0;
    // The player put the table away with the boss key (not the desktop, not
    // the unattended rule): their turns do not call for attention.
    bool hiddenByBossKey = false;
    // 托管: the client answers each turn for the player at once.
    bool autoPlay = false;
};

}  // namespace vantry::table

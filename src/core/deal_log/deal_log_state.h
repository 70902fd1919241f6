#pragma once
// What the deal log keeps between messages: the deal being recorded and, while
// a finished deal is replayed on the table, that deal, the trick shown and the
// table's cards as they were before the replay.

#include <array>

#include "deal_log/deal_record.h"
#include "ui/control.h"

namespace vantry::deal_log {

// The controls of the table that a replay draws on, as they were.
struct TableCards {
    std::array<std::array<ui::Control, 6>, kSeats> cards;
    std::array<ui::Control, 3> fans;
    std::array<ui::Control, kSeats> badges;
};

struct Replay {
    bool active = false;
    DealRecord record;
    int trick = 0;  // the trick shown, from 0
    TableCards before;
    // The windows a replay hides or shows, as they were.
    bool windowWasVisible = false;
    bool heroWasVisible = false;
    bool scoreWasVisible = false;
};

struct DealLogState {
    DealRecord live;         // the deal in play, or the last one played
    bool recording = false;  // between a deal start and its settlement
    Replay replay;
};

}  // namespace vantry::deal_log

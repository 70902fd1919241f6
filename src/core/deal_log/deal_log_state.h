#pragma once
// What the deal log keeps between messages: the deal being recorded and, while
// a finished deal is replayed in the deal log's window, that deal and the
// trick shown.

#include "deal_log/deal_record.h"

namespace vantry::deal_log {

struct Replay {
    bool active = false;
    DealRecord record;
    int trick = 0;                  // the trick shown, from 0
    bool windowWasVisible = false;  // the window goes when the replay ends, if opened for it
};

struct DealLogState {
    DealRecord live;         // the deal in play, or the last one played
    bool recording = false;  // between a deal start and its settlement
    Replay replay;
};

}  // namespace vantry::deal_log

#include "game_rules.h"

namespace vantry::server {

int NextActive(const CardsLeft& left, int seat) {
    for (int k = 1; k <= 4; ++k) {
        const int s = (seat + k) % 4;
        if (left[static_cast<std::size_t>(s)] != 0)
            return s;
    }
    return seat;
}

TrickState OpenPlay(const CardsLeft& left, int leader, std::array<int, 4>& places) {
    TrickState trick;
    for (std::size_t s = 0; s < 4; ++s)
        if (left[s] == 0)
            places[s] = ++trick.finished;
    trick.turn = left[static_cast<std::size_t>(leader)] == 0 ? NextActive(left, leader) : leader;
    return trick;
}

PlayStep RecordPlay(TrickState& trick, int seat, std::span<const Card> cards,
                    const CardsLeft& left) {
    PlayStep step;
    if (!cards.empty()) {
        trick.onTable = {ClassifyPlay(cards), cards.front().rank};
        trick.lastPlayer = seat;
        trick.passes = 0;
        if (left[static_cast<std::size_t>(seat)] == 0)
            step.place = ++trick.finished;
    } else {
        ++trick.passes;
    }
    if (trick.finished >= 3) {
        step.dealOver = true;
        trick.turn = -1;
        return step;
    }
    int othersActive = 0;
    for (int s = 0; s < 4; ++s)
        if (s != trick.lastPlayer && left[static_cast<std::size_t>(s)] != 0)
            ++othersActive;
    if (trick.lastPlayer >= 0 && trick.passes >= othersActive) {
        const int last = trick.lastPlayer;
        trick.turn = left[static_cast<std::size_t>(last)] == 0 ? NextActive(left, last) : last;
        trick.onTable = {};
        trick.lastPlayer = -1;
        trick.passes = 0;
        step.newTrick = true;
    } else {
        trick.turn = NextActive(left, seat);
    }
    return step;
}

}  // namespace vantry::server

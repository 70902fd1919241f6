#pragma once
// The rules of one deal that the table and the bots' deal simulator both
// follow, written once as plain functions over plain data: who is offered
// which declaration next, what an answer settles and when a stage ends; who
// leads, when a trick closes, who is out and when the deal ends. The table
// adds the frames and the clocks around them; the simulator plays thousands
// of deals a decision with them, so nothing here allocates.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "cards.h"
#include "scoring.h"

namespace vantry::server {

// ---- play -----------------------------------------------------------------

// How many cards each seat still holds.
using CardsLeft = std::array<std::size_t, 4>;

// The play under way.
struct TrickState {
    int turn = -1;  // -1 once the deal is over
    TablePlay onTable;
    int lastPlayer = -1;
    int passes = 0;
    int finished = 0;  // players out of cards
};

// The place of everyone still holding cards when the deal ends.
inline constexpr int kLastPlace = 4;

// The next seat after `seat` that still holds cards (`seat` itself when none does).
int NextActive(const CardsLeft& left, int seat);

// The play starts: a player who gave up every card is out before the first
// trick (`places` gets their place, others keep theirs), and the leader
// leads, or the next player holding cards.
TrickState OpenPlay(const CardsLeft& left, int leader, std::array<int, 4>& places);

// What a play or a pass led to.
struct PlayStep {
    int place = 0;          // the player's finishing place when this play emptied the hand
    bool dealOver = false;  // three players are out
    bool newTrick = false;  // everyone else passed: the trick closed
};

// A play (`cards`) or a pass (none) by the seat whose turn it is; `left` is
// counted after the cards left the hand. Moves the turn on (-1 when the deal
// is over).
PlayStep RecordPlay(TrickState& trick, int seat, std::span<const Card> cards,
                    const CardsLeft& left);

}  // namespace vantry::server

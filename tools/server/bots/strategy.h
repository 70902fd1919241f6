#pragma once
// The bots' strategies behind one function: the situation a seat sees → a
// declaration or a play. Several live side by side, chosen by level:
//   1 新手  the first bots: count the high cards, lead the lowest, beat anything;
//   2 熟手  the rules a good partnership player follows;
//   3 高手  a search over sampled deals, each played out by level 2.

#include <cstdint>
#include <span>
#include <vector>

#include "bots/deal_game.h"

namespace vantry::server {

inline constexpr int kMinBotLevel = 1;
inline constexpr int kMaxBotLevel = 3;
inline constexpr int kDefaultBotLevel = 2;

// What one seat sees when it must act: the deal as it may know it (its own
// hand, the hands shown face up, everything declared and played; the other
// hands are unknown cards) and whose turn it is. `seed` makes a searching
// strategy repeatable.
struct Situation {
    const DealGame& game;
    int seat = 0;
    std::uint16_t options = 0;  // the declarations offered; 0 when a play is due
    std::uint64_t seed = 0;

    std::span<const Card> Hand() const { return game.Hand(seat); }
};

// A declaration (code and, for a give-up, its cards) or a play (code 0; no
// cards is a pass).
struct BotMove {
    std::uint16_t code = 0;
    std::vector<Card> cards;
    friend bool operator==(const BotMove&, const BotMove&) = default;
};

using Strategy = BotMove (*)(const Situation&);

// The strategy of a level (clamped to 1..3).
Strategy StrategyFor(int level);
// The level's word for the bots' titles.
const char* BotLevelName(int level);

BotMove NoviceMove(const Situation& s);  // level 1
BotMove RulesMove(const Situation& s);   // level 2
BotMove SearchMove(const Situation& s);  // level 3

// Level 2's estimate of the chance that a hand (sorted, highest first) goes
// out first playing alone against three, leading the first trick or not; and
// the chance from which level 2 plays alone.
double HandGoOutChance(std::span<const Card> hand, bool leads);
inline constexpr double kPlayAloneChance = 0.58;

// Every different move open to the seat: the offered declarations (with each
// give-up the hand allows, one per set of ranks), or each play of a different
// shape and rank and, when something lies on the table, the pass.
std::vector<BotMove> LegalMoves(std::span<const Card> hand, std::uint16_t options,
                                const TablePlay& onTable);
bool IsLegalMove(const BotMove& move, std::span<const Card> hand, std::uint16_t options,
                 const TablePlay& onTable);

// Hands the move to the game for the seat whose turn it is.
void ApplyMove(DealGame& game, int seat, const BotMove& move);

}  // namespace vantry::server

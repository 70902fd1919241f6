/*
 * Maps a level to one of three strategy functions and gives every strategy the same view of what a
 * seat may do. LegalMoves lists the distinct moves open to a hand. IsLegalMove checks one move
 * against the same hand, offered options and table play. ApplyMove passes the move to DealGame as
 * a play or a declaration, depending on the game's stage. In the first two, a nonzero options mask
 * means a declaration is due and zero means a play.
 */
#include "bots/strategy.h"

#include <algorithm>

#include "bots.h"

namespace vantry::server {

namespace {

std::vector<std::uint8_t> RanksOf(std::span<const Card> cards) {
    std::vector<std::uint8_t> ranks;
    for (const Card& c : cards)
        ranks.push_back(c.rank);
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

// Tries every nonempty subset of the first n cards as a bit mask, with n capped at kMaxCards, and
// keeps those ClassifyGiveUp accepts. Only one subset is kept per sorted set of ranks, so two twos
// from either pack give one move, not several.
void AddGiveUps(std::span<const Card> hand, std::vector<BotMove>& out) {
    const std::size_t n = std::min(hand.size(), kMaxCards);
    std::vector<std::vector<std::uint8_t>> seen;
    for (std::uint32_t mask = 1; mask < (1u << n); ++mask) {
        std::vector<Card> selection;
        for (std::size_t i = 0; i < n; ++i)
            if (mask & (1u << i))
                selection.push_back(hand[i]);
        if (ClassifyGiveUp(hand, selection) == 0)
            continue;
        std::vector<std::uint8_t> ranks = RanksOf(selection);
        if (std::find(seen.begin(), seen.end(), ranks) != seen.end())
            continue;
        seen.push_back(std::move(ranks));
        out.push_back({code::kGiveUp, std::move(selection)});
    }
}

}  // namespace

Strategy StrategyFor(int level) {
    switch (std::clamp(level, kMinBotLevel, kMaxBotLevel)) {
        case 1:
            return NoviceMove;
        case 2:
            return RulesMove;
        default:
            return SearchMove;
    }
}

const char* BotLevelName(int level) {
    switch (std::clamp(level, kMinBotLevel, kMaxBotLevel)) {
        case 1:
            return "新手";
        case 2:
            return "熟手";
        default:
            return "高手";
    }
}

std::vector<BotMove> LegalMoves(std::span<const Card> hand, std::uint16_t options,
                                const TablePlay& onTable) {
    std::vector<BotMove> moves;
    // Each offered bit becomes its own move. The loop stops once the shifted bit passes options or
    // overflows to 0. An offered give-up that the hand cannot make adds no move at all.
    if (options != 0) {
        for (std::uint16_t bit = 1; bit != 0 && bit <= options;
             bit = static_cast<std::uint16_t>(bit << 1)) {
            if (!(options & bit))
                continue;
            if (bit == code::kGiveUp)
                AddGiveUps(hand, moves);
            else
                moves.push_back({bit, {}});
        }
        return moves;
    }
    // A pass (code 0, no cards) is open only when something lies on the table.
    if (onTable.size != 0)
        moves.push_back({});
    // The hand is sorted highest first: the first k cards of a rank are one
    // play of each size; other cards of the same rank would be the same play.
    for (std::size_t i = 0; i < hand.size();) {
        std::size_t j = i;
        while (j < hand.size() && hand[j].rank == hand[i].rank)
            ++j;
        // Each run of equal ranks yields one play per size. For example, a run of three twos
        // yields one, two and three twos, and each is kept only if it beats the table.
        for (std::size_t k = 1; k <= j - i; ++k) {
            std::vector<Card> play(hand.begin() + static_cast<std::ptrdiff_t>(i),
                                   hand.begin() + static_cast<std::ptrdiff_t>(i + k));
            if (IsLegalPlay(play, onTable))
                moves.push_back({0, std::move(play)});
        }
        i = j;
    }
    // A big and a small joker make a pair of the big joker's rank.
    const auto big =
        std::find_if(hand.begin(), hand.end(), [](const Card& c) { return c.rank == kBigJoker; });
    const auto small =
        std::find_if(hand.begin(), hand.end(), [](const Card& c) { return c.rank == kSmallJoker; });
    // The pair is built big joker first because IsLegalPlay compares only the first card's rank.
    if (big != hand.end() && small != hand.end()) {
        std::vector<Card> pair{*big, *small};
        if (IsLegalPlay(pair, onTable))
            moves.push_back({0, std::move(pair)});
    }
    return moves;
}

bool IsLegalMove(const BotMove& move, std::span<const Card> hand, std::uint16_t options,
                 const TablePlay& onTable) {
    if (options != 0) {
        // The code must be offered and be a single bit. x & (x - 1) is 0 only for powers of two
        // and for 0, and 0 already fails the offered test.
        if (!(options & move.code) || (move.code & (move.code - 1)) != 0)
            return false;
        if (move.code != code::kGiveUp)
            return move.cards.empty();
        // Only the ids are believed: the cards are retaken from the hand, so naming a card the
        // seat lacks, or one id twice, is refused.
        std::vector<std::uint8_t> ids;
        for (const Card& c : move.cards)
            ids.push_back(c.id);
        std::vector<Card> taken;
        return !ids.empty() && TakeByIds(hand, ids, taken) && ClassifyGiveUp(hand, taken) > 0;
    }
    if (move.code != 0)
        return false;
    if (move.cards.empty())
        return onTable.size != 0;
    std::vector<std::uint8_t> ids;
    for (const Card& c : move.cards)
        ids.push_back(c.id);
    std::vector<Card> taken;
    return TakeByIds(hand, ids, taken) && IsLegalPlay(taken, onTable);
}

void ApplyMove(DealGame& game, int seat, const BotMove& move) {
    // The game's stage decides the path; during the play the move's code is ignored.
    if (game.Stage() == DealStage::Play)
        game.Play(seat, move.cards);
    else
        game.Declare(seat, move.code, move.cards);
}

BotMove NoviceMove(const Situation& s) {
    if (s.options != 0) {
        const BotDeclaration d = ChooseBotDeclaration(s.Hand(), s.options);
        return {d.code, d.cards};
    }
    return {0, ChooseBotPlay(s.Hand(), s.game.OnTable())};
}

}  // namespace vantry::server

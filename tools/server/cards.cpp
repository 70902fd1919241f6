/*
 * Builds the practice pack, sorts hands and applies the card rules shared by the table and the
 * bots: what a play is, whether it beats the table, which cards may be given up, and taking or
 * removing cards by id. Random's sequence depends only on its seed, so a shuffle repeats for the
 * same seed.
 */
#include "cards.h"

#include <algorithm>
#include <array>

namespace vantry::server {

std::vector<Card> PracticePack() {
    std::vector<Card> pack;
    pack.reserve(kPackSize);
    std::uint8_t id = 0;
    // Each copy adds ranks 3..15 in four suits (52 cards) and then both jokers, so ids run 0..53
    // and then 54..107.
    for (int copy = 0; copy < 2; ++copy) {
        for (std::uint8_t rank = 3; rank <= kTwo; ++rank)
            for (std::uint8_t suit : {1, 2, 4, 8})
                pack.push_back({suit, rank, id++});
        pack.push_back({0, kSmallJoker, id++});
        pack.push_back({0, kBigJoker, id++});
    }
    return pack;
}

std::uint64_t Random::Next() {
    // The state advances by a fixed step on each call; the remaining lines only mix the bits of
    // the new state.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t Random::Below(std::uint32_t bound) {
    // The remainder of Next by bound, which must be above 0.
    return static_cast<std::uint32_t>(Next() % bound);
}

namespace {

int OrderKey(const Card& c) {
    // Suits stay below 256, so rank decides first and suit breaks ties. An ace of spades (14*256+8
    // = 3592) sorts above an ace of hearts (3588).
    return c.rank * 256 + c.suit;
}

bool SameRank(std::span<const Card> cards) {
    if (cards.size() <= 1)
        return true;
    // Any two jokers count as one rank, so big plus small is a pair; three mixed jokers are not.
    if (cards.size() == 2 && cards[0].rank >= kSmallJoker && cards[1].rank >= kSmallJoker)
        return true;
    return std::all_of(cards.begin(), cards.end(),
                       [&](const Card& c) { return c.rank == cards[0].rank; });
}

}  // namespace

int CountRank(std::span<const Card> cards, std::uint8_t rank) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [&](const Card& c) { return c.rank == rank; }));
}

void SortHand(std::vector<Card>& hand) {
    // The sort is stable, so the two packs' cards of equal suit and rank keep their relative
    // order.
    std::stable_sort(hand.begin(), hand.end(),
                     [](const Card& a, const Card& b) { return OrderKey(a) > OrderKey(b); });
}

int ClassifyPlay(std::span<const Card> cards) {
    if (cards.empty())
        return 0;
    return SameRank(cards) ? static_cast<int>(cards.size()) : 0;
}

bool IsLegalPlay(std::span<const Card> cards, const TablePlay& onTable) {
    const int size = ClassifyPlay(cards);
    if (size == 0)
        return false;
    if (onTable.size == 0)
        return true;
    // Only the first card's rank is compared, so a mixed joker pair counts as the big joker only
    // when that card comes first.
    return size == onTable.size && cards[0].rank > onTable.rank;
}

int ClassifyGiveUp(std::span<const Card> hand, std::span<const Card> selection) {
    const int bigJokers = CountRank(hand, kBigJoker);
    const int smallJokers = CountRank(hand, kSmallJoker);
    // The joker counts come from the whole hand, not from the selection.
    const bool oneJokerOfAKind = bigJokers == 1 || smallJokers == 1;
    const std::size_t n = selection.size();
    const int twos = CountRank(selection, kTwo);

    // The rest of the hand consists of tens only: then four cards may not be given up.
    std::vector<Card> rest;
    for (const Card& c : hand)
        if (std::find(selection.begin(), selection.end(), c) == selection.end())
            rest.push_back(c);
    const bool restAllTens = !rest.empty() && std::all_of(rest.begin(), rest.end(),
                                                          [](auto& c) { return c.rank == 10; });

    if (n == 1) {
        const std::uint8_t r = selection[0].rank;
        // A lone big joker always qualifies; a lone small joker qualifies only when the hand holds
        // exactly one big joker.
        return (r == kBigJoker || (r == kSmallJoker && bigJokers == 1)) ? 1 : 0;
    }
    if (n == 2) {
        if (oneJokerOfAKind && twos == 2)
            return 1;
        const bool jokerPair =
            (selection[0].rank == kBigJoker && selection[1].rank == kSmallJoker) ||
            (selection[0].rank == kSmallJoker && selection[1].rank == kBigJoker);
        return jokerPair ? 2 : 0;
    }
    if (n == 3) {
        const int jokers = CountRank(selection, kSmallJoker) + CountRank(selection, kBigJoker);
        return (bigJokers == 1 && jokers == 1 && twos == 2) ? 2 : 0;
    }
    // An empty selection, one of five or more cards, or four cards that would leave only tens all
    // fall through to 0.
    if (n == 4 && !restAllTens) {
        if (twos == 4)
            return oneJokerOfAKind ? 2 : 0;
        int sum = 0;
        for (const Card& c : selection)
            sum += c.rank;
        return sum == 63 ? 3 : 0;
    }
    return 0;
}

bool TakeByIds(std::span<const Card> hand, std::span<const std::uint8_t> ids,
               std::vector<Card>& out) {
    out.clear();
    // Each id is first checked against the earlier ones and then looked up in the hand. On
    // failure, out keeps the cards already taken, so read it only when the call returns true.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) !=
            ids.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
        const auto it =
            std::find_if(hand.begin(), hand.end(), [&](const Card& c) { return c.id == ids[i]; });
        if (it == hand.end())
            return false;
        out.push_back(*it);
    }
    return true;
}

void RemoveCards(std::vector<Card>& hand, std::span<const Card> cards) {
    // Cards are removed by id, so the packs' otherwise equal cards stay distinct; ids that are not
    // in the hand are ignored.
    std::erase_if(hand, [&](const Card& c) {
        return std::any_of(cards.begin(), cards.end(), [&](const Card& x) { return x.id == c.id; });
    });
}

}  // namespace vantry::server

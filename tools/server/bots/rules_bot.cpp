// Level 2: the rules a good partnership player follows. Everything rests on
// two estimates: how likely a group of cards is to stand (nobody else holds a
// higher group of its size) and, from that, how likely a hand is to go out
// first.

#include <algorithm>
#include <array>
#include <cmath>

#include "bots/strategy.h"

namespace vantry::server {

namespace {

// Six cards are dealt to each of four seats from two packs of 54.
constexpr int kPack = 108;
constexpr int kDealt = 6;

double Choose(int n, int k) {
    if (k < 0 || k > n)
        return 0;
    double r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// The chance that a hand of 6 drawn from the 102 cards the viewer does not
// hold has at least k of the m copies of a rank.
double AtLeast(int k, int m) {
    const int unseen = kPack - kDealt;
    double p = 0;
    for (int j = k; j <= std::min(m, kDealt); ++j)
        p += Choose(m, j) * Choose(unseen - m, kDealt - j) / Choose(unseen, kDealt);
    return p;
}

// The chance that a group of `size` cards of `rank` stands against the other
// three hands: no one of them holds `size` cards of a higher rank (nor, for a
// pair, two jokers). Copies per rank: 8 up to the two, 2 of each joker.
double StandChance(int size, int rank) {
    if (size <= 0)
        return 0;
    double expected = 0;
    for (int r = rank + 1; r <= kTwo; ++r)
        expected += AtLeast(size, 8);
    if (size == 1) {
        if (rank < kSmallJoker)
            expected += AtLeast(1, 2);
        if (rank < kBigJoker)
            expected += AtLeast(1, 2);
    } else if (size == 2 && rank < kBigJoker) {
        expected += rank < kSmallJoker ? AtLeast(2, 4) : AtLeast(1, 2) * AtLeast(1, 3);
    }
    return std::exp(-3 * expected);
}

struct StandTable {
    std::array<std::array<double, kBigJoker + 1>, kMaxCards + 1> chance{};
    StandTable() {
        for (int size = 1; size <= static_cast<int>(kMaxCards); ++size)
            for (int rank = 3; rank <= kBigJoker; ++rank)
                chance[static_cast<std::size_t>(size)][static_cast<std::size_t>(rank)] =
                    StandChance(size, rank);
    }
};

double Stands(int size, int rank) {
    static const StandTable table;
    if (size < 1 || size > static_cast<int>(kMaxCards) || rank < 0 || rank > kBigJoker)
        return 0;
    return table.chance[static_cast<std::size_t>(size)][static_cast<std::size_t>(rank)];
}

// The hand's groups: each rank once, all its cards, highest rank first.
struct Group {
    std::uint8_t rank = 0;
    int size = 0;
    double stands = 0;
};

std::vector<Group> Groups(std::span<const Card> hand) {
    std::vector<Group> groups;
    for (const Card& c : hand) {
        if (!groups.empty() && groups.back().rank == c.rank)
            ++groups.back().size;
        else
            groups.push_back({c.rank, 1, 0});
    }
    for (Group& g : groups)
        g.stands = Stands(g.size, g.rank);
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.rank > b.rank; });
    return groups;
}

constexpr double kWinner = 0.6;  // a group this likely to stand wins a lead back

// The chance that a hand goes out first playing alone against three, by its
// cards of rank A and above (up to 4), its groups (3 or fewer up to 6) and
// whether it leads the first trick: measured over 200,000 simulated deals of
// a lone declarer against three who all play these rules. The high cards win
// the lead back and the groups are the tricks the hand must take; even a hand
// without a high card is first out now and then, since three who all hold six
// cards stop a lone hand less often than counting its losers suggests.
double GoOutChance(std::span<const Card> hand, bool leads) {
    static constexpr double kMeasured[5][4][2] = {
        {{0.29, 0.54}, {0.14, 0.30}, {0.07, 0.17}, {0.03, 0.08}},
        {{0.68, 0.79}, {0.48, 0.68}, {0.32, 0.47}, {0.16, 0.30}},
        {{0.72, 0.91}, {0.58, 0.71}, {0.51, 0.69}, {0.43, 0.64}},
        {{0.78, 0.92}, {0.76, 0.85}, {0.69, 0.86}, {0.67, 0.83}},
        {{0.90, 0.95}, {0.90, 0.93}, {0.90, 0.98}, {0.90, 0.98}},
    };
    if (hand.empty())
        return 1;
    int high = 0;
    int groups = 0;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        high += hand[i].rank >= 14 ? 1 : 0;
        groups += i == 0 || hand[i].rank != hand[i - 1].rank ? 1 : 0;
    }
    const auto h = static_cast<std::size_t>(std::min(high, 4));
    const auto g = static_cast<std::size_t>(std::clamp(groups, 3, 6) - 3);
    return kMeasured[h][g][leads ? 1 : 0];
}

std::vector<Card> CardsOf(std::span<const Card> hand, std::uint8_t rank, int count) {
    std::vector<Card> out;
    for (const Card& c : hand)
        if (c.rank == rank && static_cast<int>(out.size()) < count)
            out.push_back(c);
    return out;
}

// ---- declarations ----------------------------------------------------------

// The value of playing alone with this chance of going out first, per unit of
// the deal's multiplier: three stakes won, three lost (six when last).
double AloneValue(double chance) {
    return 3 * chance - 3.6 * (1 - chance);
}

// Playing alone pays when the hand is first out a little more often than
// not: a loss may be doubled (last out), and a later seat may hold the other
// strong hand. A hand that is first out two times in three is worth showing
// for the higher stake. Both measured in the tournament against level 1.
constexpr double kShowAlone = 0.65;

BotMove Declaration(const Situation& s) {
    const DealGame& g = s.game;
    const std::span<const Card> hand = s.Hand();
    const bool leads = g.Leader() == s.seat;
    const double mine = GoOutChance(hand, leads);
    const DealTerms& t = g.Terms();
    auto offered = [&](std::uint16_t c) { return (s.options & c) != 0; };
    auto say = [](std::uint16_t c) { return BotMove{c, {}}; };

    if (offered(code::kDeclare) || offered(code::kReport)) {
        if (mine >= kShowAlone && offered(code::kSpreadReport))
            return say(code::kSpreadReport);
        if (mine >= kPlayAloneChance && offered(code::kReport))
            return say(code::kReport);
        if (mine >= kShowAlone && offered(code::kSpread))
            return say(code::kSpread);
        if (mine >= kPlayAloneChance)
            return say(code::kDeclare);
        return say(code::kSayNothing);
    }
    if (offered(code::kGiveUp)) {
        // Each card given up doubles the deal; give up when the hand that is
        // left is still worth more at the higher stake.
        BotMove best = say(code::kSayNothing);
        double bestValue = AloneValue(mine);
        for (const BotMove& m : LegalMoves(hand, s.options, {})) {
            if (m.code != code::kGiveUp)
                continue;
            std::vector<Card> rest(hand.begin(), hand.end());
            RemoveCards(rest, m.cards);
            const double value =
                AloneValue(GoOutChance(rest, leads)) * static_cast<double>(1u << m.cards.size());
            if (value > bestValue) {
                bestValue = value;
                best = m;
            }
        }
        return best;
    }
    if (offered(code::kHold) || offered(code::kFollow)) {
        // The three win when the declarer is not first out. A hand shown face
        // up is judged as it lies; a hidden one as the hands that declare.
        const int declarer = t.declarer;
        const double theirs = declarer >= 0 && g.Shown(declarer)
                                  ? GoOutChance(g.Hand(declarer), g.Leader() == declarer)
                                  : (t.contract == code::kReport ? 0.72 : 0.66);
        const double stopped = 1 - theirs * (1 - mine);
        return say(stopped > 0.7 ? static_cast<std::uint16_t>(s.options & ~code::kSayNothing)
                                 : code::kSayNothing);
    }
    if (offered(code::kCounterHold))
        return say(mine >= 0.65 ? code::kCounterHold : code::kSayNothing);
    if (offered(code::kTakeSubsidy))
        return say(code::kTakeSubsidy);  // it only covers a loss
    if (offered(code::kFindFriend))
        // The friend holds the highest card of the other three, so the leader
        // and the friend are the stronger pair whatever the leader holds: the
        // doubling is worth it (measured in the tournament, always better
        // than waiting for a fair hand).
        return say(code::kFindFriend);
    if (offered(code::kFollowShow))
        return say(mine >= 0.6 ? code::kFollowShow : code::kSayNothing);
    return say(code::kSayNothing);
}

// ---- play --------------------------------------------------------------------

struct Table {
    const DealGame& g;
    int me;
    bool Partner(int s) const { return s != me && g.SameSide(s, me); }
    bool Active(int s) const { return g.HandSize(s) > 0; }
    // The fewest cards an opponent still in play holds (7 when none).
    int OpponentLow() const {
        int low = 7;
        for (int s = 0; s < 4; ++s)
            if (s != me && !g.SameSide(s, me) && Active(s))
                low = std::min(low, g.HandSize(s));
        return low;
    }
    bool PartnerLow() const {
        for (int s = 0; s < 4; ++s)
            if (Partner(s) && Active(s) && g.HandSize(s) <= 1)
                return true;
        return false;
    }
};

BotMove Lead(const Table& t, std::span<const Card> hand) {
    std::vector<Group> groups = Groups(hand);
    auto play = [&](const Group& gr) { return BotMove{0, CardsOf(hand, gr.rank, gr.size)}; };
    if (groups.size() == 1)
        return play(groups[0]);
    const auto winners = std::count_if(groups.begin(), groups.end(),
                                       [](const Group& g) { return g.stands >= kWinner; });
    // Enough winners to keep the lead to the last group: cash them, best first.
    if (static_cast<std::size_t>(winners) + 1 >= groups.size()) {
        const auto best = std::max_element(groups.begin(), groups.end(),
                                           [](auto& a, auto& b) { return a.stands < b.stands; });
        return play(*best);
    }
    const int opponentLow = t.OpponentLow();
    if (opponentLow <= 2) {
        // An opponent is nearly out: lead a group bigger than their hand, or
        // else the highest group, so that they cannot follow.
        for (const Group& g : groups)
            if (g.size > opponentLow)
                return play(g);
        return play(groups.front());
    }
    if (t.PartnerLow()) {
        // The partner has one card left: a low single lets it through.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            if (it->size == 1)
                return play(*it);
    }
    // Shed the biggest group that is not a winner, the lowest of a size: it
    // takes the most cards out of the hand in one lead, and fewer seats can
    // follow a pair or a triple than a single.
    const Group* shed = nullptr;
    for (const Group& g : groups)
        if (g.stands < kWinner &&
            (!shed || g.size > shed->size || (g.size == shed->size && g.rank < shed->rank)))
            shed = &g;
    return play(shed ? *shed : groups.back());
}

BotMove Follow(const Table& t, std::span<const Card> hand, const TablePlay& onTable) {
    const DealGame& g = t.g;
    const int last = g.LastPlayer();
    // The lowest rank that beats the play, and the lowest whose whole group
    // does (0: none). The search plays thousands of deals out with these
    // rules, so they are read off the sorted hand rather than listed.
    const int size = onTable.size;
    std::uint8_t cheapest = 0;
    std::uint8_t whole = 0;
    for (std::size_t i = 0; i < hand.size();) {
        std::size_t j = i;
        while (j < hand.size() && hand[j].rank == hand[i].rank)
            ++j;
        const int n = static_cast<int>(j - i);
        if (hand[i].rank > onTable.rank && n >= size) {
            cheapest = hand[i].rank;
            if (n == size)
                whole = hand[i].rank;
        }
        i = j;
    }
    // A big and a small joker make a pair of the big joker's rank.
    const bool jokerPair = cheapest == 0 && size == 2 && onTable.rank < kBigJoker &&
                           CountRank(hand, kBigJoker) >= 1 && CountRank(hand, kSmallJoker) >= 1;
    auto play = [&](std::uint8_t rank) {
        if (jokerPair)
            return BotMove{0, {CardsOf(hand, kBigJoker, 1)[0], CardsOf(hand, kSmallJoker, 1)[0]}};
        return BotMove{0, CardsOf(hand, rank, size)};
    };
    if (cheapest == 0 && !jokerPair)
        return {};
    // Going out wins whatever lies on the table.
    if (static_cast<std::size_t>(size) == hand.size())
        return play(cheapest);
    // The partner's play stands: let it through, unless the partner is out
    // and the lead would pass to the next seat anyway.
    const bool partnerPlayed = last >= 0 && t.Partner(last);
    if (partnerPlayed && t.Active(last))
        return {};

    // Against an opponent's play: beat it, with a whole group when one does,
    // so that no pair or triple is broken for a single. Three who all answer
    // a lone declarer stop it far more often than three who wait.
    const bool urgent = !partnerPlayed && (g.HandSize(last) <= 2 || t.OpponentLow() <= 2);
    if (whole && !urgent) {
        // The hand's only winner is kept for later, while it still has cards
        // to shed: it is what wins the lead back near the end.
        const std::vector<Group> groups = Groups(hand);
        const auto winners = std::count_if(groups.begin(), groups.end(),
                                           [](const Group& gr) { return gr.stands >= kWinner; });
        const bool winner = Stands(size, whole) >= kWinner;
        if (winner && winners == 1 && groups.size() >= 3)
            return {};
    }
    if (whole && (!urgent || whole == cheapest))
        return play(whole);
    return play(cheapest);
}

}  // namespace

BotMove RulesMove(const Situation& s) {
    if (s.options != 0)
        return Declaration(s);
    const std::span<const Card> hand = s.Hand();
    if (hand.empty())
        return {};
    const Table t{s.game, s.seat};
    const TablePlay onTable = s.game.OnTable();
    return onTable.size == 0 ? Lead(t, hand) : Follow(t, hand, onTable);
}

double HandGoOutChance(std::span<const Card> hand, bool leads) {
    return GoOutChance(hand, leads);
}

}  // namespace vantry::server

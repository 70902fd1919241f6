/*
 * Checks the practice card rules one function at a time: the pack and its seeded shuffle, how a
 * set of cards classifies as a play or a give-up, which play beats the one on the table, what a
 * bot chooses to play or give up, and how cards are picked out of a hand by id. Hands are built
 * from bare ranks with ids numbered in order, so each case reads as a list of ranks. A last test
 * draws bot names under many seeds and checks that none repeat at a table.
 */
#include "cards.h"
#include "bots.h"

#include <gtest/gtest.h>

#include <set>

namespace vantry::server {
namespace {

// Builds cards from ranks with ids 0, 1, 2 and so on, in the order given. Ranks 16 and above get 0
// in the first field and all others get 8, the same split the give-up test uses when it builds its
// hands.
std::vector<Card> Ranks(std::initializer_list<int> ranks) {
    std::vector<Card> cards;
    std::uint8_t id = 0;
    for (int r : ranks)
        cards.push_back(
            {static_cast<std::uint8_t>(r >= 16 ? 0 : 8), static_cast<std::uint8_t>(r), id++});
    return cards;
}

TEST(PracticeCards, ThePackHoldsTwoFullPacksWithUniqueIds) {
    const std::vector<Card> pack = PracticePack();
    ASSERT_EQ(pack.size(), kPackSize);
    std::set<int> ids;
    int bigJokers = 0;
    for (const Card& c : pack) {
        ids.insert(c.id);
        EXPECT_LT(c.id, 128);
        bigJokers += c.rank == kBigJoker;
    }
    // Every id went into a set, so a set as large as the pack means no id repeats.
    EXPECT_EQ(ids.size(), kPackSize);
    // Two big jokers is what shows that two packs were combined.
    EXPECT_EQ(bigJokers, 2);
}

TEST(PracticeCards, TheSameSeedShufflesTheSameWay) {
    std::vector<Card> a = PracticePack(), b = PracticePack(), c = PracticePack();
    // ra and rb share a seed, so their shuffles must match; rc's different seed must give a
    // different order of the same cards.
    Random ra(42), rb(42), rc(43);
    ra.Shuffle(a);
    rb.Shuffle(b);
    rc.Shuffle(c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(PracticeCards, PlaysAreOneCardOrCardsOfOneRank) {
    struct Case {
        std::vector<Card> cards;
        int size;
    };
    // A size of 0 means the cards are not a play: mixed ranks such as 12 with 13, an empty set, or
    // three cards that mix jokers. Ranks 16 and 17 pair in either order, or as two 17s.
    const Case cases[] = {
        {Ranks({12}), 1},
        {Ranks({12, 12, 12}), 3},
        {Ranks({12, 13}), 0},
        {Ranks({16, 17}), 2},
        {Ranks({17, 16}), 2},
        {Ranks({17, 17}), 2},
        {Ranks({16, 17, 17}), 0},
        {{}, 0},
        {Ranks({9, 9, 9, 9, 9, 9}), 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyPlay(c.cards), c.size) << c.cards.size() << " cards";
}

TEST(PracticeCards, APlayBeatsOnlyTheSameSizeWithAHigherRank) {
    // A TablePlay is written as {size, rank}, so {2, 3} is a pair of threes.
    const TablePlay pairOfThrees{2, 3};
    EXPECT_FALSE(IsLegalPlay(Ranks({3, 3}), pairOfThrees));
    EXPECT_TRUE(IsLegalPlay(Ranks({4, 4}), pairOfThrees));
    EXPECT_FALSE(IsLegalPlay(Ranks({14}), TablePlay{2, 15}));  // sizes differ
    EXPECT_TRUE(IsLegalPlay(Ranks({8, 8, 8}), TablePlay{}));   // a free lead
    EXPECT_FALSE(IsLegalPlay(Ranks({8, 9}), TablePlay{}));
    EXPECT_TRUE(IsLegalPlay(Ranks({17, 16}), TablePlay{2, 16}));  // the big joker comes first
    // The same two jokers in the other order lose against the same table play.
    EXPECT_FALSE(IsLegalPlay(Ranks({16, 17}), TablePlay{2, 16}));
}

TEST(PracticeCards, GiveUpsFollowTheTableOfKinds) {
    struct Case {
        std::vector<int> hand;
        std::vector<int> selected;  // indexes into the hand
        int kind;
    };
    // Kind 0 is a refusal. The rest of the hand also counts: four twos with a big joker stay kind
    // 2 whether the sixth card is 7 or 10, while both jokers with two twos fail when the cards
    // left over are both tens.
    const Case cases[] = {
        {{17, 3, 4, 5, 6, 7}, {0}, 1},  // the big joker alone
        {{16, 3, 4, 5, 6, 7}, {0}, 0},  // the small joker needs one big joker
        {{17, 16, 4, 5, 6, 7}, {1}, 1},
        {{16, 15, 15, 5, 6, 7}, {1, 2}, 1},  // two twos with one joker of a kind
        {{15, 15, 4, 5, 6, 7}, {0, 1}, 0},   // ... and none without
        {{17, 16, 4, 5, 6, 7}, {0, 1}, 2},   // the two jokers
        {{17, 15, 15, 5, 6, 7}, {0, 1, 2}, 2},
        {{17, 15, 15, 15, 15, 7}, {1, 2, 3, 4}, 2},
        {{17, 15, 15, 15, 15, 10}, {1, 2, 3, 4}, 2},
        {{17, 16, 15, 15, 10, 10}, {0, 1, 2, 3}, 0},  // the rest all tens
        {{15, 15, 15, 15, 6, 7}, {0, 1, 2, 3}, 0},    // four twos without a joker
        {{17, 16, 15, 15, 6, 7}, {0, 1, 2, 3}, 3},    // 17 + 16 + 15 + 15 = 63
        {{17, 16, 15, 14, 6, 7}, {0, 1, 2, 3}, 0},
        {{17, 16, 15, 15, 6, 7}, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<Card> h;
        // Ids equal the index in the hand, so a selected index and its card's id agree.
        for (std::size_t i = 0; i < c.hand.size(); ++i)
            h.push_back({static_cast<std::uint8_t>(c.hand[i] >= 16 ? 0 : 8),
                         static_cast<std::uint8_t>(c.hand[i]), static_cast<std::uint8_t>(i)});
        std::vector<Card> selection;
        for (int i : c.selected)
            selection.push_back(h[static_cast<std::size_t>(i)]);
        EXPECT_EQ(ClassifyGiveUp(h, selection), c.kind)
            << "hand starting " << c.hand[0] << ", " << selection.size() << " selected";
    }
}

TEST(PracticeCards, BotsLeadTheirLowestGroupAndFollowWithTheLowestThatBeats) {
    std::vector<Card> hand = Ranks({14, 9, 9, 5, 5, 5});
    SortHand(hand);
    // After SortHand, the empty table play lets the bot lead; it leads the three fives, its lowest
    // group.
    const std::vector<Card> lead = ChooseBotPlay(hand, {});
    ASSERT_EQ(lead.size(), 3u);
    EXPECT_EQ(lead[0].rank, 5);

    const std::vector<Card> overSix = ChooseBotPlay(hand, {1, 6});
    ASSERT_EQ(overSix.size(), 1u);
    EXPECT_EQ(overSix[0].rank, 9);  // splits the pair rather than spend the ace

    // Against a pair of fives, the pair of nines is the only pair in the hand that beats it.
    const std::vector<Card> overPair = ChooseBotPlay(hand, {2, 5});
    ASSERT_EQ(overPair.size(), 2u);
    EXPECT_EQ(overPair[0].rank, 9);

    // The hand has no pair above nine and no group of four, so both calls return no cards.
    EXPECT_TRUE(ChooseBotPlay(hand, {2, 9}).empty());
    EXPECT_TRUE(ChooseBotPlay(hand, {4, 3}).empty());
}

TEST(PracticeCards, BotsPairTheirJokersBigFirst) {
    // The small joker comes first in this hand, yet the bot still puts the big joker first, and
    // the result must be legal over a pair of twos.
    const std::vector<Card> hand = Ranks({16, 17, 3});
    const std::vector<Card> pair = ChooseBotPlay(hand, {2, 15});
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].rank, kBigJoker);
    EXPECT_TRUE(IsLegalPlay(pair, {2, 15}));
}

TEST(PracticeCards, BotsGiveUpTheLargestValidSet) {
    const std::vector<Card> hand = Ranks({17, 16, 15, 15, 6, 7});
    // {17, 16, 15, 15} is the four-card set that the give-up table rates kind 3; a hand with no
    // jokers or twos has nothing to give up.
    EXPECT_EQ(ChooseBotGiveUp(hand).size(), 4u);
    EXPECT_TRUE(ChooseBotGiveUp(Ranks({3, 4, 5, 6, 7, 8})).empty());
}

TEST(PracticeCards, CardsAreTakenByIdOnlyOnce) {
    const std::vector<Card> hand = Ranks({3, 4, 5});
    std::vector<Card> out;
    // out follows the order of the ids asked for, so asking for id 2 first puts rank 5 at the
    // front.
    const std::uint8_t ok[] = {2, 0};
    EXPECT_TRUE(TakeByIds(hand, ok, out));
    EXPECT_EQ(out[0].rank, 5);
    const std::uint8_t twice[] = {1, 1};
    // A repeated id fails, as does an id that no card in the hand carries.
    EXPECT_FALSE(TakeByIds(hand, twice, out));
    const std::uint8_t missing[] = {9};
    EXPECT_FALSE(TakeByIds(hand, missing, out));
}

}  // namespace
}  // namespace vantry::server

namespace vantry::server {
namespace {

// Names drawn for a table never repeat one already seated, whatever the draw.
TEST(PracticeBots, ANewBotNeverTakesANameAlreadyAtTheTable) {
    // Each of the 200 seeds draws four bots, and each draw is passed the names already taken.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Random rng(seed);
        std::vector<std::string> names;
        for (int bot = 1; bot <= 4; ++bot)
            names.push_back(MakeBot(rng, 3000, 30000, bot, names).nickname);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
            << "seed " << seed;
    }
}

}  // namespace
}  // namespace vantry::server

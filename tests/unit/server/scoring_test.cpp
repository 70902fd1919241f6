// The settlement as a pure function of a deal's outcome.

#include "scoring.h"

#include <gtest/gtest.h>

namespace vantry::server {
namespace {

// Builds an outcome from each seat's place (1 is first out, 4 is last), a declarer (-1 for none)
// and a contract; every seat starts with 10000 coins.
DealOutcome Placed(std::array<int, 4> places, int declarer, std::uint16_t contract) {
    DealOutcome o;
    o.terms.declarer = declarer;
    o.terms.contract = contract;
    for (std::size_t s = 0; s < 4; ++s) {
        o.seats[s].place = places[s];
        o.seats[s].coins = 10000;
    }
    return o;
}

TEST(Scoring, OneAgainstThreeWinsOnlyFirstOutAndPaysTwiceFromTheMud) {
    struct Case {
        std::array<int, 4> places;
        bool declarerWins;
        std::uint64_t declarerSubtotal, otherSubtotal;
    };
    // 宣 doubles the base stake of 100.
    for (const Case& c : {Case{{1, 2, 3, 4}, true, 600, 200}, Case{{2, 1, 3, 4}, false, 600, 200},
                          Case{{4, 1, 2, 3}, false, 1200, 400}}) {
        // Worked: under 宣 the declarer's subtotal is 600 and each other seat's is 200. A first-out
        // declarer gains 600 while seat 1 pays 200; with the declarer last, the amounts double to
        // 1200 and 400.
        const DealScore score = Score(Placed(c.places, 0, code::kDeclare), {});
        EXPECT_EQ(score.records[0].winner, c.declarerWins);
        EXPECT_EQ(score.records[0].subtotal, c.declarerSubtotal);
        EXPECT_TRUE(score.records[0].declared);
        EXPECT_EQ(score.records[1].subtotal, c.otherSubtotal);
        EXPECT_EQ(score.coins[0], c.declarerWins ? 10600u : 10000u - c.declarerSubtotal);
        EXPECT_EQ(score.coins[1], c.declarerWins ? 9800u : 10000u + c.otherSubtotal);
    }
}

TEST(Scoring, TwoAgainstTwoIsDrawnWhenTheWinnersPartnerIsLastAndTheSubsidyCoversALoss) {
    DealOutcome drawn = Placed({1, 2, 4, 3}, -1, 0);  // seat 2, seat 0's partner, is last
    const DealScore d = Score(drawn, {});
    for (const Settlement& r : d.records) {
        // A coinResult of 2 marks the draw, and no coins move.
        EXPECT_EQ(r.coinResult, 2);
        EXPECT_EQ(r.finalAmount, 0u);
    }
    EXPECT_EQ(d.coins, (std::array<std::uint64_t, 4>{10000, 10000, 10000, 10000}));

    DealOutcome won = Placed({1, 4, 2, 3}, -1, 0);
    won.seats[1].tookSubsidy = true;
    const DealScore w = Score(won, {100, 0, 10});
    EXPECT_EQ(w.records[0].place, 4);  // 留家
    EXPECT_EQ(w.records[1].place, 1);  // 贡
    // Seat 0 wins 100 from seat 3 and keeps 90 once the fee is taken.
    EXPECT_EQ(w.coins[0], 10090u) << "a tenth of the winnings is the fee";
    EXPECT_EQ(w.coins[1], 10000u) << "the subsidy covers the loss";
    EXPECT_EQ(w.coins[3], 9900u);
}

TEST(Scoring, DoublingsStopAt256AndWinningsAreCappedAtOwnCoinsWithAMultiplier) {
    DealOutcome o = Placed({1, 2, 3, 4}, 0, code::kSpreadReport);  // ×8
    o.terms.givenUp = 3;                                           // ×8 more
    o.seats[1].holds = 1;
    o.terms.counterHold = true;  // ×4 more: 256 × 2 capped
    // 256 is the multiplier even though the doublings listed above would go past it.
    EXPECT_EQ(DealMultiplier(o), 256u);
    const DealScore s = Score(o, {100, 10, 0});
    EXPECT_TRUE(s.records[0].capped);
    // The win is held to the declarer's own 10000 coins, and seat 1 loses all 10000 of its coins.
    EXPECT_EQ(s.records[0].finalAmount, 10000u);
    EXPECT_EQ(s.coins[1], 0u) << "nobody pays more than they have";
}

}  // namespace
}  // namespace vantry::server

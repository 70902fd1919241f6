// The rules the table and the deal simulator share: how the turn moves
// through a trick and the deal's end, and how the declarations move from
// stage to stage.

#include <gtest/gtest.h>

#include <vector>

#include "game_rules.h"

namespace vantry::server {
namespace {

// Makes count cards of one rank with consecutive ids from firstId; tests start each seat's ids 10
// apart so that seats never share an id.
std::vector<Card> Hand(std::size_t count, std::uint8_t firstId, std::uint8_t rank = 5) {
    std::vector<Card> cards;
    for (std::size_t i = 0; i < count; ++i)
        cards.push_back({1, rank, static_cast<std::uint8_t>(firstId + i), 0});
    return cards;
}

// Each call rebuilds the views from the array, so a hand the test has just cleared is seen as
// empty by the next rule call.
HandViews Views(const std::array<std::vector<Card>, 4>& hands) {
    return {hands[0], hands[1], hands[2], hands[3]};
}

TEST(TrickRules, AnEmptyLeaderIsOutBeforeTheFirstTrickAndTheNextSeatLeads) {
    // Seats 0 and 2 start empty. With leader 0, the empty leader takes place 1 and seat 2 place 2,
    // so two seats are finished and the turn falls to seat 1.
    const std::array<std::vector<Card>, 4> hands{{{}, Hand(2, 10), {}, Hand(1, 20)}};
    std::array<int, 4> places{};
    const TrickState trick = OpenPlay(Views(hands), 0, places);
    EXPECT_EQ(trick.turn, 1);
    EXPECT_EQ(trick.finished, 2);
    EXPECT_EQ(places, (std::array<int, 4>{1, 0, 2, 0}));
}

TEST(TrickRules, TheTrickClosesWhenEveryoneElsePassedAndAnEmptiedWinnerHandsTheLeadOn) {
    std::array<std::vector<Card>, 4> hands{{Hand(2, 0), Hand(2, 10), Hand(2, 20), Hand(2, 30)}};
    std::array<int, 4> places{};
    TrickState trick = OpenPlay(Views(hands), 1, places);
    ASSERT_EQ(trick.turn, 1);

    // Seat 1 plays its pair and is out; 2, 3 and 0 pass.
    const std::vector<Card> pair = hands[1];
    hands[1].clear();
    // Seat 1 emptied its hand with this play, so it is placed first while the trick stays open.
    PlayStep step = RecordPlay(trick, 1, pair, Views(hands));
    EXPECT_EQ(step.place, 1);
    EXPECT_FALSE(step.newTrick);
    EXPECT_EQ(trick.turn, 2);
    step = RecordPlay(trick, 2, {}, Views(hands));
    EXPECT_FALSE(step.newTrick);
    step = RecordPlay(trick, 3, {}, Views(hands));
    EXPECT_FALSE(step.newTrick);
    // Seat 0's pass is the third after the pair, and that closes the trick.
    step = RecordPlay(trick, 0, {}, Views(hands));
    EXPECT_TRUE(step.newTrick);
    EXPECT_EQ(trick.turn, 2);  // the winner is out: the next seat holding cards leads
    // An on-table size of 0 leaves nothing to beat, the same as the free lead TablePlay{}.
    EXPECT_EQ(trick.onTable.size, 0);
}

TEST(TrickRules, TheDealEndsWhenTheThirdPlayerIsOut) {
    // Seats 0 and 1 hold nothing, so opening the play places them; seat 2 playing its single card
    // is then the third seat out.
    std::array<std::vector<Card>, 4> hands{{{}, {}, Hand(1, 20, 9), Hand(3, 30)}};
    std::array<int, 4> places{};
    TrickState trick = OpenPlay(Views(hands), 2, places);
    const std::vector<Card> last = hands[2];
    hands[2].clear();
    const PlayStep step = RecordPlay(trick, 2, last, Views(hands));
    EXPECT_TRUE(step.dealOver);
    EXPECT_EQ(step.place, 3);
    // A turn of -1 marks that no seat moves any more.
    EXPECT_EQ(trick.turn, -1);
}

TEST(DeclarationRules, AHoldEndsTheChallengeAndTheOthersAreOfferedToFollow) {
    const std::array<std::vector<Card>, 4> hands{
        {Hand(6, 0), Hand(6, 10), Hand(6, 20), Hand(6, 30)}};
    DeclarationRound round;
    round.contractOptions = options::kDeclareReport;
    DealTerms terms;
    terms.leader = 0;
    // Passing a stage starts it, and calling without one carries on the current stage; false comes
    // back once nothing is left to offer.
    ASSERT_TRUE(AdvanceOffers(round, terms, Views(hands), DealStage::Contract));
    EXPECT_EQ(round.current.seat, 0);

    // Seat 0's report opens the challenge stage, which is first offered to the next seat, seat 1.
    DeclarationStep step = ApplyDeclaration(round, terms, 0, code::kReport, 0, Views(hands));
    ASSERT_EQ(step.opens, DealStage::Challenge);
    ASSERT_TRUE(AdvanceOffers(round, terms, Views(hands), step.opens));
    EXPECT_EQ(round.current.seat, 1);

    step = ApplyDeclaration(round, terms, 1, code::kHold, 0, Views(hands));
    EXPECT_EQ(round.holds[1], 1);
    ASSERT_TRUE(AdvanceOffers(round, terms, Views(hands), step.opens));
    EXPECT_EQ(round.stage, DealStage::CounterHold);  // seats 2 and 3 are not asked to hold
    EXPECT_EQ(round.current.seat, 0);

    // The reporter's silence ends the counter-hold and moves the round on to following.
    ApplyDeclaration(round, terms, 0, code::kSayNothing, 0, Views(hands));
    ASSERT_TRUE(AdvanceOffers(round, terms, Views(hands)));
    EXPECT_EQ(round.stage, DealStage::Follow);
    EXPECT_EQ(round.current.seat, 2);  // the challenger is not asked to follow
    ApplyDeclaration(round, terms, 2, code::kSayNothing, 0, Views(hands));
    ASSERT_TRUE(AdvanceOffers(round, terms, Views(hands)));
    EXPECT_EQ(round.current.seat, 3);
    ApplyDeclaration(round, terms, 3, code::kSayNothing, 0, Views(hands));
    EXPECT_FALSE(AdvanceOffers(round, terms, Views(hands)));  // the play begins
}

TEST(DeclarationRules, WithoutAContractOnlyHandsBelowTheAceAreOfferedTheSubsidy) {
    // Seat 1's six cards are all aces (rank 14); the other seats hold fives.
    std::array<std::vector<Card>, 4> hands{{Hand(6, 0), Hand(6, 10, 14), Hand(6, 20), Hand(6, 30)}};
    DeclarationRound round;
    round.contractOptions = options::kDeclareSpread;
    DealTerms terms;
    terms.leader = 2;
    ASSERT_TRUE(AdvanceOffers(round, terms, Views(hands), DealStage::Contract));
    // With leader 2, the contract offers go round 2, 3, 0, 1, and each seat declines.
    for (int seat : {2, 3, 0, 1}) {
        ASSERT_EQ(round.current.seat, seat);
        ApplyDeclaration(round, terms, seat, code::kSayNothing, 0, Views(hands));
        ASSERT_TRUE(AdvanceOffers(round, terms, Views(hands)));
    }
    // The subsidy offers start again from the leader, and passing over seat 1 is what ends them
    // after seat 0.
    for (int seat : {2, 3, 0}) {
        EXPECT_EQ(round.stage, DealStage::Subsidy);
        ASSERT_EQ(round.current.seat, seat);
        ApplyDeclaration(round, terms, seat, code::kSayNothing, 0, Views(hands));
        ASSERT_TRUE(AdvanceOffers(round, terms, Views(hands)));
    }
    EXPECT_EQ(round.stage, DealStage::FindFriend);  // seat 1 holds aces: no subsidy
}

}  // namespace
}  // namespace vantry::server

/*
 * Tests how plays broadcast by the server, the local player's give-ups and server-confirmed own
 * plays land on the table. Each test deals the six-card sample hand through DealAt, seeds counters
 * directly through S(), calls one table function, then checks both the table state and the window
 * controls from T(). Seat bits 2, 4 and 8 map to seat indices 1, 2 and 3 and to cardImage1,
 * cardImage2 and cardImage3, as the expectations show. Images for a seat's trick are numbered on
 * from that seat's given-up count.
 */
#include "table/played_cards.h"

#include "table/hand.h"
#include "table_fixture.h"

namespace vantry::test {
namespace {

// Suit codes for the card triples; the fixture's sample hand uses the same 8, 4 and 2 for spades,
// hearts and clubs.
constexpr int kSpades = 8, kHearts = 4, kClubs = 2;
constexpr int kLeft = 2, kTop = 4, kRight = 8;  // seat bits, the local player at 1

class PlayedCardsTest : public TableTest {
  protected:
    // Every test begins here, so seat 0 always holds the sample hand's six cards in slot order
    // before anything is played.
    void DealAt(app::ScreenSize screen) {
        StartAt(screen);
        table::ShowDealtHand(h.client, SampleHand());
    }
};

TEST_F(PlayedCardsTest, PlayAfterAGiveUpOfTwoUsesImagesTwoAndThreeAndAFanOfTwo) {
    DealAt({1024, 768});
    // Images 0 and 1 already show seat 1's give-up, so a play of two must start at image 2; the
    // seat holds four cards.
    S().GivenUpCount[1] = 2;
    S().seats[1].count = 4;

    // The trailing 2 is the play size carried in the broadcast.
    table::ShowPlay(h.client, Play(kLeft, {{kSpades, 9, 30}, {kHearts, 9, 31}}, 2));

    EXPECT_EQ(S().CurrentTrickCards[1].count, 2);
    EXPECT_EQ(S().CurrentTrickCards[1].images[0], 2);
    EXPECT_EQ(S().CurrentTrickCards[1].images[1], 3);
    EXPECT_TRUE(T().cardImage1[2].visible);
    EXPECT_TRUE(T().cardImage1[3].visible);
    EXPECT_EQ(T().cardImage1[2].picture.resourceId, 9 + 16 * 3);
    // Both counters move by the two cards played: the seat count goes from 4 to 2 and the given-up
    // count from 2 to 4.
    EXPECT_EQ(S().seats[1].count, 2);
    EXPECT_EQ(S().GivenUpCount[1], 4);
    EXPECT_EQ(T().shanImage[0].picture.resourceId, 261);  // the fan of two
    EXPECT_TRUE(T().shanImage[0].visible);
    EXPECT_EQ(S().LastPlayCount, 2);
    // LastPlayCards packs rank × 256 + suit, so the second card, the heart 9, is 9 × 256 + 4 =
    // 2308.
    EXPECT_EQ(S().LastPlayCards[1], 9 * 256 + kHearts);
    // Seat row: x + 90 x (0.39 + 0.11 x 2) + 0.22 x 1 x 80 from the first origin (240, 310).
    EXPECT_EQ(T().cardImage1[3].left, static_cast<int>(240 + 90 * 0.61 + 0.22 * 80));
    // Only left advances along the row; every played image keeps the origin's top.
    EXPECT_EQ(T().cardImage1[3].top, 310);
}

TEST_F(PlayedCardsTest, OwnCardsPlayedByTheServerLeaveTheHandAndOthersStay) {
    DealAt({1024, 768});
    // The image is read before the removal so the visibility check below targets the image the
    // club 4 used.
    const int image = S().seats[0].slots[5].image;  // the club 4, id 6
    // The same rank and suit from the other pack (id 60) is not this card.
    table::TakePlayedCardsFromHand(h.client, Play(1, {{kClubs, 4, 60}}));
    EXPECT_EQ(HandRanks(), (std::vector<int>{15, 15, 9, 8, 6, 4}));

    // With the matching id 6 the last slot's card leaves, the count drops to five and its image is
    // hidden.
    table::TakePlayedCardsFromHand(h.client, Play(1, {{kClubs, 4, 6}}));
    EXPECT_EQ(HandRanks(), (std::vector<int>{15, 15, 9, 8, 6}));
    EXPECT_FALSE(T().cardImage0[static_cast<std::size_t>(image)].visible);
}

TEST_F(PlayedCardsTest, SecondPlayOfASeatMovesItsFirstToThePreviousTrick) {
    DealAt({1024, 768});
    table::ShowPlay(h.client, Play(kTop, {{kSpades, 5, 40}}));
    table::ShowPlay(h.client, Play(kTop, {{kSpades, 7, 41}}));
    // The first play's image is hidden once it moves to PreviousTrickCards, while the second play
    // shows in image 1.
    EXPECT_FALSE(T().cardImage2[0].visible);
    EXPECT_TRUE(T().cardImage2[1].visible);
    EXPECT_EQ(S().PreviousTrickCards[2].count, 1);
    EXPECT_EQ(S().PreviousTrickCards[2].images[0], 0);
    EXPECT_EQ(S().CurrentTrickCards[2].images[0], 1);
}

TEST_F(PlayedCardsTest, TheLastCardGivesTheNextFinishingBadgeAndNoFan) {
    DealAt({1024, 768});
    // One seat has already finished, so this seat finishing makes the count 2.
    S().FinishCount = 1;
    S().seats[3].count = 1;
    S().GivenUpCount[3] = 5;
    table::ShowPlay(h.client, Play(kRight, {{kSpades, 11, 50}}));
    EXPECT_EQ(S().seats[3].count, 0);
    // A seat whose count reaches zero gets no fan; shanImage index 2 belongs to seat 3.
    EXPECT_FALSE(T().shanImage[2].visible);
    EXPECT_TRUE(T().first[3].visible);
    EXPECT_EQ(T().first[3].picture.resourceId, 361);  // second place
    EXPECT_EQ(S().FinishCount, 2);
}

TEST_F(PlayedCardsTest, APlayReachingImageSixStopsWithoutCountingIt) {
    DealAt({1024, 768});
    // With image 5 the only one left, the two-card play places its first card there and stops, so
    // the seat count is 6 and the given-up counter is not advanced.
    S().GivenUpCount[2] = 5;
    table::ShowPlay(h.client, Play(kTop, {{kSpades, 9, 30}, {kHearts, 9, 31}}, 2));
    EXPECT_TRUE(T().cardImage2[5].visible);
    EXPECT_EQ(S().CurrentTrickCards[2].images[0], 5);
    EXPECT_EQ(S().seats[2].count, 6);
    EXPECT_EQ(S().GivenUpCount[2], 5);
}

TEST_F(PlayedCardsTest, TurnedUpSeatsPlayRedrawsItsRemainingCardsAfterTheImagesInUse) {
    DealAt({1024, 768});
    table::ShowTurnedUpHand(
        h.client,
        Hand({{kSpades, 3}, {kSpades, 4}, {kSpades, 5}, {kSpades, 6}, {kSpades, 7}, {kSpades, 8}}),
        1);
    // RevealedSeat is set by hand so that the play below treats seat 1 as the face-up seat.
    S().RevealedSeat = 1;
    EXPECT_FALSE(T().shanImage[0].visible);
    // The face-up cards do not stretch: they have the card picture's 92 x 122.
    EXPECT_EQ(T().cardImage1[1].width, 92);
    EXPECT_EQ(T().cardImage1[1].height, 122);
    // Face-up image i sits at i × 0.2 × 92 + 10; for image 1 that is 18.4 + 10 = 28.4, rounded to
    // 28.
    EXPECT_EQ(T().cardImage1[1].left, static_cast<int>(std::lround(1 * 0.2 * 92 + 10)));
    EXPECT_EQ(T().cardImage1[1].top, 250);

    table::ShowPlay(h.client, Play(kLeft, {{kSpades, 5, 3}}));  // ids run 1..6

    // The played card's id 3 is the third card dealt, so index 2 of RevealedCards becomes Gone.
    EXPECT_EQ(S().RevealedCards[2].state, rules::RevealedCard::Gone);
    EXPECT_EQ(S().seats[1].count, 5);
    // Image 0 shows the play, images 1..5 the five cards still in the hand.
    EXPECT_EQ(T().cardImage1[0].top, 310);
    // The remaining cards 3, 4, 6, 7 and 8 fill images 1 to 5, so image 3 shows the spade 6.
    EXPECT_EQ(T().cardImage1[1].picture.resourceId, 3 + 48);
    EXPECT_EQ(T().cardImage1[3].picture.resourceId, 6 + 48);
    // After the play the remaining cards start at 50 rather than the 28 they had before.
    EXPECT_EQ(T().cardImage1[1].left, 50);
    EXPECT_FALSE(T().shanImage[0].visible);
}

TEST_F(PlayedCardsTest, SmallScreenTurnedUpHandOnTheRightStartsAt600ThenAt625AfterAPlay) {
    DealAt({800, 600});
    table::ShowTurnedUpHand(
        h.client,
        Hand({{kSpades, 3}, {kSpades, 4}, {kSpades, 5}, {kSpades, 6}, {kSpades, 7}, {kSpades, 8}}),
        3);
    S().RevealedSeat = 3;
    // Before any play the face-up hand starts at image 0.
    EXPECT_EQ(T().cardImage3[0].left, 600);
    table::ShowPlay(h.client, Play(kRight, {{kSpades, 3, 1}}));
    EXPECT_EQ(T().cardImage3[1].left, 625);  // 800 x 0.78125
}

TEST_F(PlayedCardsTest, OwnGiveUpOfTwoTwosGoesAboveTheOriginAndClosesUpTheHand) {
    DealAt({1024, 768});
    // The give-up below relies on slots 0 and 1 holding the pair of 15s.
    ASSERT_EQ(rules::RankValue(S().seats[0].slots[0].card), 15);
    ASSERT_EQ(rules::RankValue(S().seats[0].slots[1].card), 15);
    // Each toggle selects one slot; ShowOwnGiveUp takes the selected cards.
    table::ToggleCard(h.client, 0);
    table::ToggleCard(h.client, 1);

    table::ShowOwnGiveUp(h.client);

    for (int i : {0, 1}) {
        const ui::Control& c = T().cardImage0[static_cast<std::size_t>(i)];
        // Given-up cards rise 60 above the hand's top of 430 and take width 80.
        EXPECT_EQ(c.top, 430 - 60);
        EXPECT_EQ(c.width, 80);
        EXPECT_TRUE(c.visible);
    }
    EXPECT_EQ(S().CurrentTrickCards[0].count, 2);
    // The first given-up card is the spade 15: 15 × 256 + 8.
    EXPECT_EQ(S().LastPlayCards[0], 15 * 256 + kSpades);
    EXPECT_EQ(HandRanks(), (std::vector<int>{9, 8, 6, 4}));
    // The first remaining card now uses image 2, since images 0 and 1 show the give-up.
    EXPECT_EQ(S().seats[0].slots[0].image, 2);
    EXPECT_EQ(T().cardImage0[2].left, 400);
    // Image 5 holds the fourth remaining card, at 400 + 3 × 0.22 × 90 = 459.4, rounded to 459.
    EXPECT_EQ(T().cardImage0[5].left, static_cast<int>(std::lround(400 + 3 * 0.22 * 90)));
    EXPECT_FALSE(rules::IsHandImage(S(), 0));
}

}  // namespace
}  // namespace vantry::test

/*
 * Checks the rules layer's card helpers and its TableState resets. Cards are read back from real
 * play and give-up frames in both byte orders, sorted by OrderKey and shortened with ShortCard,
 * and the small helpers BitIndex, PowerOfTwo, ScreenPosition and IsHandImage are run over chosen
 * and exhaustive inputs. Several tests are tables whose rows carry a name that is streamed into
 * the failure message, so a failing row can be found by that name. The reset tests first move each
 * field away from its cleared value, so every expectation shows that the reset itself put the
 * value back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/table_state.h"

namespace vantry::rules {
namespace {

// One row of the card-reading table: the four raw bytes written at frame offset 20, which reader
// takes them, and the fields the decoded card must show.
struct ReadCase {
    const char* name;
    std::array<std::uint8_t, 4> bytes;
    bool givenUp;  // the high-byte-first form of a give-up, else a play's low-byte-first form
    // The expected suit, rank, id and picture of the decoded card; no point tag is listed because
    // every row expects it to be zero.
    int suit, rank, id, picture;
};

// The card as the message reader gives it from bytes 20..23 of a play or a give-up.
CardCode CardFromBytes(const ReadCase& c) {
    // One default card is enough to give the built frame a card slot at bytes 20..23 for the copy
    // below to overwrite.
    const std::vector<wire::Card> oneCard(1);
    // A give-up is built as a declaration with the give-up code and a play as a play broadcast, so
    // each row goes through the reader of the frame form whose byte order it uses.
    wire::GameFrame frame =
        c.givenUp ? wire::BuildDeclaration(wire::Declaration{1, wire::code::kGiveUp, 0, oneCard})
                  : wire::BuildPlayBroadcast(wire::PlayBroadcast{1, 2, 2, 1, oneCard, 0});
    // The bytes are overwritten after building, so the builder's own encoding of the card never
    // matters and only the reader is exercised.
    std::copy(c.bytes.begin(), c.bytes.end(), frame.bytes.begin() + 20);
    // This branch must match the one that built the frame, since the same four bytes decode
    // differently in the two orders.
    if (c.givenUp)
        return CardCodeOf(wire::ReadDeclaration(frame)->cards.at(0));
    return CardCodeOf(wire::ReadPlayBroadcast(frame)->cards.at(0));
}

// The high-byte-first rows are the low-byte-first rows reversed, e.g. {4, 14, 0, 7} and {7, 0, 14,
// 4} give the same card, which shows the two readers mirror each other; the tag rows put 99 into
// the byte that holds neither suit, rank nor id.
TEST(Cards, AreReadFromBothFrameFormsWithTheirIdWholeAndNoTag) {
    const ReadCase cases[] = {
        {"ace of hearts, low byte first", {4, 14, 0, 7}, false, 4, 14, 7, 46},
        {"ace of hearts, high byte first", {7, 0, 14, 4}, true, 4, 14, 7, 46},
        {"a tag byte is not taken", {4, 14, 99, 7}, false, 4, 14, 7, 46},
        {"tag byte of the given-up form", {7, 99, 14, 4}, true, 4, 14, 7, 46},
        {"small joker", {0, 16, 0, 3}, false, 0, 16, 3, 16},
        {"big joker", {3, 0, 17, 0}, true, 0, 17, 3, 17},
        // An id byte of 128 or more keeps its value instead of turning the
        // card negative.
        {"id 200, low byte first", {8, 3, 0, 200}, false, 8, 3, 200, 51},
        {"id 255, high byte first", {255, 0, 10, 1}, true, 1, 10, 255, 10},
    };
    for (const ReadCase& c : cases) {
        const CardCode card = CardFromBytes(c);
        EXPECT_EQ(SuitFlag(card), c.suit) << c.name;
        EXPECT_EQ(RankValue(card), c.rank) << c.name;
        // Every row expects a zero point tag, so a non-zero tag byte in the frame must not reach
        // the card.
        EXPECT_EQ(PointTag(card), 0) << c.name;
        // Ids of 200 and 255 must come back unchanged, which would fail if the id byte were read
        // as signed.
        EXPECT_EQ(CardId(card), c.id) << c.name;
        EXPECT_EQ(PictureCode(card), c.picture) << c.name;
    }
}

// Sorting by OrderKey in descending order must give rank 17, then 16, then 15, then the four
// rank-12 cards in suit flag order 8, 4, 2, 1, and last the rank-3 card; ids of 200 and 255 sit on
// the lowest cards to show the id does not weigh in.
TEST(Cards, OrderJokersFirstThenByRankThenSpadesHeartsClubsDiamonds) {
    // The ids are chosen so that they would reverse the order if they counted.
    std::vector<CardCode> cards = {
        MakeCard(1, 12, 200), MakeCard(0, 16, 1), MakeCard(8, 12, 2),  MakeCard(4, 12, 3),
        MakeCard(2, 12, 4),   MakeCard(0, 17, 5), MakeCard(8, 3, 255), MakeCard(4, 15, 6),
    };
    // The comparison is descending, so the strongest card comes first; std::sort is not stable,
    // which is harmless here because no two cards share both rank and suit.
    std::sort(cards.begin(), cards.end(),
              [](CardCode a, CardCode b) { return OrderKey(a) > OrderKey(b); });
    const std::vector<CardCode> expected = {
        MakeCard(0, 17, 5), MakeCard(0, 16, 1), MakeCard(4, 15, 6),   MakeCard(8, 12, 2),
        MakeCard(4, 12, 3), MakeCard(2, 12, 4), MakeCard(1, 12, 200), MakeCard(8, 3, 255),
    };
    EXPECT_EQ(cards, expected);
}

// ShortCard puts the rank in the high byte and the suit flag in the low byte: 12 * 256 + 4 = 3076,
// with id 77 and tag 3 dropped.
TEST(Cards, ShortCardKeepsRankAndSuitOnly) {
    const CardCode queenOfHearts = MakeCard(4, 12, 77, 3);
    EXPECT_EQ(ShortCard(queenOfHearts), 12 * 256 + 4);
    // Casting the short form back to a CardCode still gives rank 12, so RankValue finds the rank
    // at the same place in both forms.
    EXPECT_EQ(RankValue(static_cast<CardCode>(ShortCard(queenOfHearts))), 12);
}

// The rows fit a count of halvings while the value stays above one: 8 goes 8, 4, 2, 1 for 3; 6
// goes 6, 3, 1 for 2; 15 goes 15, 7, 3, 1 for 3; zero, one and negative values give 0.
TEST(BitIndex, CountsHalvingsWhileAboveOne) {
    const std::pair<int, int> cases[] = {{8, 3}, {1, 0}, {0, 0},  {6, 2},
                                         {2, 1}, {4, 2}, {15, 3}, {-8, 0}};
    for (auto [value, index] : cases)
        EXPECT_EQ(BitIndex(value), index) << value;
}

// Negative and zero exponents both give 1, and 14 is the highest accepted because 2^14 = 16384
// fits a signed 16-bit value while 2^15 = 32768 does not, so 15 and above give nullopt.
TEST(PowerOfTwo, IsOneForNoneAndRefusesWhatDoesNotFitSixteenBits) {
    const std::pair<int, std::optional<std::int16_t>> cases[] = {
        {-3, 1}, {0, 1}, {1, 2}, {3, 8}, {14, 16384}, {15, std::nullopt}, {255, std::nullopt}};
    for (auto [n, expected] : cases)
        EXPECT_EQ(PowerOfTwo(n), expected) << n;
}

// Every row fits (BitIndex of the seat's low four bits minus BitIndex of the local seat) mod 4:
// with own 4 (index 2), seat 8 (index 3) lands at 1 and seat 1 (index 0) at (0 - 2) mod 4 = 2.
TEST(ScreenPosition, PlacesSeatsAroundTheLocalSeat) {
    struct Case {
        std::uint8_t seatByte, own;
        int position;
    };
    const Case cases[] = {
        {8, 4, 1},    {1, 4, 2},    {2, 4, 3},
        {4, 4, 0},    {0x14, 4, 0},  // only the low four bits count
        {0x18, 4, 1}, {0, 4, 2},     // no seat bit lands like seat index 0
        {0xF0, 4, 2}, {8, 0, 3},     // before the local seat is known, against index 0
        {2, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenPosition(c.seatByte, c.own), c.position)
            << int(c.seatByte) << " against " << int(c.own);
}

// Runs all 65536 byte pairs, including bytes with several bits set, and requires each position to
// be 0..3; ASSERT stops at the first bad pair instead of flooding the log.
TEST(ScreenPosition, StaysWithinTheFourPositionsForEveryByte) {
    for (int seat = 0; seat < 256; ++seat) {
        for (int own = 0; own < 256; ++own) {
            const int p =
                ScreenPosition(static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(own));
            ASSERT_GE(p, 0);
            ASSERT_LT(p, 4);
        }
    }
}

// Slot s gets image 5 - s, so only images 5, 4 and 3 belong to the three used slots; image 2 lies
// in an unused slot and must be refused.
TEST(IsHandImage, AcceptsOnlyImagesOfUsedSlots) {
    TableState state;
    for (std::int16_t s = 0; s < kHandSlots; ++s)
        state.seats[0].slots[static_cast<std::size_t>(s)].image = static_cast<std::int16_t>(5 - s);
    state.seats[0].count = 3;  // slots 0..2 show images 5, 4, 3
    EXPECT_TRUE(IsHandImage(state, 5));
    EXPECT_TRUE(IsHandImage(state, 3));
    EXPECT_FALSE(IsHandImage(state, 2));
    EXPECT_FALSE(IsHandImage(state, -1));
    state.seats[0].count = 40;  // a count beyond the hand reads as six slots
    // Under the cap of six, image 0 in slot 5 now counts, while image 6 was never given to any
    // slot.
    EXPECT_TRUE(IsHandImage(state, 0));
    EXPECT_FALSE(IsHandImage(state, 6));
}

// A default TableState has a turn time of 10 and zero or false in each of the other fields
// checked.
TEST(TableState, StartsWithTheTurnTimeOfTenAndNothingElseSet) {
    const TableState state;
    EXPECT_EQ(state.TurnTime, 10);
    EXPECT_FALSE(state.FastTurn);
    EXPECT_EQ(state.LastPlayCount, 0);
    EXPECT_EQ(state.HintCursor, 0);
    EXPECT_EQ(state.seats[0].seatBit, 0);
}

// Hands are filled with a card and a slot-numbered image, so the checks can tell that the reset
// clears counts and images while the card values stay.
TEST(TableState, ResetSeatHandsEmptiesEveryHandButKeepsTheCards) {
    TableState state;
    for (SeatDisplay& seat : state.seats) {
        seat.count = 6;
        for (std::size_t s = 0; s < seat.slots.size(); ++s)
            seat.slots[s] = {MakeCard(8, 9, 1), static_cast<std::int16_t>(s)};
    }
    state.FinishCount = 3;
    ResetSeatHands(state);
    for (const SeatDisplay& seat : state.seats) {
        EXPECT_EQ(seat.count, 0);
        for (const HandSlot& slot : seat.slots) {
            EXPECT_EQ(slot.image, kNoImage);
            EXPECT_EQ(slot.card, MakeCard(8, 9, 1));
        }
    }
    EXPECT_EQ(state.FinishCount, 0);
}

// DeclareTime is expected to be 8 after the clear although it is never set beforehand, so the
// clear writes that value rather than leaving the field alone.
TEST(TableState, ClearingTheTableLeavesNoSeatRevealedAndNoCardsOnTheTable) {
    TableState state;
    state.RevealedSeat = 2;
    // The clear must zero both the count and the first image of this entry.
    state.CurrentTrickCards[1] = {{1, 2, 3}, 3};
    state.PreviousTrickCards[3].count = 2;
    state.DeclareClockOn = true;
    state.DeclareTicks = 7;
    state.GivenUpCount = {0, 2, 3, 1};
    state.BubblePosition = 3;
    state.DeclarePanelSet = true;
    ClearTableState(state);
    EXPECT_EQ(state.RevealedSeat, kNoRevealedSeat);
    EXPECT_EQ(state.CurrentTrickCards[1].count, 0);
    EXPECT_EQ(state.CurrentTrickCards[1].images[0], 0);
    EXPECT_EQ(state.PreviousTrickCards[3].count, 0);
    EXPECT_FALSE(state.DeclareClockOn);
    EXPECT_EQ(state.DeclareTicks, 0);
    EXPECT_EQ(state.DeclareTime, 8);
    EXPECT_EQ(state.GivenUpCount, (std::array<std::int16_t, 4>{}));
    EXPECT_EQ(state.BubblePosition, 0);
    EXPECT_FALSE(state.DeclarePanelSet);
}

TEST(TableState, ANewDealClearsTurnFlagsCountsAndTheRevealedSeat) {
    TableState state;
    state.MyTurn = state.PlayClockOn = state.MustLead = true;
    state.AnnouncedKind = 72;
    state.PlayMessageCount = 9;
    state.RevealedSeat = 1;
    // A count of 4 in every seat must drop to 0 with the other deal state.
    for (SeatDisplay& seat : state.seats)
        seat.count = 4;
    ResetForNewDeal(state);
    EXPECT_FALSE(state.MyTurn);
    EXPECT_FALSE(state.PlayClockOn);
    EXPECT_FALSE(state.MustLead);
    EXPECT_EQ(state.AnnouncedKind, 0);
    EXPECT_EQ(state.PlayMessageCount, 0);
    EXPECT_EQ(state.RevealedSeat, kNoRevealedSeat);
    for (const SeatDisplay& seat : state.seats)
        EXPECT_EQ(seat.count, 0);
}

}  // namespace
}  // namespace vantry::rules

// Whose turn and which side: the sides and the multiplier by declaration
// case, and the marks the table shows as the frames arrive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "frames.h"
#include "table/turn_marks.h"

namespace vantry::test {
namespace {

namespace code = wire::code;
using table::DealSides;
using table::DeclarationEntry;

// One declaration as a test writes it: the seat bit, the declaration code and the card count that
// give-up declarations carry.
struct Said {
    std::uint8_t seat;
    std::uint16_t code;
    int cards = 0;
};

// The expected declarer, friend, alone flag, multiplier and row count after a case's declarations.
struct SidesCase {
    const char* name;
    std::vector<Said> declarations;
    std::uint8_t declarer;
    std::uint8_t friendSeat;
    bool alone;
    int multiplier;
    std::size_t rows;
};

// Feeds each declaration, with the nickname "n", through RecordDeclaration into a fresh DealSides,
// just as the client records incoming declarations.
DealSides After(const std::vector<Said>& declarations) {
    DealSides sides;
    for (const Said& s : declarations)
        table::RecordDeclaration(sides, {s.seat, s.code, s.cards, "n"});
    return sides;
}

// The expected multipliers fit one doubling per step: the sixth case's 64 is 2 for 宣, doubled for
// each of the two give-up cards, then for 揣, 反揣 and 跟. Code 1 still adds a row, while 0x4000 and 0
// add none.
TEST(DealSides, FollowTheDeclarationsCaseByCase) {
    const SidesCase cases[] = {
        {"nobody declares", {{1, 1}, {2, 1}, {4, 1}, {8, 1}}, 0, 0, false, 1, 4},
        {"宣 after a pass", {{1, 1}, {2, code::kDeclare}, {2, 1}}, 2, 0, true, 2, 3},
        {"摊", {{4, code::kSpread}}, 4, 0, true, 4, 1},
        {"报", {{8, code::kReport}}, 8, 0, true, 4, 1},
        {"摊报", {{1, code::kSpreadReport}}, 1, 0, true, 8, 1},
        {"宣, 舍 two, 揣, 反揣, 跟",
         {{2, code::kDeclare},
          {2, code::kGiveUp, 2},
          {4, code::kHold},
          {2, code::kCounterHold},
          {8, code::kFollow},
          {1, 1}},
         2,
         0,
         true,
         64,
         6},
        {"the doublings stop at 256",
         {{1, code::kSpreadReport}, {1, code::kGiveUp, 6}},
         1,
         0,
         true,
         256,
         2},
        {"找朋友 before the friend shows",
         {{1, code::kTakeSubsidy}, {4, code::kFindFriend}},
         4,
         0,
         false,
         2,
         2},
        {"找朋友 and 跟亮", {{4, code::kFindFriend}, {2, code::kFollowShow}}, 4, 2, false, 4, 2},
        {"the friend keeps quiet", {{4, code::kFindFriend}, {2, 1}}, 4, 0, false, 2, 2},
        // A table joined in the middle of the declarations learns what it can.
        {"舍 names the declarer", {{8, code::kGiveUp, 1}}, 8, 0, true, 2, 1},
        {"反揣 names the declarer", {{2, code::kCounterHold}}, 2, 0, true, 2, 1},
        {"跟亮 names the friend alone", {{2, code::kFollowShow}}, 0, 2, false, 2, 1},
        {"an unknown code is no declaration", {{2, 0x4000}, {2, 0}}, 0, 0, false, 1, 0},
    };
    for (const SidesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DealSides sides = After(c.declarations);
        EXPECT_EQ(sides.declarer, c.declarer);
        EXPECT_EQ(sides.friendSeat, c.friendSeat);
        // The alone flag is compared only when a declarer is expected.
        if (c.declarer != 0) {
            EXPECT_EQ(sides.alone, c.alone);
        }
        EXPECT_EQ(table::DealMultiplier(sides), c.multiplier);
        EXPECT_EQ(sides.declarations.size(), c.rows);
    }
}

TEST(DealSides, RowsNameTheKindTheCardsAndThePlayer) {
    // Each row joins the kind and the player's nickname with a full-width space; a give-up row
    // also carries the card count from the third field.
    EXPECT_EQ(table::DeclarationRow({1, code::kHold, 0, "北风"}), "揣　北风");
    EXPECT_EQ(table::DeclarationRow({1, code::kCounterHold, 0, "北风"}), "反揣　北风");
    EXPECT_EQ(table::DeclarationRow({1, code::kGiveUp, 2, "老周"}), "舍2张　老周");
    EXPECT_EQ(table::DeclarationRow({1, code::kSayNothing, 0, "river"}), "不说话　river");
}

TEST(DealSides, AFloodOfDeclarationsKeepsTheListBounded) {
    DealSides sides;
    // A hundred thousand holds must leave the list capped at 64 rows and the multiplier held at
    // 256.
    for (int i = 0; i < 100000; ++i)
        table::RecordDeclaration(sides, {1, code::kHold, 0, "n"});
    EXPECT_LE(sides.declarations.size(), 64u);
    EXPECT_EQ(table::DealMultiplier(sides), 256);
}

// Seat bits for the Marks tests; with the local seat at 4, the others map to the screen positions
// given beside them.
constexpr std::uint8_t kOwn = 4;    // the local seat in these tests
constexpr std::uint8_t kLeft = 8;   // screen position 1
constexpr std::uint8_t kTop = 1;    // screen position 2
constexpr std::uint8_t kRight = 2;  // screen position 3

class Marks : public ::testing::Test {
  protected:
    // The local seat bit is set before the deal so that every position is worked out from kOwn.
    void SetUp() override {
        h.LogIn();
        h.client.tableState.seats[0].seatBit = kOwn;
        const char* names[] = {"本家", "左家", "对家", "右家"};
        // Nicknames are stored by screen position, so each declaration row shows which position
        // declared.
        for (std::size_t p = 0; p < 4; ++p)
            h.client.players.records[p].nickname = names[p];
        h.Receive(DealOf(kOwn, HeartsThreeToEight()));
    }
    // Wraps a declaration frame for the seat and code, with any cards, and passes it to the client
    // as a received frame.
    void Declare(std::uint8_t seat, std::uint16_t c, std::vector<wire::Card> cards = {}) {
        h.Receive(wire::BuildDeclaration({seat, c, 0, cards}));
    }
    // Sends a play broadcast from seat by that names next as the seat to play; the other fields
    // stay fixed.
    void PlayNext(std::uint8_t by, std::uint8_t next) {
        h.Receive(wire::BuildPlayBroadcast({by, next, 2, 0, {}, 5}));
    }
    // The position whose avatar the turn frame surrounds, -1 when hidden.
    int TurnFrameAt() const {
        // The frame surrounds an avatar when its top piece is wider than the avatar and lies above
        // it and its bottom piece lies below it.
        const ui::TableMarks& m = h.client.tableWindow.marks;
        if (!m.turnFrame[ui::TurnFrameTop].visible)
            return -1;
        for (int p = 0; p < 4; ++p) {
            const ui::Control& avatar = h.client.tableWindow.Tou[static_cast<std::size_t>(p)];
            const ui::Control& top = m.turnFrame[ui::TurnFrameTop];
            const ui::Control& bottom = m.turnFrame[ui::TurnFrameBottom];
            if (top.left < avatar.left && top.left + top.width > avatar.left + avatar.width &&
                top.top + top.height <= avatar.top && bottom.top >= avatar.top + avatar.height)
                return p;
        }
        // A visible frame around no avatar returns -2, so a misplaced frame fails differently from
        // a hidden one.
        return -2;
    }
    // The position a side mark stands beside, -1 when hidden.
    int BesideAvatar(const ui::Control& mark) const {
        if (!mark.visible)
            return -1;
        for (int p = 0; p < 4; ++p) {
            const ui::Control& avatar = h.client.tableWindow.Tou[static_cast<std::size_t>(p)];
            // A mark counts as beside an avatar when it starts within 20 pixels right of the
            // avatar's edge and its top lies within the avatar's height.
            if (mark.left > avatar.left + avatar.width &&
                mark.left < avatar.left + avatar.width + 20 && mark.top >= avatar.top &&
                mark.top < avatar.top + avatar.height)
                return p;
        }
        // A visible mark beside no avatar returns -2.
        return -2;
    }
    Harness h;
};

TEST_F(Marks, AContractMarksItsSeatAndTheListKeepsEveryDeclaration) {
    Declare(kTop, code::kSayNothing);
    Declare(kRight, code::kDeclare);
    // The single heart given up makes the row read 舍1张.
    Declare(kRight, code::kGiveUp, Hearts({{14, 40}}));
    Declare(kOwn, code::kHold);
    Declare(kRight, code::kCounterHold);
    const ui::TableMarks& m = h.client.tableWindow.marks;
    EXPECT_EQ(BesideAvatar(m.declarerMark), 3);
    EXPECT_FALSE(m.friendMark.visible);
    EXPECT_TRUE(m.declarations.visible);
    EXPECT_EQ(m.declarations.rows,
              (std::vector<std::string>{"不说话　对家", "宣　右家", "舍1张　右家", "揣　本家",
                                        "反揣　右家"}));
    // The five declarations give 2 for 宣, doubled for the one give-up card, for 揣 and for 反揣: 16.
    EXPECT_EQ(m.multiplier.caption, "倍数 ×16");
    // The design's own panel goes on as before.
    EXPECT_EQ(h.client.tableWindow.jiaoTypeLb.caption, "宣  舍");
}

TEST_F(Marks, TheFriendIsMarkedOnceItShows) {
    Declare(kOwn, code::kFindFriend);
    const ui::TableMarks& m = h.client.tableWindow.marks;
    EXPECT_EQ(BesideAvatar(m.declarerMark), 0);
    EXPECT_FALSE(m.friendMark.visible);
    // The friend mark appears only once 跟亮 arrives.
    Declare(kLeft, code::kFollowShow);
    EXPECT_EQ(BesideAvatar(m.friendMark), 1);
    EXPECT_EQ(m.multiplier.caption, "倍数 ×4");
}

TEST_F(Marks, TheTurnFrameFollowsTheTurnsItIsTold) {
    EXPECT_EQ(TurnFrameAt(), -1);
    // The local player's declaration turn, until the clock stops.
    h.Receive(wire::BuildDeclarationTurn({kOwn, wire::options::kHold, 5}));
    EXPECT_EQ(TurnFrameAt(), 0);
    // The ticks run the declaration clock out; the frame is checked again only after the
    // declaration arrives.
    h.Ticks(6 * 21 + 2);
    EXPECT_FALSE(h.client.tableState.DeclareClockOn);
    Declare(kOwn, code::kSayNothing);
    EXPECT_EQ(TurnFrameAt(), -1);
    // A server that names another seat's declaration turn has it marked.
    h.Receive(wire::BuildDeclarationTurn({kTop, wire::options::kHold, 5}));
    EXPECT_EQ(TurnFrameAt(), 2);
    Declare(kTop, code::kSayNothing);
    EXPECT_EQ(TurnFrameAt(), -1);
    // Play turns: the seat each broadcast names.
    PlayNext(kTop, kLeft);
    EXPECT_EQ(TurnFrameAt(), 1);
    PlayNext(kLeft, kOwn);
    EXPECT_EQ(TurnFrameAt(), 0);
    // The last broadcast of a deal names nobody.
    PlayNext(kOwn, 0);
    EXPECT_EQ(TurnFrameAt(), -1);
}

TEST_F(Marks, TheNextDealClearsEveryMark) {
    Declare(kLeft, code::kSpread);
    PlayNext(kLeft, kRight);
    h.Receive(DealOf(kOwn, HeartsThreeToEight()));
    h.client.tableWindow.marks.ForEachControl(
        [](const char* name, int, const ui::Control& c) { EXPECT_FALSE(c.visible) << name; });
    EXPECT_TRUE(h.client.marks.sides.declarations.empty());
    // The new deal's list is its own, even at the same length as the last.
    Declare(kTop, code::kReport);
    EXPECT_EQ(h.client.tableWindow.marks.declarations.rows, std::vector<std::string>{"报　对家"});
    EXPECT_EQ(h.client.tableWindow.marks.multiplier.caption, "倍数 ×4");
}

TEST_F(Marks, SeatsMoveWithTheLocalSeat) {
    Declare(kLeft, code::kDeclare);
    EXPECT_EQ(BesideAvatar(h.client.tableWindow.marks.declarerMark), 1);
    // Seated elsewhere (random seating): the same seat is now opposite.
    h.client.tableState.seats[0].seatBit = kRight;
    h.Ticks(1);
    EXPECT_EQ(BesideAvatar(h.client.tableWindow.marks.declarerMark), 2);
}

TEST_F(Marks, WithTheOptionOffNothingIsShown) {
    // With turnMarks off, no declaration, turn or play frame makes any mark visible.
    h.client.app.options.turnMarks = false;
    h.Receive(wire::BuildDeclarationTurn({kOwn, wire::options::kHold, 5}));
    Declare(kLeft, code::kDeclare);
    Declare(kTop, code::kFollowShow);
    PlayNext(kLeft, kRight);
    h.client.tableWindow.marks.ForEachControl(
        [](const char* name, int, const ui::Control& c) { EXPECT_FALSE(c.visible) << name; });
}

}  // namespace
}  // namespace vantry::test

/*
 * Checks how a dealt hand is laid out, raised, sorted and drawn on the table window, and how keys
 * and presses on the table act. The fixture starts the table at 1024 × 768. Deal turns (suit,
 * rank) pairs into a hand through Hand and shows it with ShowDealtHand. Click sends a mouse-down
 * on a cardImage0 image, and Key sends a key code to a focused control. HandRanks and the seat
 * state S() then show the slot order that the sorting produced.
 */
#include "table/hand.h"

#include "table/played_cards.h"
#include "table_fixture.h"

namespace vantry::test {
namespace {

// Suits are single bits. Jokers are dealt with suit 0.
constexpr int kSpades = 8, kHearts = 4, kClubs = 2, kDiamonds = 1;

class HandTest : public TableTest {
  protected:
    void SetUp() override { StartAt({1024, 768}); }
    void Deal(std::initializer_list<std::pair<int, int>> cards) {
        table::ShowDealtHand(h.client, Hand(cards));
    }
    void Click(int image, int button = ui::kLeftButton) {
        app::OnMouse(h.client, {"MainForm", "cardImage0", image}, {ui::MouseAction::Down, button});
    }
    void Key(int code, const char* focus = "Pic1") {
        app::OnKey(h.client, {"MainForm", focus, 0}, {code});
    }
};

TEST_F(HandTest, DealtHandIsDrawnOverlappingFromLeft400AtTheHandTop) {
    Deal({{kSpades, 3}, {kHearts, 4}, {kClubs, 5}, {kDiamonds, 6}, {kSpades, 7}, {kHearts, 8}});
    // The hand is drawn in descending rank order, whatever order it was dealt in.
    EXPECT_EQ(HandRanks(), (std::vector<int>{8, 7, 6, 5, 4, 3}));
    for (int j = 0; j < 6; ++j) {
        const ui::Control& c = T().cardImage0[static_cast<std::size_t>(j)];
        EXPECT_TRUE(c.visible);
        EXPECT_EQ(c.top, 565);
        // Each card steps 0.22 of a 90-pixel width and is rounded, so slot 1 sits at 419.8, giving
        // 420, and slot 5 at 499.
        EXPECT_EQ(c.left, static_cast<int>(std::lround(400 + j * 0.22 * 90)));  // 19.8 steps
    }
    // Picture code 8 + 16 x 2 = 40 for the eight of hearts in slot 0.
    EXPECT_EQ(T().cardImage0[0].picture.resourceId, 40);
    for (const ui::Control& fan : T().shanImage) {
        EXPECT_TRUE(fan.visible);
        EXPECT_EQ(fan.picture.resourceId, 265);  // six face-down cards
    }
    // The seat at index 2 also counts the six cards.
    EXPECT_EQ(S().seats[2].count, 6);
}

TEST_F(HandTest, ClickRaisesByAFifthOfTheHeightAndLowersToExactlyTheHandTop) {
    Deal({{kSpades, 3}, {kHearts, 4}, {kClubs, 5}, {kDiamonds, 6}, {kSpades, 7}, {kHearts, 8}});
    Click(2);
    EXPECT_EQ(T().cardImage0[2].top, 565 - 24);  // 120 / 5
    EXPECT_TRUE(table::IsRaised(h.client, 2));
    Click(2);
    EXPECT_EQ(T().cardImage0[2].top, 565);
    Click(2);
    // A third click raises the card again to the same 541, so the toggling does not drift.
    EXPECT_EQ(T().cardImage0[2].top, 541);
}

TEST_F(HandTest, ClickOnAnImageOutsideTheHandIsIgnored) {
    Deal({{kSpades, 3}, {kHearts, 4}, {kClubs, 5}, {kDiamonds, 6}, {kSpades, 7}, {kHearts, 8}});
    S().seats[0].count = 4;  // images 4 and 5 have left the hand
    const int before = T().cardImage0[5].top;
    Click(5);
    // A click on an image past the seat's count moves nothing.
    EXPECT_EQ(T().cardImage0[5].top, before);
}

TEST_F(HandTest, PointSortPutsKingsTensFivesFirstAndRemovesTheTags) {
    Deal({{kSpades, 13}, {kHearts, 5}, {kClubs, 10}, {kDiamonds, 14}, {kSpades, 3}, {kHearts, 13}});
    // The point cards (13, 10 and 5) go first in that order, and the rest keep their descending
    // order behind them.
    table::SortAndShowPoints(h.client, 0, 6, 0);
    EXPECT_EQ(HandRanks(), (std::vector<int>{13, 13, 10, 5, 14, 3}));
    for (const rules::HandSlot& slot : S().seats[0].slots)
        EXPECT_EQ(rules::PointTag(slot.card), 0);
    // The pictures follow the cards: the king of spades now in slot 0.
    EXPECT_EQ(T().cardImage0[0].picture.resourceId, 13 + 16 * 3);
}

TEST_F(HandTest, SortingKeepsARaisedCardRaisedInItsNewSlot) {
    Deal({{kSpades, 9}, {kHearts, 8}, {kClubs, 7}, {kDiamonds, 6}, {kSpades, 5}, {kHearts, 4}});
    // Slot 4 holds the five of spades because the hand is drawn descending.
    Click(4);  // the five of spades
    table::SortAndShowPoints(h.client, 0, 6, 0);
    ASSERT_EQ(HandRanks(), (std::vector<int>{5, 9, 8, 7, 6, 4}));
    // The raise moves with the card to its new slot 0. The card that now sits in old slot 4 is not
    // raised.
    EXPECT_TRUE(table::IsRaised(h.client, 0));
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(table::IsRaised(h.client, i)) << i;
}

TEST_F(HandTest, PlainSortPutsFourBlackSevensFirstThenTheRestDescending) {
    Deal({{kHearts, 4}, {kSpades, 7}, {kClubs, 7}, {kHearts, 12}, {kSpades, 7}, {kClubs, 7}});
    // Four black sevens lead the plain order even though 12 ranks above them.
    EXPECT_EQ(HandRanks(), (std::vector<int>{7, 7, 7, 7, 12, 4}));
}

TEST_F(HandTest, PlainSortPutsTwoPairsOfJokersFirst) {
    Deal({{kHearts, 15}, {0, 16}, {0, 17}, {kSpades, 14}, {0, 16}, {0, 17}});
    // The two joker pairs lead, interleaved as 16, 17, 16, 17, ahead of ranks 15 and 14.
    EXPECT_EQ(HandRanks(), (std::vector<int>{16, 17, 16, 17, 15, 14}));
}

TEST_F(HandTest, CardCodesOfNoCardMinimiseTheTableAndRestoreTheLobby) {
    struct Case {
        int code;
        bool accepted;
    };
    for (const Case c : {Case{0x12, true}, Case{0x25, true}, Case{0x02, false}, Case{0x21, false},
                         Case{0x80, false}}) {
        T().window.minimized = false;
        const std::size_t posts = h.windows.posts.size();
        // SetCardPicture returns whether the code was accepted. Of these codes, only 0x12 and 0x25
        // are accepted.
        EXPECT_EQ(table::SetCardPicture(h.client, 0, 0, c.code), c.accepted) << c.code;
        EXPECT_EQ(T().window.minimized, !c.accepted) << c.code;
        // Each rejected code minimises the table and posts exactly one message; an accepted code
        // posts none.
        EXPECT_EQ(h.windows.posts.size(), posts + (c.accepted ? 0 : 1)) << c.code;
    }
    // The rejected codes after it left the picture alone, so 0x25, the last code accepted, is
    // still shown.
    EXPECT_EQ(T().cardImage0[0].picture.resourceId, 0x25);
    table::SetCardPicture(h.client, 0, 0, 0x12);
    EXPECT_EQ(T().cardImage0[0].picture.resourceId, 18);  // the card back
}

TEST_F(HandTest, EscapeOpensTheExitConfirmationAndF1ClosesItAndHidesTheTable) {
    h.client.dealLogWindow.visible = true;  // our own tool window goes with the design's
    // Key 27 is sent to Pic1 and opens the exit confirmation.
    Key(27);
    EXPECT_TRUE(h.client.frmExit.visible);
    const int lobbyMinimises = h.windows.CountPosts(kLobby, 0x0112);
    Key(112);
    EXPECT_FALSE(h.client.frmExit.visible);
    EXPECT_FALSE(h.client.dealLogWindow.visible);
    EXPECT_TRUE(T().window.minimized);
    // The lobby receives exactly one more message of this kind, carrying the wParam checked next.
    EXPECT_EQ(h.windows.CountPosts(kLobby, 0x0112), lobbyMinimises + 1);
    EXPECT_EQ(h.windows.PostsTo(kLobby).back().wParam, 0xF020u);
    EXPECT_TRUE(S().FastTurn);
    EXPECT_TRUE(S().BossKeyMark);
    // Besides hiding everything, the key turns on the fast turn and the boss key mark and zeroes
    // the turn time.
    EXPECT_EQ(S().TurnTime, 0);
    EXPECT_TRUE(h.client.tableView.BossKeyStop);
}

TEST_F(HandTest, BossKeyOnTheWindowItselfHidesWindowsWithoutTheFastTurn) {
    h.client.ChuPai.visible = true;
    h.client.scoreWindow.window.visible = true;
    // An empty control name sends the key to the window itself rather than to Pic1.
    app::OnKey(h.client, {"MainForm", "", 0}, {112});
    EXPECT_FALSE(h.client.scoreWindow.window.visible);
    EXPECT_TRUE(h.client.ChuPai.visible);  // the notice is left to its own close
    // Pressed there, the key hides windows and minimises the table but leaves the fast turn off.
    EXPECT_FALSE(S().FastTurn);
    EXPECT_TRUE(T().window.minimized);
}

TEST_F(HandTest, AltThenCOpensTheChatHistoryAndAnyOtherKeyBreaksTheSequence) {
    Key(18);
    Key(65);
    Key(67);
    // Key 65 between 18 and 67 breaks the sequence, so the history stays closed.
    EXPECT_FALSE(h.client.Talk.visible);
    Key(18);
    Key(67);
    EXPECT_TRUE(h.client.Talk.visible);
    EXPECT_TRUE(h.client.Talk.topmost);
}

TEST_F(HandTest, PressOnTheTableHidesTheQuickPhrasesAndTheBoards) {
    h.client.huifu.visible = true;
    h.client.heroWindow.window.visible = true;
    // A left-button press on Pic1 itself hides both windows.
    app::OnMouse(h.client, {"MainForm", "Pic1", 0}, {ui::MouseAction::Down, ui::kLeftButton});
    EXPECT_FALSE(h.client.huifu.visible);
    EXPECT_FALSE(h.client.heroWindow.window.visible);
}

}  // namespace
}  // namespace vantry::test

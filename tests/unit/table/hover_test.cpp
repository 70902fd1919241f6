/*
 * Checks the hover pictures of the table window's buttons and the player card that a hover over a
 * seat opens, all driven by Move and Leave mouse events sent through app::OnMouse. A button takes
 * its hover picture when the pointer moves onto it, and gets its normal picture back only when a
 * later move lands on a control that clears it, such as the table (Pic1), the bottom bar
 * (imgDilan) or the room panel (imgLocation), depending on the button. The fixture logs in and
 * places the window at 100, 50 with size 1024 × 768 and Pic1 at 3, 5. Seat fills one position's
 * player record, and Picture reads a control's resource id.
 */
#include "table/hover.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace vantry::test {
namespace {

using ui::MouseAction;

class HoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LogIn();
        ui::Window& w = h.client.tableWindow.window;
        w.left = 100;
        w.top = 50;
        w.width = 1024;
        w.height = 768;
        h.client.tableWindow.Pic1.Move(3, 5);
    }
    void Move(const char* name, int index = 0) {
        app::OnMouse(h.client, {"MainForm", name, index}, {MouseAction::Move, 0});
    }
    void Seat(int position, const char* nickname, int sex) {
        seats::PlayerRecord& r = h.client.players.records[static_cast<std::size_t>(position)];
        r.nickname = nickname;
        r.sex = static_cast<std::uint8_t>(sex);
        r.location = "天津";
        r.score = 1200;
        r.credit = 98;
        r.loginCount = 31;
        r.disconnectCount = 2;
        r.wins = 17;
        r.losses = 11;
    }
    int Picture(const ui::Control& c) { return c.picture.resourceId; }
    ui::TableWindow& T() { return h.client.tableWindow; }

    Harness h;
};

TEST_F(HoverTest, BottomBarButtonsHoverUntilTheMouseReachesTheBarOrTheTable) {
    // Full-size pictures: pair k is 150 + 2k (normal) and 151 + 2k (hover);
    // AnNiu(i) uses pair i + 1 from the settings button on.
    struct Case {
        int button;
        int normal;
        int hover;
        const char* leaveOver;
    };
    // The cases alternate between the bar and the table as the place where the hover ends, so both
    // clearing paths are covered.
    for (const Case& c :
         {Case{ui::AnNiuSend, 150, 151, "imgDilan"}, Case{ui::AnNiuChat, 152, 153, "Pic1"},
          Case{ui::AnNiuSound, 158, 159, "imgDilan"}, Case{ui::AnNiuBossKey, 160, 161, "Pic1"},
          Case{ui::AnNiuRecords, 162, 163, "imgDilan"}, Case{ui::AnNiuHero, 164, 165, "imgDilan"},
          Case{ui::AnNiuRules, 166, 167, "Pic1"}, Case{ui::AnNiuExit, 168, 169, "imgDilan"}}) {
        const ui::Control& b = T().AnNiu[static_cast<std::size_t>(c.button)];
        EXPECT_EQ(Picture(b), c.normal) << c.button;
        Move("AnNiu", c.button);
        EXPECT_EQ(Picture(b), c.hover) << c.button;
        Move("imgDinglan");  // the top bar leaves the buttons alone
        EXPECT_EQ(Picture(b), c.hover) << c.button;
        // Only reaching the bar or the table restores the normal picture.
        Move(c.leaveOver);
        EXPECT_EQ(Picture(b), c.normal) << c.button;
    }
}

TEST_F(HoverTest, StartButtonHoversWithStartPicturesOnlyBeforeTheFirstDealOrClick) {
    struct Case {
        const char* when;
        int dealsSettled;
        bool startNotPressed;
        int normal;
        int hover;
    };
    for (const Case& c : {Case{"fresh", 0, true, 154, 155}, Case{"after a deal", 1, true, 156, 157},
                          Case{"after a click", 0, false, 156, 157}}) {
        // Which picture pair the start button uses depends on both the settled deal count and
        // whether start was ever pressed.
        h.client.records.DealNumber = static_cast<std::int16_t>(c.dealsSettled);
        h.client.buttons.startNotPressed = c.startNotPressed;
        Move("AnNiu", ui::AnNiuStart);
        EXPECT_EQ(Picture(T().AnNiu[ui::AnNiuStart]), c.hover) << c.when;
        Move("imgDilan");
        // Only the fresh case, with no deal settled and start not pressed, uses 154 and 155. A
        // settled deal or a press gives 156 and 157.
        EXPECT_EQ(Picture(T().AnNiu[ui::AnNiuStart]), c.normal) << c.when;
    }
}

TEST_F(HoverTest, OperationButtonsHoverExceptPass) {
    // Play, hint, pass: 178 + 3i normal, + 1 hover; sort, previous trick,
    // restore: 178 + 2i + 3 normal, + 1 hover.
    struct Case {
        int button;
        int normal;
        int hover;
    };
    for (const Case& c :
         {Case{ui::OperationPlay, 178, 179}, Case{ui::OperationHint, 181, 182},
          Case{ui::OperationPass, 184, 184}, Case{ui::OperationSort, 187, 188},
          Case{ui::OperationPreviousTrick, 189, 190}, Case{ui::OperationRestore, 191, 192}}) {
        const ui::Control& b = T().Operation[static_cast<std::size_t>(c.button)];
        EXPECT_EQ(Picture(b), c.normal) << c.button;
        Move("Operation", c.button);
        EXPECT_EQ(Picture(b), c.hover) << c.button;
        Move("imgDilan");
        EXPECT_EQ(Picture(b), c.normal) << c.button;
    }
}

TEST_F(HoverTest, PassLeavesThePlayButtonsWithTheirNormalPicturesForTheNextTurn) {
    rules::TableState& state = h.client.tableState;
    // Play, hint and pass are made visible and enabled as on the own turn, so that the pass click
    // is acted on.
    state.MyTurn = state.ActionOwed = true;
    for (int i : {ui::OperationPlay, ui::OperationHint, ui::OperationPass}) {
        T().Operation[static_cast<std::size_t>(i)].visible = true;
        T().Operation[static_cast<std::size_t>(i)].enabled = true;
    }
    Move("Operation", ui::OperationPlay);
    Move("Operation", ui::OperationHint);
    Move("Operation", ui::OperationPass);  // the pointer is over pass when it is clicked
    // Play still shows its hover picture, 179, before the pass click.
    ASSERT_EQ(Picture(T().Operation[ui::OperationPlay]), 179);
    app::OnMouse(h.client, {"MainForm", "Operation", ui::OperationPass},
                 {MouseAction::Click, ui::kLeftButton});
    ASSERT_FALSE(T().Operation[ui::OperationPass].visible);
    // The pass click resets play and hint to 178 and 181, so the next turn does not start with a
    // stale hover picture.
    EXPECT_EQ(Picture(T().Operation[ui::OperationPlay]), 178);
    EXPECT_EQ(Picture(T().Operation[ui::OperationHint]), 181);
    EXPECT_EQ(Picture(T().Operation[ui::OperationPass]), 184);
    // The next turn's hover shows again.
    Move("Operation", ui::OperationPlay);
    EXPECT_EQ(Picture(T().Operation[ui::OperationPlay]), 179);
}

TEST_F(HoverTest, DeclarationButtonsShareOneHoverThatOnlyTheTableClears) {
    struct Case {
        std::int16_t kind;
        bool followOffer;
        int hover;
    };
    // Kind k hovers with 431 + 2k; 不说话 while a follow is offered is a pass.
    for (const Case& c :
         {Case{0, false, 431}, Case{5, false, 441}, Case{5, true, 185}, Case{10, false, 451}}) {
        h.client.tableView.ButtonAction[1] = c.kind;
        h.client.tableState.FollowOffer = c.followOffer;
        // The button starts at its normal picture, one below its hover. For kind 5 that is 441 - 1
        // = 440.
        table::SetResourcePicture(T().btnJiaofen[1], c.hover - 1);
        Move("btnJiaofen", 1);
        EXPECT_EQ(Picture(T().btnJiaofen[1]), c.hover) << c.kind;
        Move("imgDilan");
        // Reaching the bottom bar does not clear a declaration hover; only the table does, as the
        // next move shows.
        EXPECT_EQ(Picture(T().btnJiaofen[1]), c.hover) << c.kind;
        Move("Pic1");
        EXPECT_EQ(Picture(T().btnJiaofen[1]), c.hover - 1) << c.kind;
    }

    // While one button hovers, the others keep their pictures.
    h.client.tableView.ButtonAction[0] = 2;
    h.client.tableView.ButtonAction[1] = 3;
    table::SetResourcePicture(T().btnJiaofen[0], 434);
    table::SetResourcePicture(T().btnJiaofen[1], 436);
    // Button 0 takes the shared hover, 431 + 2 × 2 = 435.
    Move("btnJiaofen", 0);
    Move("btnJiaofen", 1);
    EXPECT_EQ(Picture(T().btnJiaofen[0]), 435);
    // Button 1 stays at 436 instead of its hover 437, because only one declaration button holds
    // the hover at a time.
    EXPECT_EQ(Picture(T().btnJiaofen[1]), 436);
}

TEST_F(HoverTest, DeclarationButtonWithAKindOutsideTheTableDoesNotHover) {
    h.client.tableView.ButtonAction[2] = 12;
    table::SetResourcePicture(T().btnJiaofen[2], 430);
    Move("btnJiaofen", 2);
    // Kind 12 has no hover picture, so the picture stays unchanged and the state records that no
    // declaration button is hovered.
    EXPECT_EQ(Picture(T().btnJiaofen[2]), 430);
    EXPECT_TRUE(h.client.hover.noDeclarationHovered);
}

TEST_F(HoverTest, QuickPhraseAndStoragePicturesHoverUntilTheRoomPanel) {
    Move("imgword1");
    Move("imgword2");
    Move("Bank");
    // The phrase pictures go from 516 and 517 to 518 and 519, and the storage button goes from 600
    // to 601. All three hold their hover pictures together.
    EXPECT_EQ(Picture(T().imgword1), 518);
    EXPECT_EQ(Picture(T().imgword2), 519);
    EXPECT_EQ(Picture(T().Bank), 601);

    Move("Pic1");  // the table restores the storage button only
    EXPECT_EQ(Picture(T().Bank), 600);
    EXPECT_EQ(Picture(T().imgword1), 518);
    Move("Bank");
    Move("imgLocation");
    // The room panel restores both phrase pictures as well as the storage button.
    EXPECT_EQ(Picture(T().imgword1), 516);
    EXPECT_EQ(Picture(T().imgword2), 517);
    EXPECT_EQ(Picture(T().Bank), 600);
}

TEST_F(HoverTest, SeatHoverPlacesAndFillsThePlayerCard) {
    Seat(0, "alice", 1);
    Seat(1, "北风", 0);
    Seat(3, "river", 1);
    struct Case {
        const char* control;
        int position;
        int left;
        int top;
        const char* sex;
    };
    // Window 100, 50, 1024 x 768 with the table at 3, 5 in it. Other seats:
    // top 55 + 0.11 x 768 = 139.48, left 103 + (p - 1) x 1024 / 3 in whole
    // pixels (0, 341, 682). The own seat: top 55 + 0.42 x 768 = 377.56.
    for (const Case& c : {Case{"Tou", 1, 103, 139, "女"}, Case{"Nid", 3, 785, 139, "男"},
                          Case{"Level", 0, 103, 378, "男"}}) {
        // Seat controls are indexed by position, so Nid at index 3 opens the card for position 3,
        // at 103 + 682 = 785.
        Move(c.control, c.position);
        const ui::InformationWindow& info = h.client.informationWindow;
        ASSERT_TRUE(info.window.visible) << c.control;
        EXPECT_EQ(info.window.left, c.left) << c.control;
        EXPECT_EQ(info.window.top, c.top) << c.control;
        // Sex 1 and sex 0 give different caption texts, and the own seat shows the same caption as
        // position 3.
        EXPECT_EQ(info.Inf[1].caption, c.sex) << c.control;
        EXPECT_EQ(info.Inf[0].caption,
                  h.client.players.records[static_cast<std::size_t>(c.position)].nickname);
        EXPECT_EQ(info.Inf[2].caption, "天津");
        // Field 8 shows the losses, 11, as text.
        EXPECT_EQ(info.Inf[8].caption, "11");
        Move("imgDinglan");
        EXPECT_FALSE(info.window.visible) << c.control;
    }
}

TEST_F(HoverTest, EmptySeatShowsNoCardAndTheRoomPanelLeavesAnOpenCardAlone) {
    // Hovering an empty seat opens no card.
    Move("Cash", 2);
    EXPECT_FALSE(h.client.informationWindow.window.visible);

    Seat(2, "老周", 1);
    for (const char* clearing : {"Pic1", "imgDilan", "imgDinglan"}) {
        Move("Tou", 2);
        Move("imgLocation");
        // The room panel leaves an open card as it is, while each of the three controls in the
        // loop closes it.
        EXPECT_TRUE(h.client.informationWindow.window.visible) << clearing;
        Move(clearing);
        EXPECT_FALSE(h.client.informationWindow.window.visible) << clearing;
    }
}

TEST_F(HoverTest, ThePlayerCardClosesWhenThePointerLeavesTheSeat) {
    Seat(1, "北风", 0);
    for (const char* label : {"Tou", "Nid", "Cash", "Level"}) {
        Move(label, 1);
        ASSERT_TRUE(h.client.informationWindow.window.visible) << label;
        // The pointer may leave for the card itself or off the window, where
        // no table movement follows.
        app::OnMouse(h.client, {"MainForm", label, 1}, {MouseAction::Leave, 0});
        EXPECT_FALSE(h.client.informationWindow.window.visible) << label;
    }
    // Leaving another control does not close an open card.
    Move("Tou", 1);
    app::OnMouse(h.client, {"MainForm", "AnNiu", ui::AnNiuSound}, {MouseAction::Leave, 0});
    // A Leave from a button that is not a seat control leaves the card open.
    EXPECT_TRUE(h.client.informationWindow.window.visible);
}

TEST_F(HoverTest, TheWealthDisplayExplainsItselfOnlyInAWealthRoom) {
    T().lbwealth.caption = "10";
    for (const char* control : {"Imgwealth", "lbwealth"}) {
        h.client.settle.WealthMultiplier = 0;
        // Both tooltips are reset every round, so an empty result cannot be left over from the
        // round before.
        T().Imgwealth.toolTip = T().lbwealth.toolTip = "";
        Move(control);
        // With a zero multiplier, hovering sets no tooltip.
        EXPECT_EQ(T().lbwealth.toolTip, "") << control;

        h.client.settle.WealthMultiplier = 10;
        Move(control);
        EXPECT_EQ(T().Imgwealth.toolTip, "财富加倍 ×10") << control;
        // Hovering either control sets the same tooltip on both of them.
        EXPECT_EQ(T().lbwealth.toolTip, "财富加倍 ×10") << control;
    }
}

}  // namespace
}  // namespace vantry::test

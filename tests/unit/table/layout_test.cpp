/*
 * Checks where the table's controls land for a given screen size and what the table helpers reset,
 * show and time. At 1280x1024 design pixels are used as they stand. At 800x600 each design
 * position is multiplied by 0.78125 and rounded to the nearest pixel. It also covers what
 * ClearTable clears and keeps, the shuffle notice's timer-driven dots and the timed display of the
 * previous trick. Each test calls StartAt first so that the layout for that screen exists before
 * any control is read.
 */
#include "table/layout.h"

#include "table_fixture.h"

namespace vantry::test {
namespace {

TEST_F(TableTest, FullSizeLayoutPlacesTheSeatsAndTheBottomBarAtDesignPixels) {
    StartAt({1280, 1024});
    // The scale stays exactly 1 here even though the screen is wider than 1024, so every value
    // below is a plain design pixel.
    EXPECT_EQ(h.client.app.ScaleX, 1.0f);
    EXPECT_EQ(T().Tou[0].left, 10);
    EXPECT_EQ(T().Tou[0].top, 668);
    EXPECT_EQ(T().Tou[2].width, 70);
    EXPECT_TRUE(T().Tou[3].created);
    // Chat, start, settings, hide on the first row; records .. exit 32 below.
    EXPECT_EQ(T().AnNiu[ui::AnNiuBossKey].left, 648 + 3 * 70);
    // Records opens the second row at the first column. The boss key is fourth on its row, three
    // 70-pixel steps right of 648.
    EXPECT_EQ(T().AnNiu[ui::AnNiuRecords].left, 648);
    EXPECT_EQ(T().AnNiu[ui::AnNiuRecords].top, 699 + 32);
    EXPECT_EQ(T().first[2].left, 350);
    EXPECT_EQ(T().Operation[ui::OperationRestore].top, 575);
    EXPECT_EQ(T().imgDilan.top, 768 - 117);
    EXPECT_TRUE(T().cardImage3[5].created);
    EXPECT_EQ(T().cardImage1[4].width, 80);
}

TEST_F(TableTest, SmallScreenScalesEveryPositionButTheTopClock) {
    StartAt({800, 600});
    // ASSERT rather than EXPECT, since every worked number below rests on this factor: 800 / 1024
    // = 0.78125.
    ASSERT_EQ(h.client.app.ScaleX, 0.78125f);
    EXPECT_EQ(T().Tou[0].left, 8);           // 10 x 0.78125 = 7.8
    EXPECT_EQ(T().Tou[0].top, 522);          // 668 x 0.78125 = 521.9
    EXPECT_EQ(T().cardImage0[0].width, 70);  // 90 x 0.78125 = 70.3
    EXPECT_EQ(T().imgDilan.width, 800);
    EXPECT_EQ(T().imgDilan.top, 600 - 91);  // 117 x 0.78125 = 91.4
    EXPECT_EQ(T().img_dizhu[3].left, 750);
    // At the small size the background names its own 800x600 bitmap rather than the full-size one.
    EXPECT_EQ(T().Pic1.picture.bitmap, "table-small");
    EXPECT_EQ(S().seats[3].firstOrigin.x, 508);  // 650 x 0.78125 = 507.8
    EXPECT_EQ(h.client.tableView.handTop, 441);  // 565 x 0.78125 = 441.4

    // Seat 2's clock keeps the unscaled 600,100 at this size, while seat 0's clock below is
    // scaled.
    table::PlaceClock(h.client, 2);
    EXPECT_EQ(T().Time_Img.left, 600);
    EXPECT_EQ(T().Time_Img.top, 100);
    table::PlaceClock(h.client, 0);
    EXPECT_EQ(T().Time_Img.left, 539);     // 690 x 0.78125 = 539.1
    EXPECT_EQ(T().Time_Img.top, 461);      // 590 x 0.78125 = 460.9
    // The number is placed 48 design pixels right of the clock; the half-way 37.5 comes out as 38.
    EXPECT_EQ(T().Number.left, 539 + 38);  // 48 x 0.78125 = 37.5, rounded
}

TEST_F(TableTest, ClearTableLeavesTheBubblesOfTheTopAndRightSeats) {
    StartAt({1024, 768});
    for (ui::Control& bubble : T().Speak)
        bubble.visible = true;
    T().cardImage2[1].visible = true;
    T().first[3].visible = true;
    T().jiaoTypeLb.caption = "宣";
    T().Bank.visible = false;
    S().GivenUpCount[2] = 3;

    // Every field set above is one ClearTable might touch, so the expectations show which it
    // resets and which it leaves alone.
    table::ClearTable(h.client);

    EXPECT_FALSE(T().Speak[0].visible);
    EXPECT_FALSE(T().Speak[1].visible);
    EXPECT_TRUE(T().Speak[2].visible);
    EXPECT_TRUE(T().Speak[3].visible);
    EXPECT_FALSE(T().cardImage2[1].visible);
    EXPECT_FALSE(T().first[3].visible);
    EXPECT_EQ(T().jiaoTypeLb.caption, "");
    EXPECT_TRUE(T().Bank.visible);
    EXPECT_EQ(S().GivenUpCount[2], 0);
    EXPECT_EQ(S().RevealedSeat, rules::kNoRevealedSeat);
    // After ClearTable, seat 1's second origin sits at x 100 on this 1024x768 table.
    EXPECT_EQ(S().seats[1].secondOrigin.x, 100);
}

TEST_F(TableTest, LayoutKeepsEveryBubbleInsideTheTableAndStartDisabled) {
    for (app::ScreenSize screen : {app::ScreenSize{1024, 768}, app::ScreenSize{800, 600}}) {
        StartAt(screen);
        // Table width in screen pixels; the cast truncates, but 1024 x 0.78125 = 800 is whole, so
        // nothing is lost.
        const int width = static_cast<int>(1024 * h.client.app.ScaleX);
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_GE(T().Speak[p].left, 0) << screen.width << " seat " << p;
            EXPECT_LE(T().Speak[p].left + T().Speak[p].width, width)
                << screen.width << " seat " << p;
        }
        // Start answers only once the client has its seat.
        EXPECT_TRUE(h.client.buttons.startDisabled);
    }
}

TEST_F(TableTest, ClearTableKeepsTheWealthDisplayOnlyInAWealthRoom) {
    struct Case {
        std::int32_t multiplier;
        const char* caption;
        bool visible;
    };
    // With a multiplier of 0 the caption falls back to 1 and both controls hide; with 10 the
    // caption stays 10 and both stay visible.
    for (const Case& c : {Case{0, "1", false}, Case{10, "10", true}}) {
        StartAt({1024, 768});
        h.client.settle.WealthMultiplier = c.multiplier;
        T().lbwealth.caption = "10";
        T().lbwealth.visible = T().Imgwealth.visible = true;
        table::ClearTable(h.client);
        EXPECT_EQ(T().lbwealth.caption, c.caption) << c.multiplier;
        EXPECT_EQ(T().lbwealth.visible, c.visible) << c.multiplier;
        EXPECT_EQ(T().Imgwealth.visible, c.visible) << c.multiplier;
    }
}

TEST_F(TableTest, ShuffleNoticeCyclesTwoToFiveDotsEvery300Ms) {
    StartAt({1024, 768});
    EXPECT_FALSE(T().LblShuffle.visible);
    table::StartShuffleNotice(h.client);
    EXPECT_TRUE(T().LblShuffle.visible);
    // Two dots show at once. Each 300 ms adds one up to five, and the fifth advance wraps back to
    // two.
    EXPECT_EQ(T().LblShuffle.caption, "正在随机换座中..");
    const char* expected[] = {"正在随机换座中..", "正在随机换座中...", "正在随机换座中....",
                              "正在随机换座中.....", "正在随机换座中.."};
    for (const char* text : expected) {
        h.timers.Advance(300);
        EXPECT_EQ(T().LblShuffle.caption, text);
    }
    table::EndShuffleNotice(h.client);
    EXPECT_FALSE(T().LblShuffle.visible);
    // Ending the notice also stops its timer, so no later tick rewrites the hidden label.
    EXPECT_FALSE(h.timers.IsRunning(platform::TimerId::Shuffle));
}

TEST_F(TableTest, PreviousTrickShowsForTwoSecondsAndASecondPressDoesNothing) {
    StartAt({1024, 768});
    // Seat 1's current trick is shown with images 2 and 3; showing the previous trick must hide
    // those in favour of image 0.
    S().CurrentTrickCards[1] = {{2, 3}, 2};
    S().PreviousTrickCards[1] = {{0, 1}, 2};
    T().cardImage1[2].visible = T().cardImage1[3].visible = true;

    table::ShowPreviousTrick(h.client);
    EXPECT_TRUE(T().cardImage1[0].visible);
    EXPECT_FALSE(T().cardImage1[2].visible);
    h.timers.Advance(1000);
    table::ShowPreviousTrick(h.client);  // ignored: the previous trick is already shown
    h.timers.Advance(1000);              // the first timer's two seconds are up
    EXPECT_FALSE(T().cardImage1[0].visible);
    EXPECT_TRUE(T().cardImage1[2].visible);
    EXPECT_TRUE(T().cardImage1[3].visible);
    // Once the two seconds end, the current trick's images are back and the Former timer is
    // stopped.
    EXPECT_FALSE(h.timers.IsRunning(platform::TimerId::Former));
}

}  // namespace
}  // namespace vantry::test

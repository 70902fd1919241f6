// The exit confirmation, the other-exit notice, the frame's buttons and the
// window system's own changes to the table window.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell_fixture.h"

namespace vantry::test {
namespace {

using platform::SocketState;
using platform::WindowMessage;
using ui::MouseAction;
using ui::WindowChange;

// Key code for Escape, which toggles the exit window.
constexpr int kEscape = 27;

TEST_F(ShellTest, EscapeOpensTheExitWindowWithTheWarningOnlyDuringADeal) {
    // Both rounds share one fixture. The second Escape in each round closes the window again, so
    // the next round starts from a closed window.
    for (bool deal : {false, true}) {
        h.client.protocol.dealInProgress = deal;
        app::OnKey(h.client, {"MainForm", "Pic1", 0}, {kEscape, 0});
        EXPECT_TRUE(h.client.frmExit.visible);
        // Label2 is the warning, visible exactly when a deal is in progress.
        EXPECT_EQ(h.client.frmExit.Label2.visible, deal);
        app::OnKey(h.client, {"MainForm", "Pic1", 0}, {kEscape, 0});
        EXPECT_FALSE(h.client.frmExit.visible);
    }
}

TEST_F(ShellTest, ConfirmingDuringADealLeavesOnceAndHandsTheTableToTheLobby) {
    h.client.protocol.dealInProgress = true;
    Click("MainForm", "AnNiu");  // not the exit button: index 0 sends chat
    // The exit button opens the confirmation window.
    app::OnMouse(h.client, {"MainForm", "AnNiu", ui::AnNiuExit},
                 {MouseAction::Click, ui::kLeftButton});
    ASSERT_TRUE(h.client.frmExit.visible);
    // A double click: the second press finds the window already closing.
    Click("frmExit", "pbCloseMe");
    Click("frmExit", "pbCloseMe");
    // Two clicks still give exactly one leave frame.
    EXPECT_EQ(LeaveFrames(), 1);
    // Byte 6 of the leave frame carries the seat bit SeatedClient set (2).
    EXPECT_EQ(h.socket.SentFrames().back()[6], 2);  // the local seat bit
    // Leaving ends the deal and empties, closes and minimises the table. A restore is posted to
    // the lobby, and the client keeps running.
    EXPECT_FALSE(h.client.protocol.dealInProgress);
    EXPECT_TRUE(TableEmptied());
    EXPECT_FALSE(h.client.frmExit.visible);
    EXPECT_EQ(ToLobby(), std::vector<WindowMessage>{kRestore});
    EXPECT_FALSE(h.client.app.ended);
}

TEST_F(ShellTest, ConfirmingWhenTheLobbyHasGoneEndsTheClient) {
    // Opens the confirmation directly, without a button.
    table::ToggleExitConfirmation(h.client);
    // With every fake window removed there is no lobby to hand the table to. Confirming then ends
    // the client, and the process quits once.
    h.windows.windows.clear();
    Click("frmExit", "pbCloseMe");
    EXPECT_EQ(LeaveFrames(), 1);
    EXPECT_TRUE(h.client.app.ended);
    EXPECT_EQ(h.process.quitCount, 1);
}

TEST_F(ShellTest, ConfirmingWhileNotConnectedSendsNothingButStillResets) {
    // With the socket closed, no frame is written. Seat 1 is still emptied and the table still
    // minimised.
    h.socket.state = SocketState::Closed;
    table::ToggleExitConfirmation(h.client);
    Click("frmExit", "pbCloseMe");
    EXPECT_TRUE(h.socket.sent.empty());
    EXPECT_TRUE(h.client.tableState.seats[1].name.empty());
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
}

// Both cancel buttons only close their window. Nothing is sent or posted, the deal and seat 1 are
// untouched, and the table is not minimised.
TEST_F(ShellTest, CancellingEitherWindowOnlyClosesIt) {
    h.client.protocol.dealInProgress = true;
    table::ToggleExitConfirmation(h.client);
    Click("frmExit", "pbCancel");
    // Opened by hand, since only its cancel path is under test here.
    h.client.otherExitWindow.window.visible = true;
    Click("frmOtherExit", "imgCancel");
    EXPECT_FALSE(h.client.frmExit.visible || h.client.otherExitWindow.window.visible);
    EXPECT_TRUE(h.socket.sent.empty());
    EXPECT_TRUE(h.windows.posts.empty());
    EXPECT_TRUE(h.client.protocol.dealInProgress);
    EXPECT_EQ(h.client.tableState.seats[1].name, "west");
    EXPECT_FALSE(h.client.tableWindow.window.minimized);
}

TEST_F(ShellTest, TheOtherExitNoticesOkResetsWithoutSendingAndRestoresTheLobby) {
    // The reconnection gave up: the socket is closed and the notice is open.
    h.socket.state = SocketState::Closed;
    h.client.otherExitWindow.window.visible = true;
    // imgOK takes the reset path of a confirmed exit, but with the socket closed it writes
    // nothing.
    Click("frmOtherExit", "imgOK");
    EXPECT_TRUE(h.socket.sent.empty());
    EXPECT_FALSE(h.client.otherExitWindow.window.visible);
    EXPECT_TRUE(h.client.tableState.seats[1].name.empty());
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
    EXPECT_EQ(ToLobby(), std::vector<WindowMessage>{kRestore});
    // Without a lobby the notice's OK ends the client.
    SeatedClient t;
    t.h.windows.windows.clear();
    t.h.client.otherExitWindow.window.visible = true;
    t.Click("frmOtherExit", "imgOK");
    EXPECT_TRUE(t.h.client.app.ended);
}

TEST_F(ShellTest, ClosingTheWindowBetweenDealsLeavesTheTableAndEndsTheClient) {
    // Between deals a close needs no confirmation. It sends one leave frame, stops listening,
    // posts a restore, and ends the client with one quit.
    app::OnWindowChange(h.client, "MainForm", WindowChange::CloseRequested);
    EXPECT_EQ(LeaveFrames(), 1);
    EXPECT_TRUE(h.windows.listeningAs.empty());  // the lobby's messages no longer arrive
    EXPECT_EQ(ToLobby(), std::vector<WindowMessage>{kRestore});
    EXPECT_TRUE(h.client.app.ended);
    EXPECT_EQ(h.process.quitCount, 1);
    // Nothing runs after the end, not even a second close.
    app::OnWindowChange(h.client, "MainForm", WindowChange::CloseRequested);
    // Still one: the ended client ignores the second close.
    EXPECT_EQ(LeaveFrames(), 1);
}

// Alt+F4 or the window manager's close during a deal asks, as the exit
// button does, on the table brought back if it was minimised.
TEST_F(ShellTest, ClosingTheWindowDuringADealAsksFirst) {
    // Each pass builds its own client, so the minimised flag and the frame count start fresh.
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "shown");
        SeatedClient t;
        t.h.client.protocol.dealInProgress = true;
        t.h.client.tableWindow.window.minimized = minimised;
        // Two closes in a row. The first opens the confirmation and restores the table; the second
        // must not toggle it shut, as Escape would.
        for (int close = 0; close < 2; ++close)
            app::OnWindowChange(t.h.client, "MainForm", WindowChange::CloseRequested);
        EXPECT_TRUE(t.h.client.frmExit.visible) << "a second close leaves it open";
        EXPECT_TRUE(t.h.client.frmExit.Label2.visible);
        EXPECT_FALSE(t.h.client.tableWindow.window.minimized);
        EXPECT_EQ(t.LeaveFrames(), 0);
        EXPECT_FALSE(t.h.client.app.ended);
        EXPECT_TRUE(t.h.client.protocol.dealInProgress);
        // Only the confirmation sends the leave frame.
        t.Click("frmExit", "pbCloseMe");
        EXPECT_EQ(t.LeaveFrames(), 1);
        EXPECT_TRUE(t.TableEmptied());
        EXPECT_FALSE(t.h.client.app.ended) << "back to the lobby, as the exit button does";
    }
}

TEST_F(ShellTest, AWindowThePlayerRestoredOrMinimisedStaysSo) {
    // A minimise from the window system is mirrored in the model.
    app::OnWindowChange(h.client, "MainForm", WindowChange::Minimized);
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
    h.client.tableState.FastTurn = true;
    h.client.tableState.BossKeyMark = true;
    h.client.tableState.TurnTime = 0;
    h.client.tableView.timeoutsInARow = 2;
    // raiseStamp grows when the restore raises the window.
    const int raised = h.client.tableWindow.window.raiseStamp;
    // The restore also clears the fast-turn and boss-key marks, sets TurnTime back to 10 and
    // zeroes timeoutsInARow.
    app::OnWindowChange(h.client, "MainForm", WindowChange::Restored);
    EXPECT_FALSE(h.client.tableWindow.window.minimized);
    EXPECT_GT(h.client.tableWindow.window.raiseStamp, raised);
    EXPECT_FALSE(h.client.tableState.FastTurn || h.client.tableState.BossKeyMark);
    EXPECT_EQ(h.client.tableState.TurnTime, 10);
    EXPECT_EQ(h.client.tableView.timeoutsInARow, 0);
    // Only the minimise was passed to the lobby: one kMinimize post, none for the restore.
    EXPECT_EQ(ToLobby(), std::vector<WindowMessage>{kMinimize});
    // The window manager maximises the table and brings it back; a double
    // click on the strip then starts from what it did.
    app::OnWindowChange(h.client, "MainForm", WindowChange::Maximized);
    EXPECT_TRUE(h.client.tableWindow.window.maximized);
    app::OnWindowChange(h.client, "MainForm", WindowChange::NormalSize);
    EXPECT_FALSE(h.client.tableWindow.window.maximized);
    // A tool window closed by the window system is hidden.
    h.client.scoreWindow.window.visible = true;
    // A tool window's close request hides it rather than ending anything.
    app::OnWindowChange(h.client, "Score", WindowChange::CloseRequested);
    EXPECT_FALSE(h.client.scoreWindow.window.visible);
}

TEST_F(ShellTest, WithoutCustomTitlesTheLobbyWindowGoneOnRestoreEndsTheClient) {
    h.client.tableWindow.window.minimized = true;
    // No lobby window: the restore ends the client.
    h.windows.windows.clear();
    app::OnWindowChange(h.client, "MainForm", WindowChange::Restored);
    EXPECT_TRUE(h.client.app.ended);
}

// --- the skinned frame ---------------------------------------------------------

TEST(MainFrame, StartsMinimisedAndDrawsTheFrameOnALargeScreen) {
    Harness h;
    // A screen larger than the 1040 x 796 window, so the frame is drawn and the window starts
    // minimised.
    h.Start(DirectArgument(), {1280, 1024});
    const ui::TableWindow& t = h.client.tableWindow;
    EXPECT_TRUE(t.window.visible);
    EXPECT_TRUE(t.window.minimized);
    const ui::MainFrame& f = t.frame;
    ASSERT_TRUE(f.drawn);
    // A 1040 x 796 window: 20-pixel title strip, 8-pixel sides and bottom
    // (300 and 120 twips at 15 twips a pixel).
    const std::vector<ui::FramePiece> expected = {
        {0, 0, 8, 20, 0, 0, 8, 20},         {8, 0, 8, 20, 8, 0, 1024, 20},
        {38, 0, 8, 20, 1032, 0, 8, 20},     {0, 20, 8, 192, 0, 20, 8, 768},
        {38, 20, 8, 192, 1032, 20, 8, 768}, {0, 212, 8, 8, 0, 788, 8, 8},
        {8, 212, 8, 8, 8, 788, 1024, 8},    {38, 212, 8, 8, 1032, 788, 8, 8}};
    // The last four numbers of each piece place it in the window. The top edge sits at x 8 and is
    // 1024 = 1040 - 2 x 8 wide. The bottom row sits at y 788 = 796 - 8. The side edges are 768 =
    // 796 - 20 - 8 tall.
    EXPECT_EQ(f.pieces, expected);
    // Close: 1040 - 24 - 70 twips (5 px); minimise 30 twips (2 px) to its left.
    EXPECT_EQ(f.ImgClose[0].left, 1011);
    EXPECT_EQ(f.ImgClose[0].top, 2);
    // 985 = 1011 - 2 - 24: the 2-pixel gap to the close button, plus 24.
    EXPECT_EQ(f.ImgMin[0].left, 985);
    EXPECT_TRUE(f.ImgClose[0].visible && f.ImgMin[0].visible);
    // Only index 0 of each button's picture holders is shown; others, such as ImgClose[1] and
    // ImgMin[3], stay hidden.
    EXPECT_FALSE(f.ImgClose[1].visible || f.ImgMin[3].visible);
    // The drag strip runs from x 19 up to the minimise button, 966 pixels wide and 19 tall.
    EXPECT_EQ(f.LbMove.left, 19);
    EXPECT_EQ(f.LbMove.width, 985 - 19);
    EXPECT_EQ(f.LbMove.height, 16 + 3);
    EXPECT_EQ(f.lcaption.caption, "Vantry");
    EXPECT_TRUE(f.ButtonsNormal);
}

TEST(MainFrame, NoFrameOnATableSizedScreen) {
    Harness h;
    h.Start(DirectArgument(), {1024, 768});
    const ui::MainFrame& f = h.client.tableWindow.frame;
    EXPECT_FALSE(f.drawn);
    EXPECT_TRUE(f.pieces.empty());
    EXPECT_FALSE(f.ImgClose[0].visible);
    // Without a frame, the close button keeps its default-constructed position.
    EXPECT_EQ(f.ImgClose[0].left, ui::MainFrame{}.ImgClose[0].left);
}

TEST(MainFrame, TheButtonsShowNormalHoverAndPressedPictures) {
    Harness h;
    h.Start(DirectArgument(), {1280, 1024});
    ui::MainFrame& f = h.client.tableWindow.frame;
    auto mouse = [&](const char* name, int index, MouseAction action) {
        app::OnMouse(h.client, {"MainForm", name, index}, {action, ui::kLeftButton});
    };
    auto shows = [&](const char* bitmap) { return f.ImgClose[0].picture.bitmap == bitmap; };
    mouse("ImgClose", 0, MouseAction::Move);
    EXPECT_TRUE(shows("close-hover"));
    EXPECT_FALSE(f.ButtonsNormal);
    mouse("ImgClose", 0, MouseAction::Down);
    EXPECT_TRUE(shows("close-pressed"));
    mouse("ImgClose", 0, MouseAction::Up);  // released elsewhere: no click
    EXPECT_TRUE(shows("close-hover"));
    mouse("", 0, MouseAction::Move);  // over the form
    EXPECT_TRUE(shows("close-normal"));
    EXPECT_TRUE(f.ButtonsNormal);
    // The hidden picture holders never react.
    mouse("ImgClose", 2, MouseAction::Click);
    EXPECT_FALSE(h.client.frmExit.visible);
    mouse("ImgClose", 0, MouseAction::Click);
    EXPECT_TRUE(h.client.frmExit.visible);
    // Un-minimise first, so the minimise click has a change to show.
    h.client.tableWindow.window.minimized = false;
    mouse("ImgMin", 0, MouseAction::Click);
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
}

TEST(MainFrame, DraggingTheTitleStripHidesTheChatWindows) {
    Harness h;
    h.Start(DirectArgument(), {1280, 1024});
    h.client.Talk.visible = h.client.huifu.visible = true;
    // A left press on the strip hides both chat windows and hands the drag to the window system.
    app::OnMouse(h.client, {"MainForm", "LbMove", 0}, {MouseAction::Down, ui::kLeftButton});
    EXPECT_FALSE(h.client.Talk.visible || h.client.huifu.visible);
    EXPECT_EQ(h.windows.dragged, "MainForm");
}

TEST(MainFrame, PointersShowWhatOpensAndTheDrag) {
    Harness h;
    h.Start(DirectArgument(), {1280, 1024});
    const ui::TableWindow& t = h.client.tableWindow;
    // A hand over what opens something.
    const app::Client& c0 = h.client;
    for (const ui::Control* c :
         {&t.Bank, &t.ImgProp[0], &t.ImgProp[14], &c0.Talk.Label1, &c0.huifu.Label1})
        EXPECT_EQ(c->cursor, ui::Cursor::PointingHand);
    // The table picture itself opens nothing, so it keeps the plain arrow.
    EXPECT_EQ(t.Pic1.cursor, ui::Cursor::Arrow);
    // The four-way arrow while the strip drags the window, the arrow after.
    const ui::Control& strip = t.frame.LbMove;
    EXPECT_EQ(strip.cursor, ui::Cursor::Arrow);
    app::OnMouse(h.client, {"MainForm", "LbMove", 0}, {MouseAction::Down, ui::kLeftButton});
    EXPECT_EQ(strip.cursor, ui::Cursor::SizeAll);
    app::OnMouse(h.client, {"MainForm", "LbMove", 0}, {MouseAction::Up, ui::kLeftButton});
    EXPECT_EQ(strip.cursor, ui::Cursor::Arrow);
    // A right-button press starts no drag, so the pointer stays the arrow.
    app::OnMouse(h.client, {"MainForm", "LbMove", 0}, {MouseAction::Down, ui::kRightButton});
    EXPECT_EQ(strip.cursor, ui::Cursor::Arrow);
}

// --- the table that fills its window --------------------------------------------

TEST(MainFrame, AScalingTableOpensMaximisedAndTheStripTogglesIt) {
    Harness h;
    h.Start(DirectArgument(), {1920, 1080});
    // fillWindow is on here; the last test turns it off through options.ini.
    ASSERT_TRUE(h.client.app.options.fillWindow);
    ui::Window& w = h.client.tableWindow.window;
    EXPECT_TRUE(w.maximized);
    // The model keeps the design's window; only the view fills the screen.
    EXPECT_EQ(w.width, 1040);
    EXPECT_EQ(w.height, 796);
    // Each double click on the strip toggles maximised.
    const ui::MouseEvent doubleClick{MouseAction::DoubleClick, ui::kLeftButton};
    app::OnMouse(h.client, {"MainForm", "LbMove", 0}, doubleClick);
    EXPECT_FALSE(w.maximized);
    app::OnMouse(h.client, {"MainForm", "LbMove", 0}, doubleClick);
    EXPECT_TRUE(w.maximized);

    // A table-sized screen has no frame and nothing to maximise.
    Harness small;
    small.Start(DirectArgument(), {1024, 768});
    EXPECT_FALSE(small.client.tableWindow.window.maximized);
}

TEST(MainFrame, AResizedWindowGetsItsFrameCutForItsRealSize) {
    Harness h;
    h.Start(DirectArgument(), {1920, 1080});
    const ui::MainFrame& f = h.client.tableWindow.frame;
    // The resize reports the real client size, and the frame is recut for 1920 x 1080.
    app::OnWindowResized(h.client, "MainForm", 1920, 1080);
    // The corners keep their size, the edges stretch, the buttons go right.
    ASSERT_EQ(f.pieces.size(), 8u);
    // The top edge is 1920 - 16 wide between the two 8-pixel corners. The bottom-right corner sits
    // at 1912 = 1920 - 8 and 1072 = 1080 - 8.
    EXPECT_EQ(f.pieces[1], (ui::FramePiece{8, 0, 8, 20, 8, 0, 1920 - 16, 20}));
    EXPECT_EQ(f.pieces[7], (ui::FramePiece{38, 212, 8, 8, 1912, 1072, 8, 8}));
    // The close button keeps 5 pixels from the right edge.
    EXPECT_EQ(f.ImgClose[0].left, 1920 - 24 - 5);
    EXPECT_EQ(f.LbMove.width, f.ImgMin[0].left - 19);
    // The table's own coordinates stay the design's.
    EXPECT_EQ(h.client.tableWindow.Pic1.width, 1024);
    EXPECT_EQ(h.client.tableWindow.window.width, 1040);
}

TEST(MainFrame, WithoutFillingTheWindowIsTheDesignsFixedOne) {
    // A per-process directory, so concurrent runs do not share one options file.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vantry-fixed-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "options.ini") << "[table]\nfill_window=0\n";
    Harness h;
    h.process.executableDir = dir.string();
    h.Start(DirectArgument(), {1920, 1080});
    // Options are read during Start, so the directory can be removed before the checks.
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(h.client.app.options.fillWindow);
    EXPECT_FALSE(h.client.tableWindow.window.maximized);
    const std::vector<ui::FramePiece> before = h.client.tableWindow.frame.pieces;
    // With fillWindow off, a resize leaves the pieces as they were, and the strip's double click
    // does not maximise.
    app::OnWindowResized(h.client, "MainForm", 1920, 1080);
    EXPECT_EQ(h.client.tableWindow.frame.pieces, before);
    app::OnMouse(h.client, {"MainForm", "LbMove", 0}, {MouseAction::DoubleClick, ui::kLeftButton});
    EXPECT_FALSE(h.client.tableWindow.window.maximized);
}

}  // namespace
}  // namespace vantry::test

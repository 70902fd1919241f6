// Mouse input on the settlement and records boards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "fakes.h"
#include "settle/board_input.h"
#include "settle/records.h"
#include "ui/list_box.h"

namespace vantry::test {
namespace {

using ui::MouseAction;

// Builds an event with only the action and row set; the default row of -1 is what the no-row
// double-click test sends.
ui::MouseEvent Mouse(MouseAction action, int row = -1) {
    ui::MouseEvent e;
    e.action = action;
    e.row = row;
    return e;
}

// Each test gets a directory named by the process id. The client is pointed at it, so the info
// file written here is removed in TearDown. The records board starts with two deals, and the
// settlement board of deal 2 is saved.
class Boards : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("vantry-boards-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // Set before Start so the info file path the client builds falls under dir.
        h.process.executableDir = dir.string();
        h.Start(DirectArgument());
        // Two deals on the records board, the second saved in the info file.
        for (int deal = 1; deal <= 2; ++deal) {
            // Only position 0 gets a result: a win of 10, then 20. FinishDealRow closes each row,
            // so the board ends with rows 0 and 1 for deals 1 and 2.
            settle::AddDealResult(h.client.heroWindow, h.client.records, 0, 10.0 * deal, true);
            settle::FinishDealRow(h.client.heroWindow, h.client.records);
        }
        ui::ScoreWindow saved;
        // The empty middle line comes back as " " when loaded, which is what the double-click test
        // expects.
        saved.State[0].rows = {"初始：100金币", "", "第 2名"};
        files::classIniFile file(settle::InfoFilePath(h.client));
        // Saved as deal 2 with no seat identities, so zero-based row 1 of the records board loads
        // this board.
        settle::SaveDealRecord(file, saved, 2, {});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Sends the event to a records-board control named by its list name and its index in that
    // control array.
    void Hero(const char* name, int index, const ui::MouseEvent& e) {
        app::OnMouse(h.client, {"Hero", name, index}, e);
    }

    std::filesystem::path dir;
    Harness h;
};

TEST_F(Boards, ClickingARowSelectsItInEveryListOfTheRecordsBoard) {
    // A click on any Grade list selects the same row in Num and in every Grade list.
    Hero("Grade", 2, Mouse(MouseAction::Click, 1));
    EXPECT_EQ(h.client.heroWindow.Num.selectedRow, 1);
    for (const ui::Control& grade : h.client.heroWindow.Grade)
        EXPECT_EQ(grade.selectedRow, 1);
    // Row 7 lies past the two rows, so the earlier selection of 1 stays.
    Hero("Num", 0, Mouse(MouseAction::Click, 7));  // past the last row: nothing changes
    EXPECT_EQ(h.client.heroWindow.Num.selectedRow, 1);
}

TEST_F(Boards, DoubleClickingADealBringsItsSettlementBoardBack) {
    Hero("Num", 0, Mouse(MouseAction::DoubleClick, 1));
    EXPECT_EQ(h.client.scoreWindow.State[0].rows,
              (std::vector<std::string>{"初始：100金币", " ", "第 2名"}));
    // Expected left is 192, since (1024 - 639) / 2 truncates 192.5, and top is 144.
    const ui::Window& score = h.client.scoreWindow.window;
    EXPECT_TRUE(score.visible);
    // Centred on the 1024 x 768 table window.
    EXPECT_EQ(score.left, (1024 - 639) / 2);
    EXPECT_EQ(score.top, (768 - 480) / 2);
}

TEST_F(Boards, DoubleClickingWithNoRowSelectedShowsTheBoardUnchanged) {
    h.client.scoreWindow.State[0].rows = {"unchanged"};
    // With no row given, nothing is read from the file; the board is only shown.
    Hero("Grade", 0, Mouse(MouseAction::DoubleClick));
    EXPECT_EQ(h.client.scoreWindow.State[0].rows, std::vector<std::string>{"unchanged"});
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
}

TEST_F(Boards, TheCloseButtonsHideTheirBoardAndTheSettlementBoardDrags) {
    // Both boards are made visible so that closing one can be checked against the other staying
    // up.
    h.client.scoreWindow.window.visible = h.client.heroWindow.window.visible = true;
    Hero("Image1", 1, Mouse(MouseAction::Click));
    EXPECT_FALSE(h.client.heroWindow.window.visible);
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
    // A press on the settlement window itself, with no control name, starts a drag recorded by the
    // fake windows.
    app::OnMouse(h.client, {"Score", "", 0}, Mouse(MouseAction::Down));
    EXPECT_EQ(h.windows.dragged, "Score");
    app::OnMouse(h.client, {"Score", "Image1", 1}, Mouse(MouseAction::Click));
    EXPECT_FALSE(h.client.scoreWindow.window.visible);
}

// --- scrolling ------------------------------------------------------------------

class LongSitting : public Boards {
  protected:
    // Deals 3..30 added to the two of the fixture.
    void SetUp() override {
        // The base setup runs first, so deals 3 to 30 follow its two rows.
        Boards::SetUp();
        for (std::size_t p = 1; p < 4; ++p)  // the fixture's deals gave only position 0 a row
            h.client.heroWindow.Grade[p].rows.assign(2, "0");
        for (int deal = 3; deal <= 30; ++deal) {
            for (int p = 0; p < 4; ++p)
                settle::AddDealResult(h.client.heroWindow, h.client.records, p, deal, p % 2 == 0);
            settle::FinishDealRow(h.client.heroWindow, h.client.records);
        }
    }
    // Asks the list to put topRow at the given row; the list clamps the value itself.
    static ui::MouseEvent ScrollTo(int topRow) {
        ui::MouseEvent e = Mouse(MouseAction::Scroll);
        e.scrollTo = topRow;
        return e;
    }
};

TEST_F(LongSitting, TheRecordsBoardShowsItsLastDeal) {
    // 310 pixels of 18-pixel rows show 17 of the 30 deals: deals 14..30.
    EXPECT_EQ(ui::VisibleListRows(h.client.heroWindow.Num), 17);
    // 30 rows with 17 visible puts the zero-based top row at 30 - 17 = 13, which is deal 14.
    EXPECT_EQ(h.client.heroWindow.Num.topRow, 13);
    for (const ui::Control& grade : h.client.heroWindow.Grade)
        EXPECT_EQ(grade.topRow, 13);
    // The deal number is right-aligned in 12 characters: 10 spaces and "30".
    EXPECT_EQ(h.client.heroWindow.Num.rows[29], "          30");
}

TEST_F(LongSitting, AListBoxKeepsTheTopRowItScrollsToWithinItsRows) {
    struct Case {
        const char* window;
        const char* list;
        int index;
        int ask, expected;
    };
    h.client.scoreWindow.State[1].rows.assign(30, "行");  // 326 pixels of 16-pixel rows show 20
    // Grade clamps -4 to 0 and 99 to 30 - 17 = 13. State[1] clamps 99 to 30 - 20 = 10. State[5]
    // holds too few rows to scroll, so it stays at 0.
    const Case cases[] = {
        {"Hero", "Grade", 1, 5, 5},  {"Hero", "Grade", 1, -4, 0},   {"Hero", "Grade", 1, 99, 13},
        {"Hero", "Num", 0, 2, 2},    {"Score", "State", 1, 99, 10}, {"Score", "State", 1, 3, 3},
        {"Score", "State", 5, 3, 0},  // a one-line summary does not scroll
    };
    for (const Case& c : cases) {
        app::OnMouse(h.client, {c.window, c.list, c.index}, ScrollTo(c.ask));
        // Picks the control the event was sent to, using the same window, list and index.
        const ui::Control& list =
            std::string(c.window) == "Score"
                ? h.client.scoreWindow.State[static_cast<std::size_t>(c.index)]
            : std::string(c.list) == "Num"
                ? h.client.heroWindow.Num
                : h.client.heroWindow.Grade[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(list.topRow, c.expected) << c.window << " " << c.list << " " << c.ask;
    }
    // Each list scrolls alone; a click lines the others up again.
    EXPECT_EQ(h.client.heroWindow.Grade[0].topRow, 13);
    // Row 20 lies inside the 13..29 view, so the selection spreads to Num while Grade[0] keeps its
    // top row.
    Hero("Grade", 1, Mouse(MouseAction::Click, 20));
    EXPECT_EQ(h.client.heroWindow.Grade[0].topRow, 13);
    EXPECT_EQ(h.client.heroWindow.Num.selectedRow, 20);
}

TEST_F(LongSitting, ADoubleClickOnARowScrolledIntoViewBringsThatDealBack) {
    ui::ScoreWindow saved;
    saved.State[0].rows = {"初始：260金币", "第 1名"};
    files::classIniFile file(settle::InfoFilePath(h.client));
    // Deal 26 sits on zero-based row 25.
    settle::SaveDealRecord(file, saved, 26, {});
    // The thirteenth row shown, 12 rows of 18 pixels down from deal 14.
    const int row = ui::ListRowAt(h.client.heroWindow.Num, 12 * 18 + 5);
    // y = 12 * 18 + 5 = 221 falls in the thirteenth visible row, so top row 13 + 12 gives 25.
    EXPECT_EQ(row, 25);
    Hero("Num", 0, Mouse(MouseAction::DoubleClick, row));
    EXPECT_EQ(h.client.scoreWindow.State[0].rows,
              (std::vector<std::string>{"初始：260金币", "第 1名"}));
    EXPECT_EQ(h.client.heroWindow.Grade[3].selectedRow, 25);
    // The double-click selects row 25 in every list but leaves each top row at 13.
    EXPECT_EQ(h.client.heroWindow.Grade[3].topRow, 13);  // the view does not jump
}

}  // namespace
}  // namespace vantry::test

// The table status between deals: the wealth display, the clock and notice,
// and players who must leave for lack of coins.

#include <gtest/gtest.h>

#include "fakes.h"

namespace vantry::test {
namespace {

using net::GameFrame;

GameFrame Status(std::uint32_t multiplier = 0, bool shuffleNotice = false) {
    return wire::BuildTableStatus({false, shuffleNotice, multiplier});
}

class TableStatus : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 1;
        h.client.tableState.seats[1].name = "west";
        h.client.players.records[1].nickname = "西风";
        h.client.players.records[2].nickname = "北斗";
        h.client.tableWindow.window.minimized = false;  // the table has filled
    }
    void Receive(const GameFrame& f) { h.Receive(f); }
    Harness h;
};

TEST_F(TableStatus, TheMultiplierChoosesItsFontAndPlace) {
    h.client.settle.WealthMultiplier = 1;  // the room has one
    struct Case {
        std::uint32_t value;
        int fontSize, left, top;
    };
    // Full size: 100 and more at (56 - 4, 519 + 3); below at (56, 518).
    for (const Case& c : {Case{100, 13, 52, 522}, Case{99, 18, 56, 518}}) {
        Receive(Status(c.value));
        const ui::Control& label = h.client.tableWindow.lbwealth;
        EXPECT_EQ(label.caption, std::to_string(c.value));
        EXPECT_EQ(label.fontSize, c.fontSize);
        EXPECT_EQ(std::make_pair(label.left, label.top), std::make_pair(c.left, c.top));
        EXPECT_TRUE(label.visible && h.client.tableWindow.Imgwealth.visible);
    }
}

TEST_F(TableStatus, TheNoticeOrARoomWithoutMultiplierHidesTheWealthDisplay) {
    h.client.settle.WealthMultiplier = 1;
    h.client.tableWindow.lbwealth.visible = true;
    Receive(Status(50, true));
    EXPECT_FALSE(h.client.tableWindow.lbwealth.visible);
    EXPECT_TRUE(h.client.tableWindow.LblShuffle.visible);  // the notice runs
    EXPECT_TRUE(h.timers.IsRunning(platform::TimerId::Shuffle));

    h.client.settle.WealthMultiplier = 0;
    Receive(Status(50));
    EXPECT_FALSE(h.client.tableWindow.lbwealth.visible);
    EXPECT_EQ(h.client.settle.WealthMultiplier, 0);  // its bytes are not read
}

TEST_F(TableStatus, OnlyTheFirstStatusPlacesTheClock) {
    Receive(Status());
    EXPECT_TRUE(h.client.settle.noticePlaced);
    EXPECT_FALSE(h.client.protocol.g_bTimeLimit);
    const int left = h.client.tableWindow.Time_Img.left;
    h.client.tableWindow.Imgwealth.left += 40;
    Receive(Status());
    EXPECT_EQ(h.client.tableWindow.Time_Img.left, left);
}

TEST_F(TableStatus, OthersLeavingForCoinsOnlyChangeTheTicker) {
    h.client.protocol.dealInProgress = true;
    Receive(wire::BuildOutOfCoins({2 | 4, 0}));  // positions 1 and 2
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows,
              std::vector<std::string>{"玩家北斗金币不够，退出游戏！"});
    EXPECT_EQ(h.client.tableState.seats[1].name, "west");
    EXPECT_EQ(h.socket.closeCount, 0);
    EXPECT_FALSE(h.client.scoreWindow.window.visible);
}

TEST_F(TableStatus, TheLocalPlayerLeavingForCoinsClosesTheTable) {
    // A change of room is offered to the local seat.
    Receive(wire::BuildOutOfCoins({1, 1}));
    h.Ticks(40);  // the boards stay two seconds before the table is left
    EXPECT_EQ(h.client.otherExitWindow.Label1.caption,
              "您的金币不够，请更换房间或充值后继续游戏！");
    EXPECT_TRUE(h.client.otherExitWindow.window.visible);
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
    EXPECT_TRUE(h.client.heroWindow.window.visible);
    EXPECT_TRUE(h.client.tableState.seats[1].name.empty());
    EXPECT_GE(h.socket.closeCount, 1);
    EXPECT_FALSE(h.client.net.linkCheck);
    EXPECT_FALSE(h.client.protocol.reconnectAllowed);
    EXPECT_FALSE(h.timers.IsRunning(platform::TimerId::Bong));
}

TEST_F(TableStatus, LeavingWithOthersNamesThemAllAndLeavesNoStaleLine) {
    // The local seat's bit comes first; the later bits are still read, and
    // emptying the other seats takes the lines off the ticker.
    h.client.players.records[0].nickname = "我";
    h.client.tableState.seats[2].name = "north";
    Receive(wire::BuildOutOfCoins({1 | 2 | 4, 0}));
    EXPECT_TRUE(h.client.tableWindow.Sysmsg[0].rows.empty());
    EXPECT_TRUE(h.client.tableState.seats[1].name.empty());
    EXPECT_TRUE(h.client.tableState.seats[2].name.empty());
    EXPECT_EQ(h.client.otherExitWindow.Label1.caption,
              "您的金币不够，请领取低保或充值后继续游戏！");
    h.Ticks(40);
    EXPECT_TRUE(h.client.otherExitWindow.window.visible);
}

}  // namespace
}  // namespace vantry::test

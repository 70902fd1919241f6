// The deal start and a hand shown face up.

#include <gtest/gtest.h>

#include <functional>

#include "fakes.h"
#include "frames.h"
#include "settle/board_input.h"

namespace vantry::test {
namespace {

using net::GameFrame;

GameFrame DealStart(bool shownHand = false, std::uint8_t seat = 1) {
    return wire::BuildDealStart({seat, shownHand, HeartsThreeToEight(), false, "台费", 0xCAFE1234});
}

class Deal : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 1;
    }
    void Receive(const GameFrame& f) { h.Receive(f); }
    Harness h;
};

TEST_F(Deal, ANewDealReadsTheHandAndTellsTheLobby) {
    h.client.tableState.MyTurn = true;
    h.client.tableWindow.OK[2].visible = true;
    Receive(DealStart());
    const rules::TableState& s = h.client.tableState;
    EXPECT_FALSE(s.MyTurn);
    EXPECT_EQ(s.seats[0].count, 6);
    EXPECT_EQ(s.seats[3].count, 6);
    EXPECT_EQ(s.seats[0].slots[5].card & 0xFF, 4u);  // suit byte of the sixth card
    EXPECT_FALSE(h.client.tableWindow.OK[2].visible);
    EXPECT_TRUE(h.client.protocol.dealInProgress);
    EXPECT_TRUE(h.client.protocol.dealStartedSinceLogin);
    EXPECT_EQ(h.client.protocol.dealKey, 0xCAFE1234u);
    EXPECT_EQ(h.client.settle.snapshot.FeeLabel, "台费");
    EXPECT_EQ(h.client.settle.snapshot.DealWealthText, "1");
    EXPECT_EQ(s.RevealedSeat, rules::kNoRevealedSeat);
    EXPECT_EQ(h.windows.CountPosts(kLobby, 1127), 1);
    EXPECT_FALSE(h.timers.IsRunning(platform::TimerId::KeepAlive));
}

// What was left open from the last deal goes; what the new deal offers is there.
TEST_F(Deal, ANewDealClearsTheWayToTheHandAndOffersThePreviousTrick) {
    app::Client& c = h.client;
    c.frmExit.visible = true;
    ui::Window& main = c.tableWindow.window;
    main.left = 100;
    main.top = 50;
    main.width = 1024;
    main.height = 768;
    settle::ShowCentred(c.tableWindow.window, c.scoreWindow.window);  // as the last deal left it
    settle::ShowCentred(c.tableWindow.window, c.heroWindow.window);
    c.tableView.showingCurrentTrick = false;
    c.tableWindow.Operation[ui::OperationPreviousTrick].visible =
        c.tableWindow.Operation[ui::OperationPreviousTrick].enabled = false;
    Receive(DealStart());
    EXPECT_FALSE(c.frmExit.visible);
    EXPECT_FALSE(c.scoreWindow.window.visible);
    EXPECT_FALSE(c.heroWindow.window.visible);
    // A board the player put beside the hand and its buttons stays open.
    c.heroWindow.window.left = 100;
    c.heroWindow.window.top = 50;
    c.heroWindow.window.visible = true;
    Receive(DealStart());
    EXPECT_TRUE(c.heroWindow.window.visible);
    EXPECT_TRUE(c.tableWindow.Operation[ui::OperationPreviousTrick].visible);
    EXPECT_TRUE(c.tableWindow.Operation[ui::OperationPreviousTrick].enabled);
    EXPECT_GT(c.tableWindow.Bank.z, c.tableWindow.Operation[ui::OperationPreviousTrick].z);
    // The previous trick of the new deal can be looked at.
    app::OnMouse(c, {"MainForm", "Operation", ui::OperationPreviousTrick},
                 {ui::MouseAction::Click});
    EXPECT_FALSE(c.tableView.showingCurrentTrick);
}

TEST(TableWindow, RestoresAndResizesByTheTableItselfStartTheTimeOutCountAgain) {
    // Two time-outs counted while the table was away; whoever brings it back
    // (a deal start, a full table, a resize of a table that fills the window)
    // starts the count again, so the unattended rule cannot fire early.
    struct Case {
        const char* what;
        bool minimized;
        bool fastTurn;
        std::function<void(Harness&)> act;
    };
    auto fill = [](Harness& h) {
        for (std::uint8_t seat : {1, 2, 4, 8}) {
            wire::PlayerJoin j;
            j.receiverSeat = 1;
            j.seat = seat;
            j.player.account = "p" + std::to_string(seat);
            j.noPlugin = true;
            h.Receive(wire::BuildPlayerJoin(j));
        }
    };
    for (const Case& c :
         {Case{"deal start", true, false, [](Harness& h) { h.Receive(DealStart()); }},
          Case{"table full", true, false, fill},
          Case{"resize", false, true,
               [](Harness& h) { app::OnWindowResized(h.client, "MainForm", 1280, 960); }}}) {
        Harness h;
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 1;
        h.client.tableWindow.window.minimized = c.minimized;
        h.client.tableState.FastTurn = c.fastTurn;
        h.client.tableView.timeoutsInARow = 2;
        c.act(h);
        EXPECT_FALSE(h.client.tableWindow.window.minimized) << c.what;
        EXPECT_EQ(h.client.tableView.timeoutsInARow, 0) << c.what;
        EXPECT_FALSE(h.client.tableState.FastTurn) << c.what;
    }
}

TEST_F(Deal, AWealthRoomsDealKeepsItsMultiplierForTheBoard) {
    h.client.settle.WealthMultiplier = 10;
    h.client.tableWindow.lbwealth.caption = "10";
    Receive(DealStart());
    EXPECT_EQ(h.client.settle.snapshot.DealWealthText, "10");
    EXPECT_EQ(h.client.tableWindow.lbwealth.caption, "10");
}

TEST_F(Deal, AHeldPluginFrameIsSentFirst) {
    net::HeldFrame& held = h.client.net.held[0];
    held.frame = net::MakeFrame(net::MessageType::PluginData45);
    held.frame[100] = 77;
    held.hold = false;
    Receive(DealStart());
    h.Ticks(1);
    const auto sent = h.socket.SentFrames();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0][3], 45);
    EXPECT_EQ(sent[0][100], 77);
    EXPECT_EQ(held.frame.Type(), 0);
}

TEST_F(Deal, OtherValuesOfByteElevenOnlyEndTheTurn) {
    h.client.tableState.MyTurn = true;
    GameFrame other = DealStart();
    other[11] = 2;  // neither a deal nor a hand shown
    wire::SetLinkToken(other, 9);
    Receive(other);
    EXPECT_FALSE(h.client.tableState.MyTurn);
    EXPECT_EQ(h.client.net.linkToken & 0xFF, 9);
    EXPECT_EQ(h.client.tableState.seats[0].count, 0);
    EXPECT_FALSE(h.client.protocol.dealInProgress);
}

TEST_F(Deal, AShownHandRecordsItsSeat) {
    Receive(DealStart(true));  // the local seat: recorded, not drawn
    EXPECT_EQ(h.client.tableState.RevealedSeat, 0);
    Receive(DealStart(true, 2));
    EXPECT_EQ(h.client.tableState.RevealedSeat, 1);
    EXPECT_EQ(h.client.tableState.seats[1].slots[0].card & 0xFF, 4u);
}

}  // namespace
}  // namespace vantry::test

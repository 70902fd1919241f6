// The lobby's messages to the table window and the client's replies.

#include "shell_fixture.h"

namespace vantry::test {
namespace {

using platform::SocketState;
using platform::TimerId;
using platform::WindowMessage;

TEST_F(ShellTest, TheStatusQueryIsAnsweredWithTheDealState) {
    FromLobby(msg::kStatusQuery);
    h.client.protocol.dealInProgress = true;
    FromLobby(msg::kStatusQuery);
    // Each query posts one reply: 0x400 between deals, 0x465 during one. Neither reply closes the
    // socket.
    EXPECT_EQ(ToLobby(), (std::vector<WindowMessage>{{0x400, 0, 0}, {0x465, 0, 0}}));
    EXPECT_EQ(h.socket.closeCount, 0);
}

TEST(ShellMessages, TheCloseRequestIsAnsweredInEachState) {
    struct Case {
        const char* state;
        bool loginSent, deal;
        std::uint32_t reply;
        bool leaves;
    };
    // Awaiting the login result gives 0x466 even during a deal. A running deal gives 0x465. Only
    // between deals does the request leave the table, and then it replies 0x400.
    for (const Case& c : {Case{"login result awaited", true, false, 0x466, false},
                          Case{"login awaited outranks the deal", true, true, 0x466, false},
                          Case{"deal running", false, true, 0x465, false},
                          Case{"between deals", false, false, 0x400, true}}) {
        SCOPED_TRACE(c.state);
        // A fresh client for each case, so posts and frames are counted per state.
        SeatedClient t;
        t.h.client.net.loginSent = c.loginSent;
        t.h.client.protocol.dealInProgress = c.deal;
        t.FromLobby(msg::kCloseRequest);
        EXPECT_EQ(t.ToLobby(), (std::vector<WindowMessage>{{c.reply, 0, 0}}));
        EXPECT_EQ(t.LeaveFrames(), c.leaves ? 1 : 0);
        EXPECT_EQ(t.TableEmptied(), c.leaves);
        EXPECT_FALSE(t.h.client.app.ended);
    }
}

TEST_F(ShellTest, TheCloseRequestLeavesWithoutAFrameWhenNotConnected) {
    h.socket.state = SocketState::Closed;
    // Not connected: no frame is written, yet the socket is closed, the table emptied and 0x400
    // still posted.
    FromLobby(msg::kCloseRequest);
    EXPECT_EQ(LeaveFrames(), 0);
    EXPECT_TRUE(TableEmptied());
    EXPECT_EQ(ToLobby(), (std::vector<WindowMessage>{{0x400, 0, 0}}));
}

TEST_F(ShellTest, WithoutALobbyWindowNothingIsAnsweredOrLeft) {
    // With no lobby window both messages are dropped: nothing posted, no leave, the socket
    // untouched.
    h.windows.windows.clear();
    FromLobby(msg::kStatusQuery);
    FromLobby(msg::kCloseRequest);
    EXPECT_TRUE(h.windows.posts.empty());
    EXPECT_EQ(LeaveFrames(), 0);
    EXPECT_EQ(h.socket.closeCount, 0);
    EXPECT_FALSE(h.client.app.ended);
}

TEST_F(ShellTest, LeaveSendsTheLeaveFrameAndResetsWithoutReply) {
    h.client.protocol.dealInProgress = true;  // the lobby's leave is not asked, it is told
    // The leave goes through even during a deal. It sends the leave frame, empties the table,
    // stops the Bong timer, and posts no 0x400 reply.
    FromLobby(msg::kLeave);
    EXPECT_EQ(LeaveFrames(), 1);
    EXPECT_TRUE(TableEmptied());
    EXPECT_FALSE(h.timers.IsRunning(TimerId::Bong));
    EXPECT_EQ(h.windows.CountPosts(kLobby, 0x400), 0);
}

TEST_F(ShellTest, ConnectOnTheDirectPathClosesTheOldSocketAndStartsAfresh) {
    const std::uint8_t partial[3] = {1, 2, 3};
    // Three bytes of an unfinished frame sit in the receive buffer, to show the connect discards
    // them.
    h.Arrive(partial);
    h.client.buttons.startDisabled = true;
    h.client.tableWindow.Time_Img.visible = h.client.tableWindow.Number.visible = true;
    const int closes = h.socket.closeCount;
    // The connect closes the old socket once more and connects again (connectCount reaches 2). It
    // clears the buffer, sets a login pending, starts Bong, and restores the start button and its
    // picture.
    FromLobby(msg::kConnect);
    EXPECT_EQ(h.socket.closeCount, closes + 1);
    EXPECT_EQ(h.socket.connectCount, 2);
    EXPECT_EQ(h.socket.host, "127.0.0.1");
    EXPECT_EQ(h.socket.port, 6000);
    EXPECT_EQ(h.client.net.receive.Waiting(), 0u);
    EXPECT_TRUE(h.client.net.loginPending);
    EXPECT_TRUE(h.timers.IsRunning(TimerId::Bong));
    EXPECT_FALSE(h.client.buttons.startDisabled);
    EXPECT_EQ(h.client.tableWindow.AnNiu[ui::AnNiuStart].picture.resourceId,
              154);  // the start picture
    EXPECT_FALSE(h.client.tableWindow.Time_Img.visible || h.client.tableWindow.Number.visible);
}

TEST_F(ShellTest, ConnectAfterALeaveLogsInAgain) {
    // A close request between deals leaves the table first, so this connect starts from an emptied
    // table.
    FromLobby(msg::kCloseRequest);
    // Clear the sent log, so the single frame counted is the new login.
    h.socket.sent.clear();
    FromLobby(msg::kConnect);
    h.socket.state = SocketState::Connected;
    h.Ticks(4);
    ASSERT_EQ(h.socket.SentFrames().size(), 1u);
    EXPECT_TRUE(h.socket.SentFrames()[0].Is(net::MessageType::Login));
    EXPECT_EQ(h.windows.CountPosts(kLobby, msg::kLoginSent), 1);
}

TEST(ShellConnect, ConnectOnTheProxyPathGoesThroughTheProxy) {
    Harness h;
    h.Start("alice$k3y$10.0.0.7$6000$练习室$5$127.0.0.1$1080$ab$xyz$0$$$0$0$");
    h.socket.state = SocketState::Closed;
    // A closed socket with a login already pending, to show the proxy connect clears it.
    h.client.net.loginPending = true;
    app::OnWindowMessage(h.client, {msg::kConnect, 0, 0});
    // The connection targets the proxy's host and port, and nothing is routed to the receive ring
    // until the handshake.
    EXPECT_EQ(h.socket.host, "127.0.0.1");
    EXPECT_EQ(h.socket.port, 1080);
    EXPECT_FALSE(h.client.net.loginPending);
    EXPECT_FALSE(h.client.net.toReceiveRing);  // the proxy handshake comes first
}

TEST_F(ShellTest, TheLobbysSystemCommandsMinimiseAndRestoreTheTable) {
    app::OnWindowMessage(h.client, kMinimize);
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
    h.client.tableState.FastTurn = true;
    // The lobby's restore clears FastTurn as the window system's restore does. Only the minimise
    // is posted back, so the lobby sees one kMinimize.
    app::OnWindowMessage(h.client, kRestore);
    EXPECT_FALSE(h.client.tableWindow.window.minimized);
    EXPECT_FALSE(h.client.tableState.FastTurn);
    EXPECT_EQ(ToLobby(), std::vector<WindowMessage>{kMinimize});
}

}  // namespace
}  // namespace vantry::test

// The login result and the reconnection result, through the receive ring.

#include <gtest/gtest.h>

#include "fakes.h"

namespace vantry::test {
namespace {

using net::GameFrame;
using net::MessageType;

// Builds a login-result frame. The fixed 3 becomes the unattended limit, and result is cast to
// LoginOutcome, so any byte can be sent, such as 7.
GameFrame LoginResult(std::uint8_t result, std::uint8_t turnTime = 15, const std::string& ad = "") {
    return wire::BuildLoginResult({3, turnTime, static_cast<wire::LoginOutcome>(result), ad});
}

class Connection : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Start(DirectArgument());
        h.socket.state = platform::SocketState::Connected;
        // The connection is marked connected before these ticks, so the login frame can go out.
        h.Ticks(4);  // login frame sent
    }
    // After a frame arrives, the client gets two ticks to take it from the ring and act on it.
    void Receive(const GameFrame& f) {
        h.Arrive(f);
        h.Ticks(2);
    }
    Harness h;
};

TEST_F(Connection, AnAcceptedLoginSeatsTheClient) {
    // Both held plugin slots get leftovers first: slot 0 is held, and slot 1 has type byte 45. An
    // accepted login must release the first slot and empty the second.
    h.client.net.held[0].hold = true;
    h.client.net.held[1].frame[3] = 45;
    Receive(LoginResult(1, 15, "http://ads.example/v"));
    const protocol::ProtocolState& s = h.client.protocol;
    EXPECT_TRUE(s.loginAccepted);
    EXPECT_TRUE(s.reconnectAllowed);
    EXPECT_TRUE(s.g_bTimeLimit);
    EXPECT_EQ(s.unattendedLimit, 3);
    EXPECT_EQ(h.client.tableState.TurnTime, 15);
    EXPECT_FALSE(h.client.net.loginSent);
    EXPECT_FALSE(h.client.net.held[0].hold);
    EXPECT_EQ(h.client.net.held[1].frame, GameFrame{});
    EXPECT_TRUE(h.timers.IsRunning(platform::TimerId::KeepAlive));
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows, std::vector<std::string>{"连接服务器成功！"});
    EXPECT_EQ(h.client.tableWindow.Sysmsg[1].rows.at(0), "欢迎进入www.vantry.example");
    EXPECT_EQ(h.windows.CountPosts(kLobby, 0x303), 2);  // login sent, then accepted
    EXPECT_TRUE(h.client.tableWindow.WebBrowser1.visible);
    EXPECT_EQ(h.web.loaded[0], std::vector<std::string>{"http://ads.example/v"});
    // The second advertisement address is the first one with ".gamead" added to the end.
    EXPECT_EQ(s.secondAdAddress, "http://ads.example/v.gamead");
}

TEST_F(Connection, WithoutAnAddressTheAdvertisementPanesStayAsTheyWere) {
    Receive(LoginResult(1));
    EXPECT_FALSE(h.client.tableWindow.WebBrowser1.visible);
    EXPECT_TRUE(h.client.protocol.adAddress.empty());
}

// The boss-key mark replaces the server's 30-second turn with 2 seconds and clears FastTurn.
TEST_F(Connection, TheBossKeyMarkMakesTheTurnTwoSeconds) {
    h.client.tableState.BossKeyMark = true;
    h.client.tableState.FastTurn = true;
    Receive(LoginResult(1, 30));
    EXPECT_EQ(h.client.tableState.TurnTime, 2);
    EXPECT_FALSE(h.client.tableState.FastTurn);
}

TEST_F(Connection, ARefusedLoginTellsWhyAndEnds) {
    struct Case {
        std::uint8_t result;
        const char* line;
    };
    // Result 2 has its own message. Results 0 and 7 both give the verification-error line.
    for (const Case& c : {Case{2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
                          Case{0, "验证错误，请重新在大厅就座后进入游戏！"},
                          Case{7, "验证错误，请重新在大厅就座后进入游戏！"}}) {
        // Each case gets a fresh harness, because a refused login ends the client.
        Harness refused;
        refused.Start(DirectArgument());
        refused.socket.state = platform::SocketState::Connected;
        refused.Ticks(4);
        // The 0x16 posts already made are counted first, so the test can check that the refusal
        // adds exactly one more.
        const int connects = refused.windows.CountPosts(kLobby, 0x16);
        refused.Arrive(LoginResult(c.result));
        refused.Ticks(2);
        EXPECT_TRUE(refused.client.app.ended) << int(c.result);
        EXPECT_EQ(refused.client.tableWindow.Sysmsg[0].rows, std::vector<std::string>{c.line});
        EXPECT_EQ(refused.windows.CountPosts(kLobby, 0x16), connects + 1);
        const auto posts = refused.windows.PostsTo(kLobby);
        // The last message posted to the lobby must be exactly this one.
        EXPECT_EQ(posts.back(), (platform::WindowMessage{0x112, 0xF120, 0}));
    }
}

TEST_F(Connection, AnAcceptedReconnectionKeepsTheLinkToken) {
    GameFrame token = net::MakeFrame(MessageType::PlayerReady);
    // The PlayerReady frame carries the link token in byte 260.
    token[260] = 7;
    Receive(token);
    GameFrame result = net::MakeFrame(MessageType::ReconnectResult);
    // A 1 in byte 15 accepts the reconnection. The next test leaves this byte at zero, and the
    // reconnection is refused. This frame's own byte 260 (99) must not replace the stored token.
    result[15] = 1;
    result[260] = 99;
    Receive(result);
    // Only the token's low byte is checked.
    EXPECT_EQ(h.client.net.linkToken & 0xFF, 7);
    EXPECT_TRUE(h.client.protocol.loginAccepted);
    EXPECT_TRUE(h.client.protocol.reconnected);
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows,
              std::vector<std::string>{"正在重连服务器，请等待...！"});
    EXPECT_FALSE(h.client.app.ended);
}

// A ReconnectResult frame with byte 15 left at zero is a refusal. A message box shows and the
// client ends.
TEST_F(Connection, ARefusedReconnectionShowsTheMessageAndEnds) {
    Receive(net::MakeFrame(MessageType::ReconnectResult));
    ASSERT_EQ(h.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(h.messageBoxes.shown[0].first, "重连服务器失败，退出后请重新入座！");
    EXPECT_TRUE(h.client.app.ended);
}

}  // namespace
}  // namespace vantry::test

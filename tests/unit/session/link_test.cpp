// Keeping the link: keep-alive, receive watchdog, link check and the automatic
// reconnection, driven through the main loop and the timers of a logged-in client.

#include <gtest/gtest.h>

#include <vector>

#include "fakes.h"
#include "frames.h"
#include "session/leave.h"
#include "session/link.h"
#include "shell/reset_table.h"

namespace vantry::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using net::GameFrame;
using net::MessageType;
using platform::SocketState;
using platform::TimerId;

// The seat bit given to the own player in SetUp. Keep-alive frames carry it in byte 6.
constexpr std::uint8_t kOwnSeat = 2;

// The deal key as its four bytes travel, byte 268 first.
GameFrame DealStart(std::array<std::uint8_t, 4> dealKey = {1, 2, 3, 4}) {
    // Builds the key little-endian, so {1, 2, 3, 4} gives 0x04030201. Byte 3 is widened before the
    // 24-bit shift so a high bit cannot land in the sign of an int.
    const std::uint32_t key = dealKey[0] | dealKey[1] << 8 | dealKey[2] << 16 |
                              static_cast<std::uint32_t>(dealKey[3]) << 24;
    return DealOf(kOwnSeat, HeartsThreeToEight(), key);
}

GameFrame ReconnectResult(std::uint8_t result) {
    // Only result 1 builds an accepted reconnect result; any other value builds a refusal.
    return wire::BuildReconnectResult({result == 1});
}

// The type of every sent frame, in order, so that whole send sequences can be compared.
std::vector<std::uint8_t> SentTypes(const FakeSocket& socket) {
    std::vector<std::uint8_t> types;
    for (const GameFrame& f : socket.SentFrames())
        types.push_back(f.Type());
    return types;
}

int CountSent(const FakeSocket& socket, MessageType type) {
    int n = 0;
    for (const GameFrame& f : socket.SentFrames())
        n += f.Is(type) ? 1 : 0;
    return n;
}

std::string Line(const ui::Control& list) {
    // The last row of the list, or an empty string if it has no rows.
    return list.rows.empty() ? std::string() : list.rows.back();
}

// A client seated after an accepted login, directly connected.
class Link : public ::testing::Test {
  protected:
    void SetUp() override {
        // After the login, seat 0 is filled as the own seat with alice's name. Later tests check
        // that a reset clears both fields.
        h.LogIn();
        h.client.tableState.seats[0].seatBit = kOwnSeat;
        h.client.tableState.seats[0].name = "alice";
    }
    // The server goes away; the link check notices within two ticks.
    void LoseServer() {
        app::OnSocketClosedByPeer(h.client);
        h.Ticks(2);
    }
    // A reconnection cycle counts as running for as long as its retry timer runs.
    bool Retrying() const { return h.timers.IsRunning(TimerId::ReconnectRetry); }

    Harness h;
};

TEST_F(Link, KeepAliveGoesOutBetweenDealsStopsAtTheDealStartAndResumesOnlyWhenAMessageRestartsIt) {
    h.Ticks(102);  // 5.1 s after the login result: one keep-alive, sent on the next tick
    auto frames = h.socket.SentFrames();
    ASSERT_EQ(frames.size(), 1u);
    // Type 24 is the frame that CountSent counts as a keep-alive below.
    EXPECT_EQ(frames[0].Type(), 24);
    EXPECT_EQ(frames[0][6], kOwnSeat);
    // One hundred more ticks, five seconds at 20 ticks a second, bring the second keep-alive.
    h.Ticks(100);
    EXPECT_EQ(CountSent(h.socket, MessageType::KeepAlive), 2);

    h.Receive(DealStart());
    h.Ticks(20 * 60);  // a minute into the deal
    // A minute into the deal the count is still two: no keep-alive goes out during a deal.
    EXPECT_EQ(CountSent(h.socket, MessageType::KeepAlive), 2);

    GameFrame leave = net::MakeFrame(MessageType::PlayerLeave);  // nobody we know
    // Receiving a message restarts the keep-alive, even a leave for a player nobody knows. The
    // third keep-alive then follows 102 ticks later.
    h.Receive(leave);
    h.Ticks(102);
    EXPECT_EQ(CountSent(h.socket, MessageType::KeepAlive), 3);
}

TEST_F(Link, TheReconnectFrameIsTheLoginFrameWithTheDealKeyAndLinkToken) {
    // Key bytes with high bits set, to check that they travel unchanged into the reconnect frame.
    GameFrame deal = DealStart({0x80, 0xFF, 0x02, 0x01});
    // Bytes 260 and 261 of the deal start must be copied into the reconnect frame at the same
    // offsets.
    deal[260] = 0x12;
    deal[261] = 0x34;
    h.Receive(deal);
    // The login frame kept by the client, for comparison with the reconnect frame below.
    const GameFrame login = h.client.net.loginFrame;

    LoseServer();
    EXPECT_FALSE(h.client.protocol.loginAccepted);
    EXPECT_FALSE(h.client.net.linkCheck);
    EXPECT_TRUE(Retrying());
    h.socket.stateAfterConnect = SocketState::Connected;
    // One 3000 ms retry period makes the second connect.
    h.timers.Advance(3000);
    EXPECT_EQ(h.socket.connectCount, 2);
    EXPECT_EQ(h.socket.host, "127.0.0.1");
    EXPECT_EQ(Line(h.client.tableWindow.Sysmsg[0]), "正在重新连接服务器...");
    h.Ticks(4);  // the login poll writes the reconnect frame

    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const GameFrame& reconnect = sent[0];
    EXPECT_EQ(reconnect.Type(), 28);
    EXPECT_EQ(Bytes(reconnect.bytes.begin() + 268, reconnect.bytes.end()),
              (Bytes{0x80, 0xFF, 0x02, 0x01}));
    EXPECT_EQ(reconnect[260], 0x12);
    EXPECT_EQ(reconnect[261], 0x34);
    // The first 260 bytes match the login frame except byte 3, where the type differs: 28 instead
    // of the login's.
    for (std::size_t i = 0; i < 260; ++i) {
        if (i != 3) {
            EXPECT_EQ(reconnect[i], login[i]) << "byte " << i;
        }
    }
    EXPECT_TRUE(h.client.net.linkCheck);
    EXPECT_TRUE(h.client.net.loginSent);

    // Connected at the next retry tick: the cycle ends; the server's answer follows.
    h.timers.Advance(3000);
    EXPECT_FALSE(Retrying());
    EXPECT_EQ(h.socket.connectCount, 2);
    h.Receive(ReconnectResult(1));
    EXPECT_TRUE(h.client.protocol.loginAccepted);
    EXPECT_FALSE(h.client.net.loginSent);
    EXPECT_EQ(Line(h.client.tableWindow.Sysmsg[0]), "正在重连服务器，请等待...！");
}

TEST(LinkBeforeLogin, ASocketClosedBeforeTheLoginWasAcceptedIsNotReconnected) {
    Harness h;
    h.Start(DirectArgument());
    h.socket.state = SocketState::Connected;
    h.Ticks(4);  // the login frame goes out and the link check starts
    ASSERT_TRUE(h.client.net.linkCheck);

    app::OnSocketClosedByPeer(h.client);
    // Six hundred ticks are thirty seconds, and in that time no attempt is made.
    h.Ticks(20 * 30);
    EXPECT_EQ(h.socket.connectCount, 1);
    EXPECT_FALSE(h.timers.IsRunning(TimerId::ReconnectRetry));
    EXPECT_TRUE(h.client.net.linkCheck);  // the check just repeats
    EXPECT_FALSE(h.client.app.ended);
    EXPECT_EQ(h.socket.SentFrames().size(), 1u);
}

TEST_F(Link,
       ADirectAttemptKeepsTheRingsDropsAPartialFrameAndSendsQueuedFramesAfterTheReconnectFrame) {
    const std::size_t readBefore = h.client.net.receive.read;
    // Consuming the login result moved the read index off zero.
    ASSERT_NE(readBefore, 0u);  // the login result was taken out
    const GameFrame lost = DealStart();
    // Only the first 100 bytes of the deal start arrive before the link breaks.
    h.Arrive(std::span(lost.bytes).first(100));  // the link breaks in the middle of a frame

    h.Ticks(70);  // 3.5 s in, still between deals
    LoseServer();
    h.Ticks(40);  // the keep-alive falls due while the link is down and waits
    h.socket.stateAfterConnect = SocketState::Connected;
    h.timers.Advance(3000);
    // A direct attempt keeps the read position but throws the partial frame away, so nothing is
    // waiting.
    EXPECT_EQ(h.client.net.receive.read, readBefore);
    EXPECT_EQ(h.client.net.receive.Waiting(), 0u);

    h.Ticks(6);
    // The reconnect frame (28) goes out first, then the keep-alive (24) that fell due while the
    // link was down.
    EXPECT_EQ(SentTypes(h.socket), (std::vector<std::uint8_t>{28, 24}));
    h.Receive(ReconnectResult(1));
    EXPECT_EQ(h.client.protocol.lastDispatchedType, 29);
    EXPECT_TRUE(h.client.protocol.loginAccepted);
}

TEST(LinkThroughProxy, AProxyAttemptStartsFromEmptyRingsAndSendsTheReconnectFrameThroughTheRelay) {
    Harness h;
    h.socket.stateAfterConnect = SocketState::Connected;
    h.Start("alice$k3y$10.0.0.7$6000$练习室$5$127.0.0.1$1080$$$0$$$0$0$");
    h.Arrive(Bytes{5, 0});                                  // no authentication
    h.Arrive(Bytes{5, 0, 0, 1, 127, 0, 0, 1, 0x9C, 0x40});  // relaying
    GameFrame accepted = net::MakeFrame(MessageType::Login);
    // Byte 15 set to 1 is what makes the login accepted here, as the assertion on reconnectAllowed
    // shows.
    accepted[15] = 1;
    h.Receive(accepted);
    ASSERT_TRUE(h.client.protocol.reconnectAllowed);
    // One hundred bytes arrive so the write index is off zero before the loss.
    h.Arrive(Bytes(100, 7));
    ASSERT_NE(h.client.net.receive.write, 0u);

    app::OnSocketClosedByPeer(h.client);
    h.Ticks(2);
    // Cleared so that only the new attempt's greeting is compared.
    h.socket.sent.clear();
    h.timers.Advance(3000);
    EXPECT_EQ(h.socket.connectCount, 2);
    EXPECT_EQ(h.socket.host, "127.0.0.1");
    EXPECT_EQ(h.socket.port, 1080);
    // Unlike a direct attempt, a proxy attempt resets both ring indexes to zero.
    EXPECT_EQ(h.client.net.receive.read, 0u);
    EXPECT_EQ(h.client.net.receive.write, 0u);
    EXPECT_EQ(h.socket.sent, (Bytes{5, 2, 0, 2}));

    h.Arrive(Bytes{5, 0});
    h.socket.sent.clear();  // the connect request
    h.Arrive(Bytes{5, 0, 0, 1, 127, 0, 0, 1, 0x9C, 0x40});
    // Once the relay is up, the reconnect frame is the only frame sent.
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), 28);
}

TEST_F(Link, TheWatchdogGivesTheTableUpAfterFiveHundredSilentSecondsOfADeal) {
    h.Receive(DealStart());
    // The receive step runs every second tick without traffic: 4990 steps.
    h.Ticks(2 * 4990);
    // At 499 seconds the watchdog has not fired yet.
    EXPECT_EQ(h.socket.closeCount, 0);
    EXPECT_TRUE(h.client.app.mainLoopOn);
    EXPECT_TRUE(h.client.protocol.dealInProgress);

    // Twenty more ticks give ten more receive steps, bringing the silence to 500 seconds.
    h.Ticks(20);  // 500 s
    EXPECT_EQ(Line(h.client.tableWindow.Sysmsg[0]), "已经与服务器断开连接，请重新入座！");
    EXPECT_EQ(h.socket.state, SocketState::Closed);
    EXPECT_FALSE(h.client.app.mainLoopOn);
    EXPECT_FALSE(h.client.protocol.dealInProgress);
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
    EXPECT_TRUE(h.client.tableState.seats[0].name.empty());
    EXPECT_EQ(h.windows.PostsTo(kLobby).back(), (platform::WindowMessage{0x0112, 0xF120, 0}));
    EXPECT_FALSE(h.client.app.ended);
    // Nothing reconnects: the table was given up, not lost.
    h.timers.Advance(10000);
    EXPECT_EQ(h.socket.connectCount, 1);
}

TEST_F(Link, TwentyOneFailedAttemptsGiveUpWithTheOtherExitWindow) {
    h.Receive(DealStart());
    h.socket.stateAfterConnect = SocketState::Closed;  // every attempt is refused
    LoseServer();
    // Twenty-one retry periods make 21 attempts, and every one is refused.
    h.timers.Advance(21 * 3000);
    EXPECT_EQ(h.socket.connectCount, 1 + 21);
    EXPECT_FALSE(h.client.otherExitWindow.window.visible);
    EXPECT_TRUE(h.client.app.mainLoopOn);  // its login poll waits for each connection

    // The 22nd period gives up instead of connecting, so connectCount stays at 22.
    h.timers.Advance(3000);
    EXPECT_TRUE(h.client.otherExitWindow.window.visible);
    EXPECT_TRUE(h.client.otherExitWindow.window.topmost);
    EXPECT_EQ(h.client.otherExitWindow.Label1.caption, "网络已断开,请退出大厅重新登陆游戏");
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
    EXPECT_EQ(h.windows.PostsTo(kLobby).back(), (platform::WindowMessage{0x0112, 0xF120, 0}));
    EXPECT_FALSE(Retrying());
    EXPECT_FALSE(h.client.app.mainLoopOn);
    EXPECT_FALSE(h.client.protocol.dealInProgress);
    h.timers.Advance(60000);
    EXPECT_EQ(h.socket.connectCount, 22);
    EXPECT_FALSE(h.client.app.ended);
}

// A server that refuses every reconnect frame and hangs up, behind a proxy
// that relays every attempt. The refusal's box stays open a minute while other
// events run, as a modal box lets them.
class RefusingServer {
  public:
    explicit RefusingServer(Harness& h) : h_(h) {}

    // Answers whatever the client has sent since the last call.
    void Serve() {
        // While the client is not yet receiving into the ring, the proxy handshake is still
        // running. The state is read again after the first reply because that reply changes it.
        if (!h_.client.net.toReceiveRing) {
            const net::ProxyState state = h_.client.net.proxyState;
            h_.socket.sent.clear();
            if (state == net::ProxyState::GreetingSent)
                h_.Arrive(Bytes{5, 0});  // no authentication
            if (h_.client.net.proxyState == net::ProxyState::ConnectSent) {
                h_.socket.sent.clear();
                h_.Arrive(Bytes{5, 0, 0, 1, 127, 0, 0, 1, 0x9C, 0x40});  // relaying
            }
        }
        const auto sent = h_.socket.SentFrames();
        // Only a reconnect frame gets an answer: a refusal, followed by a hang-up.
        if (sent.empty() || !sent.back().Is(MessageType::Reconnect))
            return;
        h_.socket.sent.clear();
        h_.Arrive(ReconnectResult(0));
        app::OnSocketClosedByPeer(h_.client);
    }
    // Keeps the box open for a minute of events.
    void KeepBoxOpen() {
        // While the box is open, a minute passes in 50 ms steps and the server keeps serving. This
        // shows that no second box and no further attempt follow the refusal.
        h_.messageBoxes.whileOpen = [this] {
            for (int ms = 0; ms < 60000; ms += 50) {
                h_.timers.Advance(50);
                Serve();
            }
        };
    }

  private:
    Harness& h_;
};

TEST_F(Link, ARefusedReconnectionEndsTheCycleBeforeItsOneBoxOpens) {
    RefusingServer server(h);
    server.KeepBoxOpen();
    h.socket.stateAfterConnect = SocketState::Connected;
    LoseServer();
    // Steps in 50 ms increments until the box appears, for at most four seconds.
    for (int ms = 0; ms < 4000 && h.messageBoxes.shown.empty(); ms += 50) {
        h.timers.Advance(50);
        server.Serve();
    }
    ASSERT_EQ(h.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(h.messageBoxes.shown[0].first, "重连服务器失败，退出后请重新入座！");
    EXPECT_EQ(h.socket.connectCount, 2);  // the login and the one attempt
    // A refused reconnection ends the client, unlike giving up after 21 failed attempts.
    EXPECT_TRUE(h.client.app.ended);
    EXPECT_EQ(h.windows.PostsTo(kLobby).back(), (platform::WindowMessage{0x0112, 0xF120, 0}));
}

TEST(LinkThroughProxy, ARefusedReconnectionEndsTheCycleBeforeItsOneBoxOpens) {
    Harness h;
    h.socket.stateAfterConnect = SocketState::Connected;
    h.Start("alice$k3y$10.0.0.7$6000$练习室$5$127.0.0.1$1080$$$0$$$0$0$");
    RefusingServer server(h);
    server.Serve();  // the handshake of the first connection
    GameFrame accepted = net::MakeFrame(MessageType::Login);
    accepted[15] = 1;
    h.Receive(accepted);
    ASSERT_TRUE(h.client.protocol.reconnectAllowed);

    server.KeepBoxOpen();
    // The loss comes after an accepted login, so a reconnection cycle starts through the proxy.
    app::OnSocketClosedByPeer(h.client);
    for (int ms = 0; ms < 4000 && h.messageBoxes.shown.empty(); ms += 50) {
        h.timers.Advance(50);
        server.Serve();
    }
    ASSERT_EQ(h.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(h.socket.connectCount, 2);
    EXPECT_TRUE(h.client.app.ended);
}

TEST_F(Link, LeavingTheTableEndsARunningCycle) {
    h.socket.stateAfterConnect = SocketState::Closed;
    LoseServer();
    h.timers.Advance(3000);
    ASSERT_EQ(h.socket.connectCount, 2);
    // Leaving the table during the cycle stops its retries, so thirty seconds later there is still
    // no new connect.
    session::LeaveTable(h.client);
    h.timers.Advance(30000);
    EXPECT_EQ(h.socket.connectCount, 2);
    EXPECT_FALSE(Retrying());
}

TEST_F(Link, ALaterLossAfterAReconnectionStartsAFreshCycle) {
    h.socket.stateAfterConnect = SocketState::Connected;
    LoseServer();
    h.timers.Advance(3000 + 200);  // one attempt, and the reconnect frame
    h.timers.Advance(3000);        // connected: the cycle ends
    h.Receive(ReconnectResult(1));
    ASSERT_FALSE(Retrying());

    LoseServer();
    EXPECT_TRUE(Retrying());
    // The new cycle starts counting attempts again from zero.
    EXPECT_EQ(h.client.reconnect.attempts, 0);
    h.timers.Advance(3000);
    // The third connect comes one period after the second loss.
    EXPECT_EQ(h.socket.connectCount, 3);
}

TEST_F(Link, ResettingTheTableEmptiesItAndStopsTheConnectionWorkButKeepsTheRightToReconnect) {
    ui::TableWindow& t = h.client.tableWindow;
    t.Nid[1].caption = "西风";
    t.OK[2].visible = t.btnJiaofen[0].visible = t.Speak[3].visible = true;
    t.Imgwealth.visible = t.lbwealth.visible = true;
    h.client.players.records[1].nickname = "西风";
    h.client.players.seatedCount = 4;
    h.client.records.DealNumber = 3;
    h.client.scoreWindow.window.visible = h.client.heroWindow.window.visible = true;
    h.client.otherExitWindow.window.visible = h.client.frmExit.visible = true;
    h.client.protocol.dealInProgress = true;

    // The reset closes the socket, stops the main loop, keep-alive and link check, and clears the
    // seats, captions, visible controls and windows set above.
    shell::ResetTable(h.client);
    EXPECT_EQ(h.socket.state, SocketState::Closed);
    EXPECT_FALSE(h.client.app.mainLoopOn);
    EXPECT_FALSE(h.timers.IsRunning(TimerId::KeepAlive));
    EXPECT_FALSE(h.client.net.linkCheck);
    EXPECT_FALSE(h.client.protocol.dealInProgress);
    EXPECT_TRUE(t.Nid[1].caption.empty());
    EXPECT_TRUE(h.client.players.records[1].nickname.empty());
    EXPECT_TRUE(h.client.tableState.seats[0].name.empty());
    EXPECT_EQ(h.client.tableState.seats[0].seatBit, 0);
    EXPECT_FALSE(t.OK[2].visible || t.btnJiaofen[0].visible || t.Speak[3].visible);
    EXPECT_FALSE(t.Imgwealth.visible || t.lbwealth.visible);
    EXPECT_EQ(h.client.players.seatedCount, 0);
    EXPECT_EQ(h.client.records.DealNumber, 0);
    EXPECT_FALSE(h.client.scoreWindow.window.visible || h.client.heroWindow.window.visible);
    EXPECT_FALSE(h.client.otherExitWindow.window.visible || h.client.frmExit.visible);
    EXPECT_TRUE(t.Sysmsg[0].rows.empty() && t.Sysmsg[1].rows.empty());
    EXPECT_TRUE(t.window.minimized);
    EXPECT_TRUE(h.client.buttons.startNotPressed);
    // The reset keeps reconnectAllowed set, so a later loss can still start a reconnection.
    EXPECT_TRUE(h.client.protocol.reconnectAllowed);
}

}  // namespace
}  // namespace vantry::test

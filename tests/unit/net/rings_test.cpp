// The frame rings as the main loop drives them: one frame out and at most one
// frame in per 50 ms tick.

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "fakes.h"
#include "net/send_frame.h"

namespace vantry::test {
namespace {

using net::GameFrame;
using net::MakeFrame;
using net::MessageType;

// Byte 100 carries a mark so that frames of one type can be told apart once they are sent or
// dispatched.
GameFrame Numbered(MessageType type, std::uint8_t mark) {
    GameFrame f = MakeFrame(type);
    f[100] = mark;
    return f;
}

// A client that has started, connected and sent its login frame.
class Rings : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Start(DirectArgument());
        h.socket.state = platform::SocketState::Connected;
        h.Ticks(4);  // the login poll sends the login frame on the fourth tick
        // Clearing sent leaves only the frames each test queues itself.
        h.socket.sent.clear();
    }
    std::uint64_t Dispatched() const { return h.client.protocol.framesDispatched; }
    void Queue(GameFrame f) { net::SendFrame(h.client.net, f); }
    // LeaveTable intent makes sending the frame also minimise the table window and post to the
    // lobby, as the leave tests below check.
    void QueueLeave(GameFrame f) { net::SendFrame(h.client.net, f, net::FrameIntent::LeaveTable); }

    Harness h;
};

// Dispatch waits one tick after an arrival and then takes one frame per tick. Ticks 1, 2 and 3
// give 0, 1 and 2 dispatched, and later ticks find nothing more.
TEST_F(Rings, TwoFramesInOneArrivalAreDispatchedOnConsecutiveTicksStartingAtTheSecond) {
    std::vector<std::uint8_t> two;
    for (std::uint8_t mark : {1, 2}) {
        const GameFrame f = Numbered(MessageType::PlayerReady, mark);
        two.insert(two.end(), f.bytes.begin(), f.bytes.end());
    }
    h.Arrive(two);
    h.Ticks(1);
    EXPECT_EQ(Dispatched(), 0u);
    h.Ticks(1);
    EXPECT_EQ(Dispatched(), 1u);
    h.Ticks(1);
    EXPECT_EQ(Dispatched(), 2u);
    h.Ticks(5);
    EXPECT_EQ(Dispatched(), 2u);
}

TEST_F(Rings, AFrameSplitOverTwoArrivalsIsDispatchedOnlyWhenWhole) {
    const GameFrame f = MakeFrame(MessageType::PlayerReady);
    // The first 100 bytes are less than a whole frame, so ten ticks dispatch nothing. After the
    // rest arrives, two ticks are needed because the arrival itself delays dispatch by one.
    h.Arrive(std::span(f.bytes).first(100));
    h.Ticks(10);
    EXPECT_EQ(Dispatched(), 0u);
    h.Arrive(std::span(f.bytes).subspan(100));
    h.Ticks(2);
    EXPECT_EQ(Dispatched(), 1u);
}

// The second arrival on tick 1 restarts the wait, so tick 2 dispatches nothing and the first frame
// goes out on tick 3.
TEST_F(Rings, EveryArrivalPostponesTheNextDispatch) {
    h.Arrive(MakeFrame(MessageType::PlayerReady));
    h.Ticks(1);
    h.Arrive(MakeFrame(MessageType::PlayerReady));
    h.Ticks(1);
    EXPECT_EQ(Dispatched(), 0u);
    h.Ticks(1);
    EXPECT_EQ(Dispatched(), 1u);
}

// While holdPlayerLeave is set, the PlayerLeave frame at the head is not dispatched and the frame
// behind it waits too. After release they go one per tick, the leave frame first.
TEST_F(Rings, AHeldPlayerLeaveFrameBlocksLaterFramesUntilReleased) {
    h.client.net.holdPlayerLeave = true;
    h.Arrive(MakeFrame(MessageType::PlayerLeave));
    h.Arrive(MakeFrame(MessageType::PlayerReady));
    h.Ticks(20);
    EXPECT_EQ(Dispatched(), 0u);
    h.client.net.holdPlayerLeave = false;
    h.Ticks(1);
    EXPECT_EQ(Dispatched(), 1u);
    EXPECT_EQ(h.client.protocol.lastDispatchedType, 21);
    h.Ticks(1);
    EXPECT_EQ(Dispatched(), 2u);
}

TEST_F(Rings, DispatchRecordsTheLinkTokenExceptFromReconnectionResults) {
    GameFrame f = MakeFrame(MessageType::PlayerReady);
    f[260] = 0x12;
    f[261] = 0x34;
    GameFrame reconnect = MakeFrame(MessageType::ReconnectResult);
    reconnect[15] = 1;  // accepted
    reconnect[260] = 0x99;
    h.Arrive(f);
    h.Arrive(reconnect);
    // Three ticks give one tick of delay after the last arrival, then one frame on each of the
    // next two.
    h.Ticks(3);
    ASSERT_EQ(Dispatched(), 2u);
    EXPECT_EQ(h.client.net.linkToken, 0x3412);  // bytes 260-261: 0x12 0x34

    // The next frame sent carries 0x12 0x34 in bytes 260 and 261, the token from the ordinary
    // frame. The 0x99 from the reconnection result is not used.
    GameFrame chat = MakeFrame(MessageType::Chat);
    chat.PutU32Be(net::offset::kChatLength, 272);
    Queue(chat);
    h.Ticks(1);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][260], 0x12);
    EXPECT_EQ(sent[0][261], 0x34);
}

TEST_F(Rings, ThreeFramesQueuedInOneTickLeaveOnThreeConsecutiveTicks) {
    for (std::uint8_t mark : {1, 2, 3})
        Queue(Numbered(MessageType::KeepAlive, mark));
    // One frame leaves per tick in queue order, checked by the mark in byte 100. Three further
    // ticks send nothing and leave no transmit pending.
    for (std::size_t tick = 1; tick <= 3; ++tick) {
        h.Ticks(1);
        const auto sent = h.socket.SentFrames();
        ASSERT_EQ(sent.size(), tick);
        EXPECT_EQ(sent.back()[100], tick);
    }
    h.Ticks(3);
    EXPECT_EQ(h.socket.SentFrames().size(), 3u);
    EXPECT_FALSE(h.client.net.transmit.pending);
}

TEST_F(Rings, QueuedFramesWaitWhileTheSocketIsNotConnected) {
    // While the socket is Closed the frame stays queued. It goes out on the first tick after the
    // state becomes Connected again.
    h.socket.state = platform::SocketState::Closed;
    Queue(MakeFrame(MessageType::KeepAlive));
    h.Ticks(5);
    EXPECT_TRUE(h.socket.sent.empty());
    h.socket.state = platform::SocketState::Connected;
    h.Ticks(1);
    EXPECT_EQ(h.socket.SentFrames().size(), 1u);
}

TEST_F(Rings, TypeFortyFiveFramesOfTheHeldKindsAreCapturedWhileTheirFlagIsSet) {
    // The big-endian 16-bit value at offset 8, divided by 8, gives the kind that the held slots
    // are matched against.
    auto plugin = [](std::uint16_t kindTimesEight, std::uint8_t mark) {
        GameFrame f = Numbered(MessageType::PluginData45, mark);
        f.PutU16Be(8, kindTimesEight);
        return f;
    };
    h.client.net.held[0].hold = true;
    h.client.net.held[1].hold = true;
    Queue(plugin(0x0408, 1));       // 1032 / 8 = 129: first held kind
    Queue(plugin(386 * 8 + 7, 2));  // 3095 / 8 = 386: second held kind
    Queue(plugin(0x0408, 3));       // flag cleared by the capture: sent
    Queue(plugin(0x0410, 4));       // 1040 / 8 = 130: never held
    // Four ticks drain four queued frames. Two are captured into the held slots, which clears
    // their hold flags, so only marks 3 and 4 reach the socket.
    h.Ticks(4);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][100], 3);
    EXPECT_EQ(sent[1][100], 4);
    EXPECT_EQ(h.client.net.held[0].frame[100], 1);
    EXPECT_EQ(h.client.net.held[1].frame[100], 2);
    EXPECT_FALSE(h.client.net.held[0].hold);
    EXPECT_FALSE(h.client.net.held[1].hold);
}

TEST_F(Rings, ALeaveFrameGivesTheSeatBackToTheLobby) {
    GameFrame leave = MakeFrame(MessageType::TableStatus);
    QueueLeave(leave);
    h.Ticks(1);
    EXPECT_EQ(h.socket.SentFrames().size(), 1u);
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
    // The last post to the lobby is this 0x112 message, and the client keeps running.
    const auto posts = h.windows.PostsTo(kLobby);
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back(), (platform::WindowMessage{0x112, 0xF120, 0}));
    EXPECT_FALSE(h.client.app.ended);
}

TEST_F(Rings, ALeaveFrameWithoutALobbyEndsTheClient) {
    // With no fake windows there is no lobby to post to, so the leave frame ends the client and
    // quits the process once.
    h.windows.windows.clear();
    QueueLeave(MakeFrame(MessageType::TableStatus));
    h.Ticks(1);
    EXPECT_TRUE(h.client.app.ended);
    EXPECT_EQ(h.process.quitCount, 1);
}

TEST_F(Rings, AFullReceiveRingRestoresTheLobbyAndEndsTheClient) {
    // The ring holds 128 frames; the byte that makes the write index catch up
    // with the read index ends the client.
    std::vector<std::uint8_t> bytes(net::kRingSize - 1, 0);
    h.Arrive(bytes);
    EXPECT_FALSE(h.client.app.ended);
    const std::uint8_t one = 0;
    // This single byte fills the ring, which ends the client after posting the same message to the
    // lobby as a leave frame does.
    h.Arrive(std::span(&one, 1));
    EXPECT_TRUE(h.client.app.ended);
    EXPECT_EQ(h.windows.PostsTo(kLobby).back(), (platform::WindowMessage{0x112, 0xF120, 0}));
}

// --- SendFrame and chat-type frames -------------------------------------------

TEST_F(Rings, PluginDataFramesOfTheChatTypeAreQueuedUnchanged) {
    GameFrame f = MakeFrame(MessageType::Chat);
    f.PutU32Be(net::offset::kChatLength, 272);
    // Bytes 16 to 235 are set to their own index, so any change made on the way to the socket
    // would show in the comparison.
    for (std::size_t i = 16; i < 236; ++i)
        f[i] = static_cast<std::uint8_t>(i);
    Queue(f);
    h.Ticks(1);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], f);
}

// --- the chat-button flash ---------------------------------------------------

TEST_F(Rings, TheChatButtonFlashesEightTimesAndEndsOnItsNormalPicture) {
    // bottomBar[2] and bottomBar[3] are the chat button's two pictures. The expected sequence
    // alternates between them, starting on hover.
    const int normal = h.client.pictures.bottomBar[2];
    const int hover = h.client.pictures.bottomBar[3];
    h.client.chatFlash.Start();
    std::vector<int> seen;
    // Ten steps of 8 ticks cover the eight changes plus two more. The extra two show that the
    // picture stays normal and the flash is off once the count runs out.
    for (int step = 0; step < 10; ++step) {
        h.Ticks(8);  // one picture change every 8 ticks (400 ms)
        seen.push_back(h.client.tableWindow.AnNiu[ui::AnNiuChat].picture.resourceId);
    }
    // Count 8 (even): hover; 7: normal; ... 1: normal; 0: normal and done.
    const std::vector<int> expected = {hover,  normal, hover,  normal, hover,
                                       normal, hover,  normal, normal, normal};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(h.client.chatFlash.on);
}

}  // namespace
}  // namespace vantry::test

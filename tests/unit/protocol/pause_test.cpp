// The two flows that keep the boards on screen for two seconds before they go
// on (the table closed, leaving for lack of coins): meanwhile the client does
// nothing else, and afterwards the flow and the waiting frames carry on.

#include <gtest/gtest.h>

#include <functional>

#include "fakes.h"

namespace vantry::test {
namespace {

using net::GameFrame;
using net::MessageType;

GameFrame TableClosed() {
    GameFrame f = net::MakeFrame(MessageType::TableClosed);
    const std::string text = "\xCC\xA8\xD7\xD3";  // 台子 in GBK
    for (std::size_t i = 0; i < text.size(); ++i)
        f[16 + i] = static_cast<std::uint8_t>(text[i]);
    return f;
}

GameFrame LocalPlayerOutOfCoins() {
    GameFrame f = net::MakeFrame(MessageType::TableStatus);
    f[6] = 1;  // the local seat
    f[15] = 3;
    return f;
}

GameFrame OthersReady() {
    GameFrame f = net::MakeFrame(MessageType::PlayerReady);
    f[15] = 1;
    return f;
}

struct Flow {
    const char* name;
    GameFrame frame;
    std::function<bool(const Harness&)> wentOn;  // the rest of the flow has run
    bool keepsTheConnection;                     // frames that arrived meanwhile follow
};

std::vector<Flow> Flows() {
    return {
        {"table closed", TableClosed(),
         [](const Harness& h) { return h.client.otherExitWindow.Label1.caption == "台子"; }, true},
        {"out of coins", LocalPlayerOutOfCoins(),
         [](const Harness& h) { return !h.client.protocol.reconnectAllowed; }, false},
    };
}

// Everything a player, the lobby or a timer might do meanwhile.
void Interfere(Harness& h) {
    app::OnMouse(h.client, {"MainForm", "AnNiu", ui::AnNiuStart}, {ui::MouseAction::Click});
    app::OnKey(h.client, {"MainForm", "Pic1", 0}, {112});  // F1, the boss key
    app::OnTimer(h.client, platform::TimerId::KeepAlive);
    app::OnWindowMessage(h.client, {0x465, 0, 0});  // the lobby asks how the table stands
}

TEST(Pause, NothingElseHappensForTwoSecondsThenTheFlowGoesOn) {
    for (const Flow& flow : Flows()) {
        Harness h;
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 1;
        h.client.buttons.startDisabled = false;  // a click on start would queue a ready frame
        h.client.tableWindow.window.minimized = false;  // the table is full and shown

        h.Receive(flow.frame);  // dispatched by the second tick
        ASSERT_EQ(h.client.protocol.lastDispatchedType, flow.frame.Type()) << flow.name;
        ASSERT_TRUE(h.client.heroWindow.window.visible) << flow.name;
        const std::uint64_t dispatched = h.client.protocol.framesDispatched;
        const std::size_t posted = h.windows.PostsTo(kLobby).size();
        h.Arrive(OthersReady());
        for (int tick = 0; tick < 39; ++tick) {  // 39 x 50 ms: 1.95 s of the two
            Interfere(h);
            h.Ticks(1);
        }
        EXPECT_FALSE(flow.wentOn(h)) << flow.name;
        EXPECT_EQ(h.client.net.transmit.Queued(), 0u) << flow.name;
        EXPECT_TRUE(h.socket.SentFrames().empty()) << flow.name;
        EXPECT_FALSE(h.client.tableState.BossKeyMark) << flow.name;
        EXPECT_FALSE(h.client.tableWindow.window.minimized) << flow.name;
        EXPECT_FALSE(h.client.tableWindow.OK[0].visible) << flow.name;
        EXPECT_EQ(h.client.protocol.framesDispatched, dispatched) << flow.name;
        EXPECT_EQ(h.windows.PostsTo(kLobby).size(), posted) << flow.name;

        h.Ticks(1);  // 2 s
        EXPECT_TRUE(flow.wentOn(h)) << flow.name;
        // The lobby's questions are answered afterwards, every one in turn.
        EXPECT_TRUE(h.client.app.heldLobbyMessages.empty()) << flow.name;
        EXPECT_GE(h.windows.PostsTo(kLobby).size(), posted + 39) << flow.name;
        h.Ticks(3);
        EXPECT_EQ(h.client.protocol.framesDispatched,
                  dispatched + (flow.keepsTheConnection ? 1 : 0))
            << flow.name;
    }
}

}  // namespace
}  // namespace vantry::test

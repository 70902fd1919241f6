// The action buttons: play, hint and pass during a turn, and start or
// continue between deals.

#include <gtest/gtest.h>

#include "app/events.h"
#include "dealt_hand.h"
#include "wire/messages.h"

namespace vantry::test {
namespace {

using ActionButtons = DealtHand;

ui::MouseEvent Click() {
    ui::MouseEvent e;
    e.action = ui::MouseAction::Click;
    return e;
}

TEST_F(ActionButtons, ThePassButtonSendsOnePassAndHidesThePlayButtons) {
    h.Receive(Play(8, 1, 2, {4}));
    app::OnMouse(h.client, {"MainForm", "Operation", ui::OperationPass}, Click());
    app::OnMouse(h.client, {"MainForm", "Operation", ui::OperationPlay},
                 Click());  // after a pass: nothing
    h.Ticks(10 * 20);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::LocalPlay> pass = wire::ReadLocalPlay(sent[0]);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->subCode, wire::local_play::kPass);
    EXPECT_FALSE(h.client.tableWindow.Operation[ui::OperationPlay].visible);
    EXPECT_FALSE(h.client.tableWindow.Number.visible);
}

// The hint itself never sends: the table sends its one pass frame.
TEST_F(ActionButtons, AHintWithNothingAboveTheTablePassesOnceWithTheOwnSeat) {
    h.Receive(Play(8, 1, 2, {17}));  // a big joker: nothing in the hand beats it
    app::OnMouse(h.client, {"MainForm", "Operation", ui::OperationHint}, Click());
    h.Ticks(2);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(wire::ReadLocalPlay(sent[0]), (wire::LocalPlay{1, wire::local_play::kPass, 0, {}}));
    EXPECT_FALSE(h.client.tableWindow.Operation[ui::OperationPlay].visible);
}

TEST_F(ActionButtons, ThePlayButtonPlaysTheRaisedCards) {
    h.Receive(Play(8, 1, 2, {4}));
    Raise(9);
    app::OnMouse(h.client, {"MainForm", "Operation", ui::OperationPlay}, Click());
    h.Ticks(1);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::LocalPlay> play = wire::ReadLocalPlay(sent[0]);
    ASSERT_TRUE(play);
    ASSERT_FALSE(play->ids.empty());
    EXPECT_EQ(play->ids[0], 14);  // the nine's id
}

TEST_F(ActionButtons, TheStartButtonSaysReadyOnceBetweenDeals) {
    h.client.protocol.dealInProgress = false;
    h.client.buttons.startDisabled = false;  // as the settlement leaves it
    for (int i = 0; i < 2; ++i)
        app::OnMouse(h.client, {"MainForm", "AnNiu", ui::AnNiuStart}, Click());
    h.Ticks(3);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::TableRequest> ready = wire::ReadTableRequest(sent[0]);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(ready->ready);
    EXPECT_TRUE(h.client.tableWindow.OK[0].visible);
    EXPECT_TRUE(h.client.buttons.startDisabled);
}

}  // namespace
}  // namespace vantry::test

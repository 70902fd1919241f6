// The action buttons: play, hint and pass during a turn, and start or
// continue between deals.

#include <gtest/gtest.h>

#include "app/events.h"
#include "fakes.h"
#include "frames.h"
#include "rules/cards.h"
#include "table/hand.h"
#include "wire/messages.h"

namespace vantry::test {
namespace {

using net::GameFrame;

// A play of diamonds of the given ranks (ids from 90), or a pass.
GameFrame Play(std::uint8_t by, std::uint8_t next, std::uint8_t subCode,
               std::initializer_list<int> ranks = {}, std::uint8_t seconds = 3) {
    wire::PlayBroadcast play{by, next,   subCode, static_cast<std::uint8_t>(ranks.size()),
                             {}, seconds};
    for (int rank : ranks)
        play.cards.push_back({1, static_cast<std::uint8_t>(rank),
                              static_cast<std::uint8_t>(90 + play.cards.size())});
    return wire::BuildPlayBroadcast(play);
}

class ActionButtons : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 1;
        h.Receive(DealOf(1, Hearts({{5, 11}, {6, 12}, {6, 13}, {9, 14}, {12, 15}, {13, 16}})));
        h.socket.sent.clear();
    }
    // Ticks until the frames sent reach `count` or 20 seconds pass.
    std::vector<GameFrame> SentAfter(int seconds) {
        h.Ticks(seconds * 20 + 1);
        return h.socket.SentFrames();
    }
    void Raise(int rank) {
        const rules::SeatDisplay& hand = h.client.tableState.seats[0];
        for (int s = 0; s < hand.count; ++s)
            if (rules::RankValue(hand.slots[static_cast<std::size_t>(s)].card) == rank &&
                !table::IsRaised(h.client, hand.slots[static_cast<std::size_t>(s)].image))
                return table::ToggleCard(h.client, hand.slots[static_cast<std::size_t>(s)].image);
    }
    Harness h;
};

ui::MouseEvent Click() {
    ui::MouseEvent e;
    e.action = ui::MouseAction::Click;
    return e;
}

TEST_F(ActionButtons, ThePassButtonSendsOnePassAndHidesThePlayButtons) {
    h.Receive(Play(8, 1, 2, {4}));
    app::OnMouse(h.client, {"MainForm", "Operation", 2}, Click());
    app::OnMouse(h.client, {"MainForm", "Operation", 0}, Click());  // after a pass: nothing
    h.Ticks(10 * 20);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::LocalPlay> pass = wire::ReadLocalPlay(sent[0]);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->subCode, wire::local_play::kPass);
    EXPECT_FALSE(h.client.table.Operation[0].visible);
    EXPECT_FALSE(h.client.table.Number.visible);
}

// The hint itself never sends: the table sends its one pass frame.
TEST_F(ActionButtons, AHintWithNothingAboveTheTablePassesOnceWithTheOwnSeat) {
    h.Receive(Play(8, 1, 2, {17}));  // a big joker: nothing in the hand beats it
    app::OnMouse(h.client, {"MainForm", "Operation", ui::OperationHint}, Click());
    h.Ticks(2);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(wire::ReadLocalPlay(sent[0]), (wire::LocalPlay{1, wire::local_play::kPass, 0, {}}));
    EXPECT_FALSE(h.client.table.Operation[ui::OperationPlay].visible);
}

TEST_F(ActionButtons, ThePlayButtonPlaysTheRaisedCards) {
    h.Receive(Play(8, 1, 2, {4}));
    Raise(9);
    app::OnMouse(h.client, {"MainForm", "Operation", 0}, Click());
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
        app::OnMouse(h.client, {"MainForm", "AnNiu", 2}, Click());
    h.Ticks(3);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::TableRequest> ready = wire::ReadTableRequest(sent[0]);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(ready->ready);
    EXPECT_TRUE(h.client.table.OK[0].visible);
    EXPECT_TRUE(h.client.buttons.startDisabled);
}

}  // namespace
}  // namespace vantry::test

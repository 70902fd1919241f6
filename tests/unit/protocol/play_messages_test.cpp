// Play broadcasts, the play countdown and the play submission.

#include <gtest/gtest.h>

#include "app/events.h"
#include "dealt_hand.h"
#include "table/play_submission.h"
#include "wire/messages.h"

namespace vantry::test {
namespace {

using net::GameFrame;
using Plays = DealtHand;

// The fixture deals the hand and the message opens a turn with a card to beat; the pass button
// shows and the countdown caption reads "3" at once, then SentAfter must yield exactly one frame,
// which reads back as a pass from seat 1, and the countdown hides.
TEST_F(Plays, AnOrdinaryTurnLeftToRunOutSendsOnePass) {
    h.Receive(Play(8, 1, 2, {4}));
    EXPECT_TRUE(h.client.tableWindow.Operation[ui::OperationPass].visible);
    EXPECT_EQ(h.client.tableWindow.Number.caption, "3");
    const auto sent = SentAfter(5);
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::LocalPlay> pass = wire::ReadLocalPlay(sent[0]);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->subCode, wire::local_play::kPass);
    EXPECT_EQ(pass->seat, 1);
    EXPECT_FALSE(h.client.tableWindow.Number.visible);
}

// With nothing to beat, MustLead is set and no pass button is offered, so the timed-out turn must
// send a play rather than a pass.
TEST_F(Plays, LeadingAtTimeOutPlaysTheLowestCard) {
    h.Receive(Play(8, 1, 1));
    EXPECT_TRUE(h.client.tableState.MustLead);
    EXPECT_FALSE(h.client.tableWindow.Operation[ui::OperationPass].visible);
    const auto sent = SentAfter(5);
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::LocalPlay> play = wire::ReadLocalPlay(sent[0]);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->subCode, wire::local_play::kPlay);
    ASSERT_EQ(play->ids.size(), 1u);
    EXPECT_EQ(play->ids[0], 11);  // the five, last in the sorted hand
    // The hand holds six cards when nothing is sent, as the illegal-selection test shows, so one
    // card played leaves 6 - 1 = 5.
    EXPECT_EQ(h.client.tableState.seats[0].count, 5);
}

TEST_F(Plays, APairOfSixesBeatsAPairOfFivesOnce) {
    h.Receive(Play(8, 1, 2, {5, 5}));
    Raise(6);
    Raise(6);
    // A right click on the table plays the raised cards; a second one in the
    // same turn sends nothing.
    const ui::MouseEvent rightDown{ui::MouseAction::Down, ui::kRightButton};
    app::OnMouse(h.client, {"MainForm", "Pic1"}, rightDown);
    app::OnMouse(h.client, {"MainForm", "Pic1"}, rightDown);
    // The two ticks let the queued frame reach the fake socket before SentFrames is read.
    h.Ticks(2);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::LocalPlay> play = wire::ReadLocalPlay(sent[0]);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->ids.size(), 2u);
    // The size field counts the cards named, so it matches the two ids; the hand drops from 6 to
    // 4.
    EXPECT_EQ(play->size, 2);
    EXPECT_EQ(h.client.tableState.seats[0].count, 4);
}

TEST_F(Plays, AnIllegalSelectionShowsTheNoticeAndSendsNothing) {
    h.Receive(Play(8, 1, 2, {5, 5}));
    Raise(12);
    Raise(13);
    // The selection goes straight to table::SubmitPlay without a click; the ChuPai notice shows,
    // no frame leaves, and all six cards stay in the hand.
    table::SubmitPlay(h.client);
    h.Ticks(2);
    EXPECT_TRUE(h.client.ChuPai.visible);
    EXPECT_TRUE(h.socket.SentFrames().empty());
    EXPECT_EQ(h.client.tableState.seats[0].count, 6);
}

TEST_F(Plays, ASecondPlayMessagePassShowsThePassBubble) {
    // The first message opens a round, so the second is read as a seat's answer within it; the
    // bubble uses the first pass picture.
    h.Receive(Play(8, 2, 1, {7}));
    h.Receive(Play(2, 4, 2));  // the left seat passes
    EXPECT_TRUE(h.client.tableWindow.Speak[1].visible);
    EXPECT_EQ(h.client.tableWindow.Speak[1].picture.resourceId, h.client.pictures.passBubble[0]);
}

TEST_F(Plays, APlayNamingMoreThanSixCardsIsDroppedWhole) {
    GameFrame seven = Play(2, 4, 2, {3, 4, 5, 6, 7, 8});
    seven[17] = 7;  // more cards than a hand holds
    h.Receive(seven);
    // None of the frame is applied: the play count stays 0, no card image of that seat shows, and
    // its count stays at six.
    EXPECT_EQ(h.client.tableState.PlayMessageCount, 0);
    for (const ui::Control& card : h.client.tableWindow.cardImage1)
        EXPECT_FALSE(card.visible);
    EXPECT_EQ(h.client.tableState.seats[1].count, 6);
}

}  // namespace
}  // namespace vantry::test

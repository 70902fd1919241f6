// Playing the hand from the keyboard: the focus mark, raising cards, and the
// keys that stand for the play, hint and pass buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/events.h"
#include "fakes.h"
#include "frames.h"
#include "table/hand.h"
#include "table/keyboard_play.h"
#include "wire/messages.h"

namespace vantry::test {
namespace {

using net::GameFrame;

constexpr std::uint8_t kOwn = 1;
constexpr int kAlt = 18;
constexpr int kKeyC = 67;

GameFrame Play(std::uint8_t by, std::uint8_t next, std::uint8_t subCode,
               std::vector<wire::Card> cards = {}) {
    return wire::BuildPlayBroadcast(
        {by, next, subCode, static_cast<std::uint8_t>(cards.size()), cards, 10});
}

// A client with a dealt hand whose turn it is (a trick to follow: a 4).
struct Table {
    Table() {
        h.LogIn();
        h.client.tableState.seats[0].seatBit = kOwn;
        h.Receive(DealOf(kOwn, Hearts({{5, 11}, {6, 12}, {6, 13}, {9, 14}, {12, 15}, {13, 16}})));
        h.Receive(Play(8, kOwn, 2, Hearts({{4, 90}})));
        h.socket.sent.clear();
    }
    void Key(int code, int shift = 0, const char* focus = "Pic1") {
        app::OnKey(h.client, {"MainForm", focus, 0}, {code, shift});
        h.Ticks(2);  // what it queued goes out
    }
    void Click(int operation) {
        app::OnMouse(h.client, {"MainForm", "Operation", operation}, {ui::MouseAction::Click});
        h.Ticks(2);
    }
    // The hand's card images, left to right.
    std::vector<int> Hand() const {
        std::vector<int> images;
        const auto& cards = h.client.tableWindow.cardImage0;
        const rules::SeatDisplay& seat = h.client.tableState.seats[0];
        for (int s = 0; s < seat.count; ++s)
            images.push_back(seat.slots[static_cast<std::size_t>(s)].image);
        std::sort(images.begin(), images.end(),
                  [&](int a, int b) { return cards[a].left < cards[b].left; });
        return images;
    }
    const ui::Control& Card(int image) const {
        return h.client.tableWindow.cardImage0[static_cast<std::size_t>(image)];
    }
    // The image the focus bar stands under, -1 when hidden.
    int FocusUnder() const {
        const ui::Control& bar = h.client.tableWindow.marks.handFocus;
        if (!bar.visible)
            return -1;
        for (int image : Hand())
            if (Card(image).left == bar.left && bar.top > Card(image).top + Card(image).height)
                return image;
        return -2;
    }
    std::vector<int> Raised() const {
        std::vector<int> raised;
        for (int image : Hand())
            if (table::IsRaised(h.client, image))
                raised.push_back(image);
        return raised;
    }
    Harness h;
};

TEST(KeyboardPlay, LeftAndRightMoveTheFocusAlongTheHand) {
    Table t;
    const std::vector<int> hand = t.Hand();
    EXPECT_EQ(t.FocusUnder(), -1) << "no mark before the first key";
    t.Key(table::kKeyRight);
    EXPECT_EQ(t.FocusUnder(), hand.front());
    t.Key(table::kKeyRight);
    EXPECT_EQ(t.FocusUnder(), hand[1]);
    t.Key(table::kKeyLeft);
    t.Key(table::kKeyLeft);
    EXPECT_EQ(t.FocusUnder(), hand.front()) << "the focus stops at the ends";
    for (int i = 0; i < 8; ++i)
        t.Key(table::kKeyRight);
    EXPECT_EQ(t.FocusUnder(), hand.back());
    // The bar spans what the next card leaves in sight; the last card is whole.
    EXPECT_EQ(t.h.client.tableWindow.marks.handFocus.width, t.Card(hand.back()).width);
}

TEST(KeyboardPlay, SpaceRaisesAndLowersTheFocusedCard) {
    Table t;
    const std::vector<int> hand = t.Hand();
    t.Key(table::kKeyRight);
    t.Key(table::kKeyRight);
    t.Key(table::kKeySpace);
    EXPECT_EQ(t.Raised(), std::vector<int>{hand[1]});
    EXPECT_EQ(t.FocusUnder(), hand[1]) << "the mark stays with its card";
    t.Key(table::kKeySpace);
    EXPECT_TRUE(t.Raised().empty());
}

// What a key does is what the click it stands for does, frame for frame.
TEST(KeyboardPlay, KeysSendWhatTheirButtonsSend) {
    struct Case {
        const char* name;
        int key;
        int button;
    };
    for (const Case& c : {Case{"hint then play", table::kKeyHint, ui::OperationHint},
                          Case{"pass", table::kKeyPass, ui::OperationPass}}) {
        SCOPED_TRACE(c.name);
        Table byKeys;
        Table byClicks;
        byKeys.Key(c.key);
        byClicks.Click(c.button);
        EXPECT_EQ(byKeys.Raised(), byClicks.Raised());
        byKeys.Key(table::kKeyEnter);
        byClicks.Click(ui::OperationPlay);
        EXPECT_EQ(byKeys.h.socket.sent, byClicks.h.socket.sent);
        EXPECT_FALSE(byKeys.h.socket.sent.empty());
        EXPECT_EQ(byKeys.h.client.tableWindow.Operation[ui::OperationPlay].visible,
                  byClicks.h.client.tableWindow.Operation[ui::OperationPlay].visible);
    }
}

TEST(KeyboardPlay, EnterPlaysTheRaisedCardsOnce) {
    Table t;
    t.Key(table::kKeyRight);
    t.Key(table::kKeySpace);  // the largest card, a king, beats the 4
    t.Key(table::kKeyEnter);
    const std::vector<GameFrame> sent = t.h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::LocalPlay> play = wire::ReadLocalPlay(sent[0]);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->subCode, wire::local_play::kPlay);
    // The turn is over: the buttons are gone, and so is what their keys do.
    t.Key(table::kKeyEnter);
    t.Key(table::kKeyPass);
    EXPECT_EQ(t.h.socket.SentFrames().size(), 1u);
    // The focus moves on to a card still in the hand.
    EXPECT_GE(t.FocusUnder(), 0);
}

TEST(KeyboardPlay, NoPassKeyWhenTheTurnMustLead) {
    Table t;
    t.h.Receive(Play(8, kOwn, 1));  // a new trick: the local player leads
    t.h.socket.sent.clear();
    t.Key(table::kKeyPass);
    EXPECT_TRUE(t.h.socket.sent.empty());
}

TEST(KeyboardPlay, KeysOfTheChatBoxAndWithModifiersAreLeftAlone) {
    Table t;
    for (int key : {table::kKeyRight, table::kKeySpace, table::kKeyHint, table::kKeyPass})
        t.Key(key, 0, "Chat");
    t.Key(table::kKeyRight, 2);  // Ctrl
    t.Key(table::kKeyHint, 4);   // Alt
    EXPECT_EQ(t.FocusUnder(), -1);
    EXPECT_TRUE(t.Raised().empty());
    EXPECT_TRUE(t.h.socket.sent.empty());
}

TEST(KeyboardPlay, TheTablesOwnKeysStillWork) {
    Table t;
    t.Key(table::kKeyRight);
    t.Key(kAlt);
    t.Key(kKeyC);
    EXPECT_TRUE(t.h.client.Talk.visible) << "Alt+C opens the chat history";
    t.Key(27);
    EXPECT_TRUE(t.h.client.frmExit.visible) << "Escape asks to leave";
}

// The table and the chat box share the keyboard; the Qt view moves the real
// focus when a control's focus stamp rises.
TEST(KeyboardPlay, TabEscapeAndEnterMoveTheKeyboardBetweenTableAndChatBox) {
    Table t;
    ui::TableWindow& w = t.h.client.tableWindow;
    const int table = w.Pic1.focusStamp;
    const int chat = w.Chat.focusStamp;
    t.Key(table::kKeyTab);
    EXPECT_EQ(w.Chat.focusStamp, chat + 1) << "Tab on the table: to the chat box";
    EXPECT_EQ(w.Pic1.focusStamp, table);
    t.Key(table::kKeyEscape, 0, "Chat");
    EXPECT_EQ(w.Pic1.focusStamp, table + 1) << "Escape in the chat box: back to the table";
    EXPECT_FALSE(t.h.client.frmExit.visible) << "and it does not ask to leave";
    t.Key(table::kKeyTab, 0, "Chat");
    EXPECT_EQ(w.Pic1.focusStamp, table + 2);

    // A card raised on the table, then a line sent from the chat box: Enter
    // sends the line and hands the keyboard back, and plays nothing.
    t.Key(table::kKeyRight);
    t.Key(table::kKeySpace);
    ASSERT_EQ(t.Raised().size(), 1u);
    app::OnTextEdited(t.h.client, {"MainForm", "Chat", 0}, "hp", 2);
    t.Key(table::kKeyEnter, 0, "Chat");
    EXPECT_EQ(w.Pic1.focusStamp, table + 3);
    const std::vector<GameFrame> sent = t.h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 19) << "a chat line, not a play";
    EXPECT_EQ(t.Raised().size(), 1u);
}

TEST(KeyboardPlay, QuestionMarkShowsTheKeyHelpUntilItIsPutAway) {
    Table t;
    const ui::TableMarks& m = t.h.client.tableWindow.marks;
    auto shown = [&] {
        return m.keyHelp.visible && m.keyHelpKeys.visible && m.keyHelpText.visible;
    };
    auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n') + 1; };
    t.Key(table::kKeyHelp, 1);  // Shift+/ is "?"
    ASSERT_TRUE(shown());
    EXPECT_EQ(lines(m.keyHelpKeys.caption), lines(m.keyHelpText.caption)) << "a key per line";
    EXPECT_NE(m.keyHelpKeys.caption.find("Tab"), std::string::npos);
    EXPECT_NE(m.keyHelpText.caption.find("出牌"), std::string::npos);
    // Inside the table, in front of the cards.
    const ui::Control& area = t.h.client.tableWindow.Pic1;
    EXPECT_GE(m.keyHelp.left, area.left);
    EXPECT_LE(m.keyHelp.left + m.keyHelp.width, area.left + area.width);
    EXPECT_GT(m.keyHelp.z, t.Card(t.Hand().front()).z);
    t.Key(table::kKeyEscape);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(t.h.client.frmExit.visible) << "the first Escape only puts the help away";
    t.Key(table::kKeyHelp);
    t.Key(table::kKeyHelp);
    EXPECT_FALSE(shown()) << "the key toggles it";
    t.Key(table::kKeyHelp);
    app::OnMouse(t.h.client, {"MainForm", "Pic1", 0}, {ui::MouseAction::Down});
    EXPECT_FALSE(shown()) << "a press on the table puts it away";
    // Typed into the chat box, the key is text.
    t.Key(table::kKeyHelp, 1, "Chat");
    EXPECT_FALSE(shown());
    // Without a deal log, its key is not listed.
    t.h.client.app.options.dealLog = false;
    t.Key(table::kKeyHelp);
    EXPECT_EQ(lines(m.keyHelpKeys.caption), 12);
}

TEST(KeyboardPlay, WithTheOptionOffNoKeyIsHandled) {
    Table t;
    t.h.client.app.options.keyboard = false;
    const int chat = t.h.client.tableWindow.Chat.focusStamp;
    for (int key : {table::kKeyRight, table::kKeySpace, table::kKeyHint, table::kKeyEnter,
                    table::kKeyPass, table::kKeyHelp, table::kKeyTab})
        t.Key(key);
    EXPECT_EQ(t.FocusUnder(), -1);
    EXPECT_FALSE(t.h.client.tableWindow.marks.keyHelp.visible);
    EXPECT_EQ(t.h.client.tableWindow.Chat.focusStamp, chat);
    EXPECT_TRUE(t.Raised().empty());
    EXPECT_TRUE(t.h.socket.sent.empty());
}

}  // namespace
}  // namespace vantry::test

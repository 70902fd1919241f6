/*
 * Drives the table's bottom bar through app::OnMouse clicks and checks where windows open, what
 * chat frames go out and how the chat box text changes. The fixture logs in, places the table
 * window at 100, 50 with size 1024 × 768 and Pic1 at 3, 5 inside it, and gives each of the four
 * positions a nickname and seat bit. SentChats runs a few ticks so that queued frames reach the
 * fake socket, then keeps only chat frames and decodes their GBK text. Avatar clicks ("Tou") set
 * the chat addressee and a prefix in the box, and the send button reads both before clearing them.
 */
#include "table/bottom_bar.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/played_cards.h"
#include "text/gbk.h"

namespace vantry::test {
namespace {

using ui::MouseAction;

class BottomBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LogIn();
        ui::Window& w = h.client.tableWindow.window;
        w.left = 100;
        w.top = 50;
        w.width = 1024;
        w.height = 768;
        // The table offset of 3, 5 is what the settings window position below is measured from.
        h.client.tableWindow.Pic1.Place(3, 5, 1024, 768);
        const char* names[4] = {"alice", "北风", "老周", "river"};
        for (std::size_t p = 0; p < 4; ++p) {
            h.client.players.records[p].nickname = names[p];
            // Position p gets bit 1 << p, so positions 0 to 3 are 1, 2, 4 and 8. The addressee
            // values checked later are these bits.
            h.client.tableState.seats[p].seatBit = static_cast<std::uint8_t>(1 << p);
        }
    }
    // Sends a left-button click to the control named by window, name and index. The window
    // defaults to the table window.
    void Click(const char* name, int index = 0, const char* window = "MainForm") {
        app::OnMouse(h.client, {window, name, index}, {MouseAction::Click, ui::kLeftButton});
    }
    std::string& ChatText() { return h.client.tableWindow.Chat.caption; }
    // The chat frames sent, with their texts.
    std::vector<std::pair<net::GameFrame, std::string>> SentChats() {
        // Ticks run first so that frames queued by the click reach the fake socket before it is
        // read.
        h.Ticks(4);
        std::vector<std::pair<net::GameFrame, std::string>> chats;
        for (const net::GameFrame& f : h.socket.SentFrames()) {
            // Byte 3 marks the frame kind, and only kind 19, chat, is kept.
            if (f[3] != 19)
                continue;
            std::string gbk;
            // The text starts at byte 16 and stops at the first NUL or at byte 216, so it holds at
            // most 200 bytes before GBK decoding.
            for (std::size_t k = 16; k < 216 && f[k] != 0; ++k)
                gbk.push_back(static_cast<char>(f[k]));
            chats.emplace_back(f, text::FromGbk(gbk));
        }
        return chats;
    }

    Harness h;
};

TEST_F(BottomBarTest, EachToggleButtonOpensItsWindowInPlaceAndClosesIt) {
    // The exit window's size fixes its centred spot: 100 + (1024 - 300) / 2 = 462 and 50 + (768 -
    // 150) / 2 = 359.
    h.client.frmExit.width = 300;
    h.client.frmExit.height = 150;
    // A deal in progress is what makes the exit window show its warning line, which is checked at
    // the end.
    h.client.protocol.dealInProgress = true;
    struct Case {
        int button;
        ui::Window* window;
        int left;
        int top;
    };
    // Chat history in the lower left corner, on the felt above the bottom bar
    // (643 of the design's 768): 100, 50 + 643 - 181 = 512.
    // Settings in the table's bottom right corner, 1700 twips (113 pixels)
    // above it: 103 + 1024 - 221 = 906, 55 + 768 - 331 - 113 = 379.
    // Boards centred on the window: 100 + (1024 - 639) / 2 = 292, 50 + (768 - 480) / 2 = 194.
    for (const Case& c : {Case{ui::AnNiuChat, &h.client.Talk, 100, 512},
                          Case{ui::AnNiuSound, &h.client.VosSet, 906, 379},
                          Case{ui::AnNiuRecords, &h.client.scoreWindow.window, 292, 194},
                          Case{ui::AnNiuHero, &h.client.heroWindow.window, 284, 207},
                          Case{ui::AnNiuExit, &h.client.frmExit, 462, 359}}) {
        // Each button is clicked twice. The first click must show the window at its place, and the
        // second must hide it again.
        Click("AnNiu", c.button);
        EXPECT_TRUE(c.window->visible) << c.button;
        EXPECT_EQ(c.window->left, c.left) << c.button;
        EXPECT_EQ(c.window->top, c.top) << c.button;
        Click("AnNiu", c.button);
        EXPECT_FALSE(c.window->visible) << c.button;
    }
    EXPECT_TRUE(h.client.Talk.topmost);
    Click("Lbchat");  // the switch beside the chat box toggles the chat history too
    EXPECT_TRUE(h.client.Talk.visible);
    Click("Lbchat");
    EXPECT_FALSE(h.client.Talk.visible);
    EXPECT_TRUE(h.client.frmExit.Label2.visible);  // a deal runs: the warning line shows
}

TEST_F(BottomBarTest, HideButtonMinimisesTheTableAndHidesItsWindows) {
    for (ui::Window* w :
         {&h.client.heroWindow.window, &h.client.scoreWindow.window,
          static_cast<ui::Window*>(&h.client.Talk), static_cast<ui::Window*>(&h.client.VosSet)})
        w->visible = true;
    // The boss key hides every one of the four windows made visible above, and it also sets
    // BossKeyMark.
    Click("AnNiu", ui::AnNiuBossKey);
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
    for (ui::Window* w :
         {&h.client.heroWindow.window, &h.client.scoreWindow.window,
          static_cast<ui::Window*>(&h.client.Talk), static_cast<ui::Window*>(&h.client.VosSet)})
        EXPECT_FALSE(w->visible);
    EXPECT_TRUE(h.client.tableState.BossKeyMark);
}

TEST_F(BottomBarTest, RulesButtonOpensTheRulesPageOnThePlatformHost) {
    Click("AnNiu", ui::AnNiuRules);
    // Exactly one page is opened per click.
    ASSERT_EQ(h.process.opened.size(), 1u);
    EXPECT_EQ(h.process.opened[0], "https://www.vantry.example/gameinfo/vantry/index.php");
}

TEST_F(BottomBarTest, SendButtonSendsTheChatBoxTextInTheSpeakersName) {
    // The text is sent to all players, with the speaker's own nickname and a fixed phrase put in
    // front of it.
    ChatText() = "大家好";
    Click("AnNiu", ui::AnNiuSend);
    const auto chats = SentChats();
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].first[6], 1);   // own seat bit
    EXPECT_EQ(chats[0].first[11], 0);  // to everybody
    EXPECT_EQ(chats[0].second, "alice说道： 大家好");
    // A successful send empties the chat box.
    EXPECT_EQ(ChatText(), "");
}

TEST_F(BottomBarTest, SendButtonSendsNothingForAnEmptyOrPrefixOnlyText) {
    Click("AnNiu", ui::AnNiuSend);
    // Clicking the avatar at position 2 writes the addressee prefix into the empty box. Two spaces
    // follow it, so the box holds a prefix and blanks only.
    Click("Tou", 2);
    ChatText() += "  ";
    Click("AnNiu", ui::AnNiuSend);
    EXPECT_TRUE(SentChats().empty());
    // Nothing was sent and the box is left as typed, so a text that is only the prefix and spaces
    // counts as empty.
    EXPECT_EQ(ChatText(), "你对老周说 ：  ");
}

TEST_F(BottomBarTest, AvatarClickAddressesThePlayerAndTheSendGoesToThemAlone) {
    ChatText() = "出张大的";
    Click("Tou", 1);
    // The prefix goes in front of the text that was already typed.
    EXPECT_EQ(ChatText(), "你对北风说 ：出张大的");
    // Position 1 has seat bit 2.
    EXPECT_EQ(h.client.chat.ChatAddressee, 2);
    // The caret is counted in characters, not GBK or UTF-8 bytes, and lands after the last one.
    EXPECT_EQ(h.client.tableWindow.Chat.caret, text::CharCount(ChatText()));
    EXPECT_EQ(h.client.tableWindow.Chat.focusStamp, 1);

    Click("Tou", 3);  // another player: the old prefix goes
    EXPECT_EQ(ChatText(), "你对river说 ：出张大的");
    // The addressee becomes position 3's bit, 8.
    EXPECT_EQ(h.client.chat.ChatAddressee, 8);

    Click("AnNiu", ui::AnNiuSend);
    const auto chats = SentChats();
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].first[11], 8);
    // An addressed chat carries the bare text, with neither the prefix nor the speaker's name, and
    // the prefix is cleared afterwards.
    EXPECT_EQ(chats[0].second, "出张大的");
    EXPECT_EQ(h.client.chat.ChatAddressPrefix, "");
}

TEST_F(BottomBarTest, AvatarClickDoesNothingForTheOwnOrAnEmptySeatOrBeforeLogin) {
    h.client.players.records[2].nickname.clear();
    ChatText() = "hi";
    // The own seat (position 0), a seat with no nickname (position 2) and any click before login
    // are each ignored, so the box and the addressee stay unchanged.
    Click("Tou", 0);
    Click("Tou", 2);
    h.client.protocol.loginAccepted = false;
    Click("Tou", 1);
    EXPECT_EQ(ChatText(), "hi");
    EXPECT_EQ(h.client.chat.ChatAddressee, 0);
}

TEST_F(BottomBarTest, QuickPhrasePicturesShowToggleAndSwitchTheList) {
    ui::QuickPhraseWindow& phrases = h.client.huifu;
    h.client.Talk.visible = true;
    // Opening a phrase list hides the chat history, since the two windows take the same spot.
    Click("imgword1");
    EXPECT_FALSE(h.client.Talk.visible);
    ASSERT_TRUE(phrases.visible);
    EXPECT_EQ(phrases.ShownList(), 1);
    EXPECT_EQ(phrases.left, 100);  // where the history stands: the window's left edge
    EXPECT_EQ(phrases.top, 513);   // 50 + 643 - 180

    Click("imgword2");  // open: the list switches, the window stays
    EXPECT_TRUE(phrases.visible);
    EXPECT_EQ(phrases.ShownList(), 2);
    EXPECT_TRUE(phrases.List2.visible);
    EXPECT_FALSE(phrases.List1.visible);
    EXPECT_EQ(phrases.left, 100);

    Click("imgword2");  // the same list again: closed
    EXPECT_FALSE(phrases.visible);
    // Reopening after a close shows list 2 again, the list last picked.
    Click("imgword2");
    EXPECT_TRUE(phrases.visible);
    EXPECT_EQ(phrases.ShownList(), 2);
}

TEST_F(BottomBarTest, IllegalPlayNoticeClosesFromItsCloseStrip) {
    h.client.ChuPai.visible = true;
    // Only Label1 closes the notice; Label2 leaves it open.
    Click("Label2", 0, "ChuPai");
    EXPECT_TRUE(h.client.ChuPai.visible);
    Click("Label1", 0, "ChuPai");
    EXPECT_FALSE(h.client.ChuPai.visible);
}

TEST_F(BottomBarTest, PreviousTrickButtonWorksOnlyDuringADeal) {
    h.client.protocol.dealInProgress = false;
    Click("Operation", ui::OperationPreviousTrick);
    // Outside a deal, the button starts no Former timer.
    EXPECT_FALSE(h.timers.IsRunning(platform::TimerId::Former));
    h.client.protocol.dealInProgress = true;
    Click("Operation", ui::OperationPreviousTrick);
    EXPECT_TRUE(h.timers.IsRunning(platform::TimerId::Former));
    // During a deal the button starts the timer and switches the view away from the current trick.
    EXPECT_FALSE(h.client.tableView.showingCurrentTrick);
}

TEST_F(BottomBarTest, RestoreButtonLowersTheRaisedCards) {
    wire::DealStart deal;
    for (std::uint8_t c = 0; c < 6; ++c)
        deal.cards.push_back(
            {8, static_cast<std::uint8_t>(3 + c), static_cast<std::uint8_t>(c + 1)});
    table::ClearTable(h.client);
    table::ShowDealtHand(h.client, deal);
    // Slots 1 and 4 are raised, so the restore has more than one card to lower.
    table::ToggleCard(h.client, 1);
    table::ToggleCard(h.client, 4);
    ASSERT_TRUE(table::IsRaised(h.client, 1));
    ASSERT_TRUE(table::IsRaised(h.client, 4));
    Click("Operation", ui::OperationRestore);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(table::IsRaised(h.client, i)) << i;
}

}  // namespace
}  // namespace vantry::test

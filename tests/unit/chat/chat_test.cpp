// The chat: the chat box (Enter, the rate limit, the address prefix), chat
// received from the server, the lines it leaves, the quick phrases and the
// history window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chat/chat_box.h"
#include "chat/chat_lines.h"
#include "chat/quick_phrases.h"
#include "fakes.h"
#include "shell/reset_table.h"
#include "text/gbk.h"
#include "wire/messages.h"
#include "wire/phrases.h"

namespace vantry::test {
namespace {

using ui::MouseAction;

// Key codes go to app::OnKey as the first field of the key event: 13 for Enter and 8 for
// Backspace. The history tests pass 18 and 67 as Alt and C.
constexpr int kEnter = 13;
constexpr int kBackspace = 8;

// Each test gets a fresh Harness that is logged in, with four seats whose names appear in the
// expected chat strings.
class ChatTest : public ::testing::Test {
  protected:
    // Seat p gets the seat bit 1 << p, so the wire seat and addressee values are 1, 2, 4 and 8.
    // For example, "老周" at index 2 is 4. The expected clip paths, v271013 for seat 0 and v273013
    // for seat 2, are made of voiceSet 27, the variant (p + 1) * 10, sex 1 and sex code 3, in that
    // order.
    void SetUp() override {
        h.LogIn();
        const char* names[4] = {"alice", "北风", "老周", "river"};
        for (std::size_t p = 0; p < 4; ++p) {
            seats::PlayerRecord& r = h.client.players.records[p];
            r.nickname = names[p];
            r.voiceSet = "27";
            r.voiceVariant = std::to_string((p + 1) * 10);
            r.sex = 1;
            r.voiceSexCode = 3;
            h.client.tableState.seats[p].seatBit = static_cast<std::uint8_t>(1 << p);
        }
    }
    // Typing replaces the whole text and puts the caret at its end.
    void Type(const std::string& text) {
        // The caret is given in characters, not GBK bytes. So "再来" puts the caret at 2, right
        // after the text.
        app::OnTextEdited(h.client, {"MainForm", "Chat"}, text, text::CharCount(text));
    }
    // By default the key goes to the main form's chat box. The history tests send it to
    // "Talk"/"Text1" or to the table's "Pic1" instead.
    void Key(int code, const char* window = "MainForm", const char* name = "Chat") {
        app::OnKey(h.client, {window, name, 0}, {code, 0});
    }
    // Row -1 stands for a click on no list row. The quick-phrase tests pass DoubleClick with a row
    // of the phrase list.
    void Click(const char* window, const char* name, int index = 0,
               MouseAction action = MouseAction::Click, int row = -1) {
        app::OnMouse(h.client, {window, name, index}, {action, ui::kLeftButton, 0, 0, 0, row});
    }
    // This returns a reference, so later reads see the caption after the handlers have rewritten
    // it.
    std::string& ChatText() { return h.client.tableWindow.Chat.caption; }
    const std::vector<std::string>& History() { return h.client.Talk.Text1.rows; }
    // Returns the newest row of ticker line i, or "" when that line has no rows yet.
    std::string Ticker(int i) {
        const auto& rows = h.client.tableWindow.Sysmsg[static_cast<std::size_t>(i)].rows;
        return rows.empty() ? "" : rows.back();
    }
    // The chat messages sent since the login, read back through the codec.
    std::vector<wire::Chat> SentChats() {
        // The four ticks let queued frames reach the fake socket. Frames that ReadChat does not
        // accept are skipped. The result holds every chat sent since login, oldest first, so
        // callers check the total count as it grows.
        h.Ticks(4);
        std::vector<wire::Chat> chats;
        for (const net::GameFrame& f : h.socket.SentFrames())
            if (auto m = wire::ReadChat(f))
                chats.push_back(*m);
        return chats;
    }
    // seat and addressee are seat bits, and addressee 0 means the line is for everyone.
    void Receive(std::uint8_t seat, const std::string& text, std::uint8_t addressee = 0) {
        wire::Chat m;
        m.seat = seat;
        m.addressee = addressee;
        m.text = text;
        h.Receive(wire::BuildChat(m));
    }
    // Returns the newest played path, or "" when nothing has played.
    std::string Played() {
        const auto played = h.sound.PlayedPaths();
        return played.empty() ? "" : played.back();
    }

    Harness h;
};

// The first Enter sends. The second comes 4 ticks (200 ms) later, inside the pause: nothing is
// sent, the notice goes to the history, and the box is still emptied. Seat 1 in the sent chat is
// the local seat's bit. The text is prefixed with the local nickname.
TEST_F(ChatTest, EnterSendsAndASecondEnterWithin800msIsRefusedWithANotice) {
    Type("你好，打得好");
    Key(kEnter);
    Type("再来");
    h.Ticks(4);  // 200 ms
    Key(kEnter);
    auto chats = SentChats();
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].text, "alice说道： 你好，打得好");
    EXPECT_EQ(chats[0].seat, 1);
    EXPECT_EQ(History(), std::vector<std::string>{"（发送消息太快！）"});
    EXPECT_EQ(ChatText(), "");

    // Counting the 4 ticks of the earlier SentChats, 20 ticks have now passed since the first
    // send, which is past the pause.
    h.Ticks(12);  // the 800 ms have passed
    Type("再来");
    Key(kEnter);
    chats = SentChats();
    ASSERT_EQ(chats.size(), 2u);
    EXPECT_EQ(chats[1].text, "alice说道： 再来");
}

// The first Enter finds the box empty and sends nothing, but it still sets the pause. The Enter
// right after it is refused with the notice, so no chat goes out at all.
TEST_F(ChatTest, AnEmptyEnterSendsNothingButStillStartsThePause) {
    Key(kEnter);
    Type("hi");
    Key(kEnter);
    EXPECT_TRUE(SentChats().empty());
    EXPECT_EQ(History(), std::vector<std::string>{"（发送消息太快！）"});
}

TEST_F(ChatTest, BackspaceIntoTheAddressPrefixDropsThePrivateMessage) {
    Type("出大的");
    // Tou index 2 addresses the seat with bit 4. Its prefix goes in front of the typed text, the
    // caret moves to the end and the box is focused.
    Click("MainForm", "Tou", 2);
    ASSERT_EQ(ChatText(), "你对老周说 ：出大的");
    EXPECT_EQ(h.client.tableWindow.Chat.caret, text::CharCount(ChatText()));
    EXPECT_EQ(h.client.tableWindow.Chat.focusStamp, 1);

    // Backspace at the end of the text edits it and keeps the prefix.
    Key(kBackspace);
    Type("你对老周说 ：出大");
    // The prefix is still whole, so the addressee stays at seat bit 4.
    EXPECT_EQ(h.client.chat.ChatAddressee, 4);

    // Backspace with the caret at the end of the prefix breaks it.
    const std::size_t prefixChars = text::CharCount("你对老周说 ：");
    // Places the caret right after the last prefix character before Backspace is pressed.
    app::OnTextEdited(h.client, {"MainForm", "Chat"}, ChatText(), prefixChars);
    Key(kBackspace);
    // This is the text and caret the edit control reports after the last prefix character is
    // deleted. The handler then drops the whole prefix and keeps only the typed "出大", with the
    // caret at 2.
    app::OnTextEdited(h.client, {"MainForm", "Chat"}, "你对老周说 出大", prefixChars - 1);
    EXPECT_EQ(ChatText(), "出大");
    EXPECT_EQ(h.client.tableWindow.Chat.caret, 2u);
    EXPECT_EQ(h.client.chat.ChatAddressPrefix, "");
    EXPECT_EQ(h.client.chat.ChatAddressee, 0);
    Key(kEnter);
    const auto chats = SentChats();
    ASSERT_EQ(chats.size(), 1u);
    // With the prefix gone, the line goes to everyone (addressee 0) and gets the normal nickname
    // prefix.
    EXPECT_EQ(chats[0].addressee, 0);
    EXPECT_EQ(chats[0].text, "alice说道： 出大");
}

TEST_F(ChatTest, TheChatBoxTakesAtMostOneHundredCharactersAndReportsItsFocus) {
    std::string long_text;
    for (int i = 0; i < 120; ++i)
        long_text += "字";
    // 120 characters are typed. The box keeps the first 100, counted in characters, not bytes.
    Type(long_text);
    EXPECT_EQ(text::CharCount(ChatText()), 100u);
    app::OnFocusChange(h.client, {"MainForm", "Chat"}, true);
    EXPECT_TRUE(h.client.chat.ChatHasFocus);
    app::OnFocusChange(h.client, {"MainForm", "Chat"}, false);
    EXPECT_FALSE(h.client.chat.ChatHasFocus);
}

TEST_F(ChatTest, ALineGoesOutWithItsFirstHundredCharactersAndZerosAfterThem) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "牌";
    // Calls SendChat directly, so neither the chat box's 100-character limit nor the pause
    // applies. The sender still cuts the text.
    chat::SendChat(h.client, {}, text);
    h.Ticks(4);
    const auto sent = h.socket.SentFrames();
    ASSERT_FALSE(sent.empty());
    const auto chat = wire::ReadChat(sent.back());
    ASSERT_TRUE(chat);
    // "alice说道： " is 9 characters in 12 GBK bytes; 91 cards of 2 bytes follow.
    EXPECT_EQ(text::CharCount(chat->text), 100u);
    EXPECT_TRUE(chat->text.starts_with("alice说道： 牌"));
    // The text field starts at frame byte 16, so 12 prefix bytes plus 91 two-byte characters end
    // at byte 210. Each byte from there up to 260 must be zero padding.
    for (std::size_t i = 16 + 12 + 91 * 2; i < 260; ++i)
        EXPECT_EQ(sent.back()[i], 0) << i;
}

TEST_F(ChatTest, ReceivedLinesShowTheNamesAndYou) {
    struct Case {
        std::uint8_t seat;
        std::uint8_t addressee;
        std::string text;
        std::string shown;
    };
    // Seats and addressees are seat bits. For example, seat 4 with addressee 1 is the seat at
    // index 2 speaking to the local player. A line whose seat is the local bit 1 shows "你" in
    // place of the nickname. The nickname inside another seat's text is left as it is.
    const Case cases[] = {
        {1, 0, "alice说道： 好牌", "你说道： 好牌"},             // the own message
        {4, 1, "快点", "老周对你说道： 快点"},                   // position 2 to me
        {1, 8, "你先", "你对river说道： 你先"},                  // me to position 3
        {2, 8, "嘿", "北风对river说道： 嘿"},                    // between two others
        {2, 0, "北风说道： alice出牌", "北风说道： alice出牌"},  // my name kept
    };
    // The cases run one after another on the same client, and each one checks only the newest
    // history row.
    for (const Case& c : cases) {
        Receive(c.seat, c.text, c.addressee);
        EXPECT_EQ(History().back(), c.shown) << c.text;
    }
}

TEST_F(ChatTest, TwoHundredTextBytesAreShownWholeAndByte216IsNeverRead) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "牌";
    // Seat 2 is the seat at index 1. Its 100 two-byte characters fill the 200 text bytes from 16
    // to 215.
    wire::Chat m{.seat = 2, .text = text};
    net::GameFrame f = wire::BuildChat(m);
    // Bytes 216 to 235 are set to 'X', so any read past the 200 text bytes would show up in the
    // joined history.
    for (std::size_t k = 216; k < 236; ++k)
        f[k] = 'X';
    h.Receive(f);
    std::string shown;
    // The long line is wrapped over several history rows, and wrapped rows may end in a padding
    // space. The loop strips one trailing space from each row before joining them.
    for (std::string line : History()) {
        if (line.ends_with(' '))
            line.pop_back();
        shown += line;
    }
    EXPECT_EQ(shown, text);
}

TEST_F(ChatTest, AServerMessageIsNeitherFilteredNorFlashing) {
    // Seat 0 is the server. Its text keeps the listed word and does not turn on the chat flash.
    Receive(0, "系统：fuck 规则");
    EXPECT_EQ(History().back(), "系统：fuck 规则");
    EXPECT_FALSE(h.client.chatFlash.on);
    // A player's line loses the listed word ("fuck你" becomes "你") and turns the flash on.
    Receive(2, "北风说道： fuck你");
    EXPECT_EQ(History().back(), "北风说道： 你");
    EXPECT_TRUE(h.client.chatFlash.on);
}

// Each ticker line keeps only one row. With a single line, that line goes to ticker 0. After that,
// ticker 0 holds the older of the last two lines and ticker 1 the newest, cut to 45 characters, so
// 60 'C's show as 45.
TEST_F(ChatTest, TheTickerShowsTheLastTwoLinesCutTo45Characters) {
    h.client.tableWindow.Sysmsg[0].rows.clear();
    h.client.tableWindow.Sysmsg[1].rows.clear();
    Receive(0, "A");
    EXPECT_EQ(Ticker(0), "A");
    EXPECT_EQ(Ticker(1), "");
    Receive(0, "B");
    Receive(0, std::string(60, 'C'));
    EXPECT_EQ(Ticker(0), "B");
    EXPECT_EQ(Ticker(1), std::string(45, 'C'));
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows.size(), 1u);
}

TEST(ChatLines, WrapsByGbkColumns) {
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "中";
    // 30 two-column characters make 60 columns at width 44. The first row takes 23 characters (46
    // columns), one past the width, and the remaining 7 follow with a padding space.
    const auto lines = chat::WrapLines(thirty, 44);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(text::CharCount(lines[0]), 23u);
    EXPECT_EQ(lines[1], text::FirstChars(thirty, 7) + " ");

    EXPECT_EQ(chat::WrapLines("short", 44), std::vector<std::string>{"short"});
    EXPECT_TRUE(chat::WrapLines("", 44).empty());
    // 100 one-column characters wrap as 45 + 43 + 12 = 100. Each row after the first ends in a
    // padding space. An empty string gives no rows, and a short one gives one row without the
    // space.
    const auto ascii = chat::WrapLines(std::string(100, 'a'), 44);
    ASSERT_EQ(ascii.size(), 3u);
    EXPECT_EQ(ascii[0].size(), 45u);  // the first line takes the character that closes it
    EXPECT_EQ(ascii[1], std::string(43, 'a') + " ");  // its closing character counted here
    EXPECT_EQ(ascii[2], std::string(12, 'a') + " ");
}

TEST(ChatLines, FilterRemovesEveryListedWordLongestFirst) {
    // Matching is case-sensitive, so "Shit" is kept while "shit" is removed. With all words
    // removed, the result can be empty.
    EXPECT_EQ(chat::FilterChat("你他妈的真shit，婊子养的fuck"), "你真，");
    EXPECT_EQ(chat::FilterChat("黄色色情淫"), "");
    EXPECT_EQ(chat::FilterChat("Shit happens"), "Shit happens");  // case counts
    EXPECT_EQ(chat::FilteredWords().size(), 10u);  // no names configured in this build
}

TEST_F(ChatTest, HistoryOfMoreThan100LinesIsClearedAtTheNextKey) {
    // All 101 lines are kept until a key reaches the chat box. That key clears the history because
    // it holds more than 100 lines.
    for (int i = 0; i < 101; ++i)
        Receive(0, "line");
    EXPECT_EQ(History().size(), 101u);
    Key('A');
    EXPECT_TRUE(History().empty());
}

// ---- quick phrases ------------------------------------------------------------

class QuickPhraseTest : public ChatTest {
  protected:
    // List 1 opens with imgword1, and any other number opens list 2 with imgword2. DoubleClick
    // picks a row of List1 or List2 in the huifu window.
    void Open(int list) { Click("MainForm", list == 1 ? "imgword1" : "imgword2"); }
    void DoubleClick(int list, int row) {
        Click("huifu", list == 1 ? "List1" : "List2", 0, MouseAction::DoubleClick, row);
    }
};

TEST_F(QuickPhraseTest, VoicedPhrasesCarryTheirClipAndPlayTheSendersOwn) {
    struct Case {
        int row;
        std::vector<int> draws;  // the variant drawn
        bool voice;
        std::vector<int> numbers;
        std::string localClip;
    };
    // As read from these cases: rows 0 and 1 send number (row + 1) x (draw + 1). For example, row
    // 1 with draw 2 sends 2 x 3 = 6. Row 2 sends 100 whatever the draw. Row 9 has no voice and
    // sends 0. The local clip is a<row + 1>.wav under seat 0's voice prefix.
    const Case cases[] = {
        {2, {0}, true, {100}, "a3.wav"}, {1, {0}, true, {2}, "a2.wav"},
        {1, {1}, true, {4}, "a2.wav"},   {1, {2}, true, {6}, "a2.wav"},
        {0, {1}, true, {2}, "a1.wav"},   {9, {}, false, {0}, "a10.wav"},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        // The fake random source replays these draws from index 0 for each case.
        h.random.draws = c.draws;
        h.random.next = 0;
        Open(2);
        ASSERT_TRUE(h.client.huifu.visible);
        DoubleClick(2, c.row);
        // Choosing a phrase hides the phrase window, so each case opens it again.
        EXPECT_FALSE(h.client.huifu.visible);
        h.Ticks(20);
        const auto chats = SentChats();
        // SentChats returns every chat since login, so the count grows by one per case.
        ASSERT_EQ(chats.size(), ++sent);
        const wire::Chat& m = chats.back();
        EXPECT_EQ(m.voice, c.voice) << c.row;
        EXPECT_EQ(m.voiceLetter, 97);
        EXPECT_EQ(m.voiceNumber, c.numbers[0]) << c.row;
        EXPECT_EQ(m.text, std::string("alice说道： ") + wire::kVoicedPhrases[c.row]);
        EXPECT_TRUE(Played().ends_with("tianjin/v271013" + c.localClip)) << Played();
    }
}

TEST_F(QuickPhraseTest, APhraseGoesToTheAddresseeOnly) {
    // Tou index 3 addresses seat bit 8, so the phrase goes to that seat only. Its text carries no
    // nickname prefix, and the box and the prefix are emptied afterwards.
    Click("MainForm", "Tou", 3);
    Open(2);
    DoubleClick(2, 10);
    const auto chats = SentChats();
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].addressee, 8);
    EXPECT_EQ(chats[0].text, "打得就是假一!");
    EXPECT_EQ(ChatText(), "");
    EXPECT_EQ(h.client.chat.ChatAddressPrefix, "");
}

// Phrases 1 and 2 number their clip phrase x variant, which names another
// phrase's clip: the others hear the phrase that was said.
TEST_F(QuickPhraseTest, OtherSeatsPlayTheClipOfThePhraseThatWasSaid) {
    struct Case {
        int phrase;
        int number;
        std::string clip;
    };
    // Phrase 1 with number 2 or 3 and phrase 2 with number 4 or 6 play a1 and a2. Phrase 3 with
    // number 100 plays a100. All clips use the speaking seat's voice prefix, v273013 for seat bit
    // 4.
    const Case cases[] = {{1, 2, "a1.wav"},
                          {1, 3, "a1.wav"},
                          {2, 4, "a2.wav"},
                          {2, 6, "a2.wav"},
                          {3, 100, "a100.wav"}};
    for (const Case& c : cases) {
        wire::Chat m{.seat = 4,
                     .voice = true,
                     .voiceLetter = 'a',
                     .voiceNumber = static_cast<std::uint8_t>(c.number),
                     .text = std::string("老周说道： ") + wire::kVoicedPhrases[c.phrase - 1]};
        h.Receive(wire::BuildChat(m));
        EXPECT_TRUE(Played().ends_with("tianjin/v273013" + c.clip)) << Played();
    }
    // A voice the text does not explain plays the clip it names.
    EXPECT_EQ(chat::QuickPhraseClip("老周说道： 随便", 5), 5);
    // The own message coming back plays nothing.
    const std::size_t before = h.sound.PlayedPaths().size();
    // Seat 1 is the local seat's bit, so this echo of the player's own phrase adds no played path.
    h.Receive(wire::BuildChat({.seat = 1,
                               .voice = true,
                               .voiceLetter = 'a',
                               .voiceNumber = 2,
                               .text = "alice说道： 愣嘛神,相面了?"}));
    EXPECT_EQ(h.sound.PlayedPaths().size(), before);
}

TEST_F(QuickPhraseTest, TheFirstListComesFromChatTxtAndTheWindowKeepsItsLists) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vantry-chat-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream file(dir / "chat.txt", std::ios::binary);
        // The file is written in GBK with CRLF line ends. num=3.4 yields three rows, and the
        // missing key 2 gives an empty middle row.
        file << "[chat]\r\nnum=3.4\r\n1=" << text::ToGbk("快点吧") << "\r\n3=gg\r\n";
    }
    h.process.executableDir = dir.string();
    Open(1);
    EXPECT_EQ(h.client.huifu.List1.rows, (std::vector<std::string>{"快点吧", "", "gg"}));
    // The second list has 15 fixed rows and does not depend on chat.txt.
    EXPECT_EQ(h.client.huifu.List2.rows.size(), 15u);
    EXPECT_TRUE(h.client.huifu.List1.visible);
    Open(2);  // the other list
    EXPECT_TRUE(h.client.huifu.List2.visible);
    Open(2);  // the same list again hides the window
    EXPECT_FALSE(h.client.huifu.visible);

    std::filesystem::remove(dir / "chat.txt");
    // The file was removed but list 1 still has 3 rows, because the client reads chat.txt only
    // once.
    Open(1);  // read only once
    EXPECT_EQ(h.client.huifu.List1.rows.size(), 3u);
    DoubleClick(1, 0);
    const auto chats = SentChats();
    ASSERT_EQ(chats.size(), 1u);
    // A phrase from the first list is sent without a voice flag and with voice letter 0.
    EXPECT_FALSE(chats[0].voice);
    EXPECT_EQ(chats[0].voiceLetter, 0);
    EXPECT_EQ(chats[0].text, "alice说道： 快点吧");
    std::filesystem::remove_all(dir);
}

TEST_F(QuickPhraseTest, AHugePhraseCountIsCappedAndAMissingFileLeavesTheListEmpty) {
    Open(1);
    EXPECT_TRUE(h.client.huifu.List1.rows.empty());

    // A second Harness is needed because the first client has already read its list, and that list
    // is read only once.
    Harness other;
    other.LogIn();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vantry-chat-big-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A phrase count of 4000000000 is capped at 1000 rows, even though only key 1 exists in the
    // file.
    std::ofstream(dir / "chat.txt") << "[chat]\nnum=4000000000\n1=x\n";
    other.process.executableDir = dir.string();
    app::OnMouse(other.client, {"MainForm", "imgword1", 0}, {MouseAction::Click, 1});
    EXPECT_EQ(other.client.huifu.List1.rows.size(), 1000u);
    std::filesystem::remove_all(dir);
}

// ---- the history window -------------------------------------------------------

TEST_F(ChatTest, AltCInTheHistoryHidesItOnTheFirstC) {
    // The Lbchat label shows the history, and Alt then C inside the history hides it again.
    Click("MainForm", "Lbchat");
    ASSERT_TRUE(h.client.Talk.visible);
    Key(18, "Talk", "Text1");
    Key(67, "Talk", "Text1");
    EXPECT_FALSE(h.client.Talk.visible);

    // On the table Alt then C shows it, and again keeps it shown.
    for (int i = 0; i < 2; ++i) {
        Key(18, "MainForm", "Pic1");
        Key(67, "MainForm", "Pic1");
        EXPECT_TRUE(h.client.Talk.visible);
    }
    Click("Talk", "Label1");
    EXPECT_FALSE(h.client.Talk.visible);
}

// One Alt-then-C pair is counted across both windows, and the window that receives the C decides
// the outcome. C on the table shows the history, and C in the history hides it. A C before the Alt
// makes no pair.
TEST_F(ChatTest, TheTableAndTheHistoryCountOneAltThenC) {
    // Alt in the history and C on the table make the pair: the table shows it.
    Key(18, "Talk", "Text1");
    Key(67, "MainForm", "Pic1");
    EXPECT_TRUE(h.client.Talk.visible);
    // Alt on the table and C in the history: the history hides it.
    Key(18, "MainForm", "Pic1");
    Key(67, "Talk", "Text1");
    EXPECT_FALSE(h.client.Talk.visible);
    // C before Alt is no pair.
    Key(67, "Talk", "Text1");
    Key(18, "MainForm", "Pic1");
    EXPECT_FALSE(h.client.Talk.visible);
}

// The history and the quick phrases open in the lower left corner of the
// felt: clear of the hand (from x 400 of the 1024 x 768 design) and of the
// bottom bar (from y 643); the chat button, the switch and Alt+C open the
// history in that one place.
TEST_F(ChatTest, TheChatWindowsOpenBesideTheHandNotOverIt) {
    // The main window is placed at (100, 50) at the 1024 x 768 design size, so the bounds below
    // are offsets from that corner.
    ui::Window& w = h.client.tableWindow.window;
    w.left = 100;
    w.top = 50;
    w.width = 1024;
    w.height = 768;
    Click("MainForm", "AnNiu", ui::AnNiuChat);
    EXPECT_TRUE(h.client.Talk.visible);
    EXPECT_TRUE(h.client.Talk.topmost);
    EXPECT_EQ(h.client.Talk.width, 319);
    EXPECT_EQ(h.client.Talk.height, 181);
    const int left = h.client.Talk.left;
    const int top = h.client.Talk.top;
    // Opening the phrases hides the history. The loop still checks the hidden history's stored
    // geometry as well as the phrase window's.
    Click("MainForm", "imgword2");
    EXPECT_FALSE(h.client.Talk.visible) << "the phrases take its place";
    for (const ui::Window* shown : {static_cast<const ui::Window*>(&h.client.Talk),
                                    static_cast<const ui::Window*>(&h.client.huifu)}) {
        EXPECT_GE(shown->left, w.left);
        EXPECT_LE(shown->left + shown->width, w.left + 400);
        EXPECT_LE(shown->top + shown->height, w.top + 643);
    }
    // This closes the phrases. The chat button then shows the history again and the Lbchat label
    // hides it, so the Alt+C below starts from a hidden window.
    Click("MainForm", "imgword2");
    Click("MainForm", "AnNiu", ui::AnNiuChat);
    Click("MainForm", "Lbchat");
    EXPECT_FALSE(h.client.Talk.visible);
    // Alt then C on the table opens it in the same place.
    Key(18, "MainForm", "Pic1");
    Key(67, "MainForm", "Pic1");
    EXPECT_TRUE(h.client.Talk.visible);
    EXPECT_EQ(h.client.Talk.left, left);
    EXPECT_EQ(h.client.Talk.top, top);
}

TEST_F(ChatTest, ResetTableEmptiesTheHistoryTheChatBoxAndTheQuickPhraseMarks) {
    Receive(2, "北风说道： 再见");
    // Addresses a seat and appends typed text to the resulting caption (caret 0), so the prefix,
    // the text and the history all hold something before the reset.
    chat::AddressChatTo(h.client, 2);
    chat::OnChatEdited(h.client, h.client.tableWindow.Chat.caption + "明天见", 0);
    h.client.hover.imgword1 = true;
    h.client.hover.imgword2 = true;
    shell::ResetTable(h.client);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(h.client.tableWindow.Chat.caption, "") << "nothing typed follows into the next table";
    EXPECT_TRUE(h.client.chat.ChatAddressPrefix.empty());
    EXPECT_FALSE(h.client.hover.imgword1);
    EXPECT_FALSE(h.client.hover.imgword2);
}

}  // namespace
}  // namespace vantry::test

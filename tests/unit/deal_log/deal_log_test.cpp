// The deal log: recording from the messages, its file written and read back
// (and refused when damaged), and the replay's steps on the table.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/events.h"
#include "deal_log/deal_log.h"
#include "deal_log/deal_record.h"
#include "fakes.h"
#include "frames.h"
#include "rules/cards.h"
#include "ui/list_box.h"
#include "wire/codes.h"

namespace vantry::test {
namespace {

using deal_log::DealRecord;
using deal_log::Trick;
namespace fs = std::filesystem;

// Builds a wire card from suit, rank and id, each narrowed to a byte.
wire::Card C(int suit, int rank, int id) {
    return {static_cast<std::uint8_t>(suit), static_cast<std::uint8_t>(rank),
            static_cast<std::uint8_t>(id)};
}

// Deal 1: the left seat declares and gives up two cards; two tricks, the
// local player wins the first, the right seat the second.
DealRecord SampleDeal(int deal = 1) {
    DealRecord r;
    r.deal = deal;
    r.players = {"我自己", "左家甲", "对家乙", "右家丙"};
    r.hand = HeartsThreeToEight();
    r.declarations = {{1, wire::code::kDeclare, {}},
                      {1, wire::code::kGiveUp, {C(8, 14, 40), C(4, 10, 41)}}};
    Trick first;
    first.plays = {
        {1, {C(1, 4, 50)}}, {2, {C(1, 6, 51)}}, {0, {C(4, 9, 14)}}, {3, {}}, {1, {}}, {2, {}}};
    first.winner = 0;
    Trick second;
    second.plays = {{0, {C(4, 3, 10), C(2, 3, 60)}}, {3, {C(0, 16, 61), C(0, 17, 62)}}};
    second.winner = 3;
    r.tricks = {first, second};
    r.results = {120, -40, -40, -40};
    return r;
}

// mkdtemp fills in XXXXXX and creates a uniquely named folder. If that fails, the tests get a path
// that does not exist.
std::string MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "vantry-deal-log-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : "/nonexistent";
}

class Folder : public ::testing::Test {
  protected:
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~Folder() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Writes raw text where LoadDeal looks for deal n, creating the deals folder first. It writes
    // in binary so the text reaches the file unchanged.
    void WriteDealFile(int deal, const std::string& text) {
        fs::create_directories(deal_log::DealsFolder(folder));
        std::ofstream(deal_log::DealFilePath(folder, deal), std::ios::binary) << text;
    }
    const std::string folder = MakeFolder();
};

// ---- recording ----------------------------------------------------------------

TEST(DealLogRecording, TricksCloseWhenTheServerOpensTheNextAndTheLastWhenTheDealEnds) {
    DealRecord r;
    // The server's call to lead: a "pass" with nothing on the table is no play.
    deal_log::AddPlay(r, 1, {}, true);
    EXPECT_TRUE(r.tricks.empty());
    deal_log::AddPlay(r, 1, {C(1, 4, 50)}, false);
    deal_log::AddPlay(r, 2, {C(1, 6, 51)}, false);
    deal_log::AddPlay(r, 3, {}, false);
    deal_log::AddPlay(r, 0, {}, false);
    // The four plays so far plus this flagged pass make a trick of 5 plays. It closes with seat 2
    // as winner, the last seat that put down cards.
    deal_log::AddPlay(r, 1, {}, true);  // the third pass opens the next trick
    ASSERT_EQ(r.tricks.size(), 1u);
    EXPECT_EQ(r.tricks[0].plays.size(), 5u);
    EXPECT_EQ(r.tricks[0].winner, 2);
    // A play that leaves nobody to answer closes its own trick.
    deal_log::AddPlay(r, 2, {C(8, 15, 52)}, true);
    ASSERT_EQ(r.tricks.size(), 2u);
    EXPECT_EQ(r.tricks[1].winner, 2);
    deal_log::AddPlay(r, 0, {C(4, 3, 10)}, false);
    deal_log::AddPlay(r, 3, {}, false);
    // CloseLastTrick closes the open third trick with seat 0 as winner, since seat 3 only passed.
    deal_log::CloseLastTrick(r);
    ASSERT_EQ(r.tricks.size(), 3u);
    EXPECT_EQ(r.tricks[2].winner, 0);
}

TEST(DealLogRecording, TheWindowLinesNameSeatsCardsAndWinners) {
    const deal_log::LogLines lines = deal_log::Lines(SampleDeal());
    const std::vector<std::string> expected = {"【叫牌】",
                                               "  左家甲：宣",
                                               "  左家甲：舍 ♠A ♥10",
                                               "【第1墩】 我自己 赢",
                                               "  左家甲： ♦4",
                                               "  对家乙： ♦6",
                                               "  我自己： ♥9",
                                               "  右家丙： 过",
                                               "  左家甲： 过",
                                               "  对家乙： 过",
                                               "【第2墩】 右家丙 赢",
                                               "  我自己： ♥3 ♣3",
                                               "  右家丙： 小王 大王",
                                               "【结果】",
                                               "  我自己：+120",
                                               "  左家甲：-40",
                                               "  对家乙：-40",
                                               "  右家丙：-40"};
    EXPECT_EQ(lines.rows, expected);
    // These are the header rows of the two tricks: row 3 after the title and the two declarations,
    // and row 10 after trick 1's six plays. In the rows, suit 8 shows as ♠, 4 as ♥, 1 as ♦ and 2
    // as ♣, and suit 0 with rank 16 or 17 shows as a joker.
    EXPECT_EQ(lines.trickRows, (std::vector<int>{3, 10}));
}

// ---- files --------------------------------------------------------------------

TEST_F(Folder, ADealIsWrittenOnceAsJsonAndReadBackWhole) {
    ASSERT_TRUE(deal_log::SaveDeal(folder, SampleDeal(3)));
    // After a successful save, no ".tmp" file remains beside the deal file.
    EXPECT_FALSE(fs::exists(deal_log::DealFilePath(folder, 3) + ".tmp"));
    const deal_log::ReadResult read = deal_log::LoadDeal(folder, 3);
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(*read.record, SampleDeal(3));
}

TEST_F(Folder, TheNewestDealsAreKeptAndAnEarlierSittingsLaterDealsGo) {
    // This file outside the deals folder and the notes.txt inside it do not follow the deal file
    // naming, and both must survive the pruning.
    std::ofstream(folder + "/deals-notes.txt") << "mine";
    for (int n = 1; n <= deal_log::kKeptDeals + 5; ++n)
        ASSERT_TRUE(deal_log::SaveDeal(folder, SampleDeal(n)));
    std::ofstream(deal_log::DealsFolder(folder) + "/notes.txt") << "mine";
    auto kept = [&](int n) { return fs::exists(deal_log::DealFilePath(folder, n)); };
    // After saving deals 1 to kKeptDeals + 5, the five oldest (1 to 5) are gone and deals 6 onward
    // remain.
    EXPECT_FALSE(kept(5));
    EXPECT_TRUE(kept(6));
    EXPECT_TRUE(kept(deal_log::kKeptDeals + 5));
    // A new sitting starts again at deal 1: the files of the old one go.
    ASSERT_TRUE(deal_log::SaveDeal(folder, SampleDeal(1)));
    EXPECT_TRUE(kept(1));
    EXPECT_FALSE(kept(6));
    EXPECT_EQ(std::distance(fs::directory_iterator(deal_log::DealsFolder(folder)),
                            fs::directory_iterator()),
              2);  // deal 1 and the file that is not ours
}

TEST_F(Folder, NothingIsWrittenWhereTheFolderCannotBe) {
    // A plain file sits where the deals folder should be, so SaveDeal fails. It also fails under a
    // root that does not exist.
    std::ofstream(deal_log::DealsFolder(folder)) << "a file where the folder goes";
    EXPECT_FALSE(deal_log::SaveDeal(folder, SampleDeal()));
    EXPECT_FALSE(deal_log::SaveDeal("/nonexistent/vantry", SampleDeal()));
}

// Replaces the first occurrence only. When the piece is missing, it records a failure and returns
// the text unchanged, so the remaining cases still run.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct BadFile {
    const char* what;
    std::string text;
    const char* reason;  // a part of the line the player reads
};

TEST_F(Folder, ADamagedOrHostileFileIsRefusedWithAReason) {
    // The replacement strings follow ToJson's layout: keys followed by ": ", "version": 1, the
    // format name and amounts written as 120.0.
    const std::string good = deal_log::ToJson(SampleDeal());
    // Put in front of the six cards of the hand and of the two tricks.
    std::string oneMoreCard = R"({"suit":1,"rank":4,"id":1},)";
    std::string manyTricks;
    // kMaxTricks more tricks plus the two already present exceed the limit on tricks.
    for (std::size_t i = 0; i < deal_log::kMaxTricks; ++i)
        manyTricks += R"({"plays":[],"winner":-1},)";
    // Empty, truncated, non-UTF-8 and unclosed nested text all fail as invalid JSON. Deep nesting
    // that is closed parses but is refused because it is not an object. Every other case is valid
    // JSON with one field changed.
    const std::vector<BadFile> cases = {
        {"empty", "", "不是有效的 JSON"},
        {"cut short", good.substr(0, good.size() / 2), "不是有效的 JSON"},
        {"not UTF-8", Replaced(good, "左家甲", "\xff\xfe"), "不是有效的 JSON"},
        {"nested without end", std::string(200000, '['), "不是有效的 JSON"},
        {"deeply nested but whole", std::string(100000, '[') + std::string(100000, ']'),
         "不是对象"},
        {"another format", Replaced(good, "vantry-deal-log", "other"), "format"},
        {"a later version", Replaced(good, "\"version\": 1", "\"version\": 2"), "version"},
        {"another deal's file", Replaced(good, "\"deal\": 1", "\"deal\": 2"), "局数不符"},
        {"no hand", Replaced(good, "\"hand\"", "\"hands\""), "缺少 hand"},
        {"a fifth seat", Replaced(good, "\"position\": 1", "\"position\": 4"), "position"},
        {"a negative seat", Replaced(good, "\"position\": 1", "\"position\": -1"), "position"},
        {"a seat that is text", Replaced(good, "\"position\": 1", "\"position\": \"1\""),
         "position"},
        {"an id past 64 bits", Replaced(good, "\"id\": 40", "\"id\": 18446744073709551616"), "id"},
        {"an id past 255", Replaced(good, "\"id\": 40", "\"id\": 4000000000"), "id"},
        {"a fractional rank", Replaced(good, "\"rank\": 14", "\"rank\": 14.5"), "rank"},
        {"a rank below three", Replaced(good, "\"rank\": 14", "\"rank\": 2"), "rank"},
        {"a suit of two bits", Replaced(good, "\"suit\": 8", "\"suit\": 3"), "suit"},
        {"a joker with a suit", Replaced(good, "\"suit\": 0", "\"suit\": 4"), "suit 与 rank"},
        {"a card without a suit", Replaced(good, "\"suit\": 8", "\"suit\": 0"), "suit 与 rank"},
        {"seven cards in a hand", Replaced(good, "\"hand\": [", "\"hand\": [" + oneMoreCard),
         "cards"},
        {"too many tricks", Replaced(good, "\"tricks\": [", "\"tricks\": [" + manyTricks),
         "tricks"},
        {"three players", Replaced(good, "\"我自己\",", ""), "players"},
        {"a very long name", Replaced(good, "我自己", std::string(200, 'x')), "players"},
        {"a winner of no seat", Replaced(good, "\"winner\": 0", "\"winner\": 7"), "winner"},
        {"an amount that is text", Replaced(good, "120.0", "\"120\""), "results"},
        {"an amount past all coins", Replaced(good, "120.0", "1e300"), "results"},
    };
    for (const BadFile& c : cases) {
        WriteDealFile(1, c.text);
        const deal_log::ReadResult read = deal_log::LoadDeal(folder, 1);
        EXPECT_FALSE(read.record) << c.what;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
    }
}

TEST_F(Folder, OnlyARegularFileOfModestSizeIsRead) {
    // A missing file, a folder at the file path and a FIFO are each refused before any reading,
    // each with its own message.
    EXPECT_EQ(deal_log::LoadDeal(folder, 1).error, "找不到记录文件");
    fs::create_directories(deal_log::DealFilePath(folder, 1));
    EXPECT_EQ(deal_log::LoadDeal(folder, 1).error, "记录文件不是普通文件");
    ASSERT_EQ(mkfifo(deal_log::DealFilePath(folder, 2).c_str(), 0600), 0);
    EXPECT_EQ(deal_log::LoadDeal(folder, 2).error, "记录文件不是普通文件");
    std::string big = deal_log::ToJson(SampleDeal(3));
    // The JSON is valid, but padding it with kMaxFileBytes spaces puts the file over the size
    // limit, and it is refused for that alone.
    big.append(deal_log::kMaxFileBytes, ' ');
    WriteDealFile(3, big);
    EXPECT_EQ(deal_log::LoadDeal(folder, 3).error, "记录文件过大");
}

// ---- the replay ---------------------------------------------------------------

class Replay : public Folder {
  protected:
    // The deals folder goes under the harness's executable folder. Seat 0 gets bit 1, and a
    // six-card deal arrives. After the deal is marked ended, SampleDeal is saved as deal 1 for the
    // replay to load.
    void SetUp() override {
        h.process.executableDir = folder;
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 1;
        h.Receive(DealOf(1, HeartsThreeToEight()));
        h.client.protocol.dealInProgress = false;  // as after the settlement
        ASSERT_TRUE(deal_log::SaveDeal(folder, SampleDeal()));
    }
    // The cards the replay shows for seat p, as picture resource ids.
    std::vector<int> Shown(int p) {
        std::vector<int> ids;
        for (int k = 0; k < ui::DealLogWindow::kReplayCards; ++k) {
            const ui::Control& c = h.client.dealLogWindow.ReplayCard(p, k);
            if (c.visible)
                ids.push_back(c.picture.resourceId);
        }
        return ids;
    }
    std::array<std::size_t, 4> Counts() {
        return {Shown(0).size(), Shown(1).size(), Shown(2).size(), Shown(3).size()};
    }
    // Maps a card to its card code, then to its picture code, then to the resource id in the
    // picture table. The result is compared with what the replay shows.
    int Picture(const wire::Card& card) {
        return h.client.pictures
            .card[static_cast<std::size_t>(rules::PictureCode(rules::CardCodeOf(card)))];
    }
    void Click(const char* window, const char* name) {
        app::OnMouse(h.client, {window, name, 0}, {ui::MouseAction::Click});
    }
    Harness h;
};

TEST_F(Replay, StepsTrickByTrickInItsWindowAndLeavesTheTableAlone) {
    app::Client& c = h.client;
    // This copy of the table window is compared later to confirm that stepping the replay leaves
    // it unchanged.
    const ui::TableWindow before = c.tableWindow;
    // The replay button takes its deal number from the selected row of the list, here a padded
    // "1".
    c.heroWindow.Num.rows = {"           1"};
    c.heroWindow.Num.selectedRow = 0;
    c.heroWindow.window.visible = true;
    Click("Hero", "replayButton");
    ASSERT_TRUE(c.dealLog.replay.active) << c.tableWindow.Sysmsg[0].rows.back();
    EXPECT_TRUE(c.dealLogWindow.visible);
    EXPECT_TRUE(c.heroWindow.window.visible) << "the replay needs no room on the table";

    // Trick 1: each seat's cards of the trick, beside its name.
    EXPECT_EQ(c.dealLogWindow.title.caption, "回放第1局 第1/2墩 我自己赢");
    // In trick 1, seats 0 to 2 each played one card, and seat 3 only passed. Seat 3 shows no card,
    // but its name is still shown. The list selects row 3, the header row of trick 1.
    EXPECT_EQ(Counts(), (std::array<std::size_t, 4>{1, 1, 1, 0}));
    EXPECT_EQ(Shown(0), std::vector<int>{Picture(C(4, 9, 14))});
    EXPECT_EQ(c.dealLogWindow.replaySeat[3].caption, "右家丙");
    EXPECT_TRUE(c.dealLogWindow.replaySeat[3].visible);
    EXPECT_FALSE(c.dealLogWindow.previous.enabled);
    EXPECT_TRUE(c.dealLogWindow.next.enabled);
    EXPECT_EQ(c.dealLogWindow.lines.selectedRow, 3);

    Click("dealLog", "next");
    EXPECT_EQ(c.dealLogWindow.title.caption, "回放第1局 第2/2墩 右家丙赢");
    // In trick 2, seats 0 and 3 show two cards each, placed left to right.
    EXPECT_EQ(Counts(), (std::array<std::size_t, 4>{2, 0, 0, 2}));
    EXPECT_LT(c.dealLogWindow.ReplayCard(3, 0).left, c.dealLogWindow.ReplayCard(3, 1).left);
    EXPECT_FALSE(c.dealLogWindow.next.enabled);
    Click("dealLog", "next");  // past the last trick: it stays
    EXPECT_EQ(c.dealLogWindow.title.caption, "回放第1局 第2/2墩 右家丙赢");
    Click("dealLog", "previous");
    EXPECT_EQ(Counts(), (std::array<std::size_t, 4>{1, 1, 1, 0}));
    for (int p = 0; p < 4; ++p)  // the replay never draws on the table
        EXPECT_EQ(c.tableWindow.CardImages(p), const_cast<ui::TableWindow&>(before).CardImages(p))
            << p;
    EXPECT_EQ(c.tableWindow.shanImage, before.shanImage);
    EXPECT_EQ(c.tableWindow.first, before.first);

    Click("dealLog", "close");
    EXPECT_FALSE(c.dealLog.replay.active);
    EXPECT_EQ(Counts(), (std::array<std::size_t, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(c.dealLogWindow.replaySeat[0].visible);
    EXPECT_FALSE(c.dealLogWindow.visible) << "it was opened for the replay";
}

// The next deal starts 12 seconds after a settlement by itself: a replay
// runs on beside it while the window's list keeps recording the new deal.
TEST_F(Replay, RunsOnWhileTheNextDealIsDealtAndRecorded) {
    app::Client& c = h.client;
    ASSERT_TRUE(deal_log::StartReplay(c, 1));
    // The replay is moved to trick 2 before the new deal arrives, so the new deal must not reset
    // the step.
    Click("dealLog", "next");
    h.Receive(DealOf(1, Hearts({{9, 20}, {10, 21}, {11, 22}, {12, 23}, {13, 24}, {14, 25}})));
    EXPECT_TRUE(c.dealLog.replay.active);
    EXPECT_EQ(c.dealLogWindow.title.caption, "回放第1局 第2/2墩 右家丙赢");
    EXPECT_EQ(Counts(), (std::array<std::size_t, 4>{2, 0, 0, 2}));
    EXPECT_TRUE(c.dealLog.recording) << "the new deal is still logged";
    int hand = 0;
    for (const ui::Control& card : c.tableWindow.cardImage0)
        hand += card.visible ? 1 : 0;
    EXPECT_EQ(hand, 6) << "the new deal's hand";

    Click("dealLog", "close");
    // After closing, the window shows the deal in play again: the title returns to that deal, its
    // list is still empty and the step buttons are hidden.
    EXPECT_EQ(c.dealLogWindow.title.caption, "第1局") << "back to the deal in play";
    EXPECT_TRUE(c.dealLogWindow.lines.rows.empty());
    EXPECT_FALSE(c.dealLogWindow.next.visible);
}

TEST_F(Replay, IsRefusedForAMissingFileAndWithTheOptionOff) {
    app::Client& c = h.client;
    // A deal in play does not block a replay. A missing file does, and so does the dealLog option
    // being off, which also makes the key do nothing.
    c.protocol.dealInProgress = true;
    EXPECT_TRUE(deal_log::StartReplay(c, 1)) << "a deal in play does not stop a replay";
    deal_log::EndReplay(c);
    EXPECT_FALSE(deal_log::StartReplay(c, 2));
    EXPECT_EQ(c.tableWindow.Sysmsg[0].rows.back(), "第2局不能回放：找不到记录文件。");
    c.app.options.dealLog = false;
    EXPECT_FALSE(deal_log::StartReplay(c, 1));
    app::OnKey(c, {"MainForm", "Pic1", 0}, {deal_log::kDealLogKey, 0});
    EXPECT_FALSE(c.dealLogWindow.visible);
    EXPECT_FALSE(c.dealLog.replay.active);
}

// A long deal's lines outgrow the list: the wheel and the scroll bar move it.
TEST_F(Replay, TheListScrolls) {
    app::Client& c = h.client;
    ASSERT_TRUE(deal_log::StartReplay(c, 1));
    ui::Control& lines = c.dealLogWindow.lines;
    // A last top row above 1 means the list has more rows than it can show at once.
    ASSERT_GT(ui::LastTopRow(lines), 1);
    ui::MouseEvent scroll{ui::MouseAction::Scroll};
    scroll.scrollTo = 1;
    app::OnMouse(c, {"dealLog", "lines", 0}, scroll);
    EXPECT_EQ(ui::ShownTopRow(lines), 1);
}

TEST_F(Replay, TheKeyOpensTheWindowButNotFromTheChatBox) {
    app::Client& c = h.client;
    // In the chat box the key is taken as typing and does not open the window. On the table it
    // toggles the window, which is placed so its bottom stays above the hand's top.
    app::OnKey(c, {"MainForm", "Chat", 0}, {deal_log::kDealLogKey, 0});
    EXPECT_FALSE(c.dealLogWindow.visible);
    app::OnKey(c, {"MainForm", "Pic1", 0}, {deal_log::kDealLogKey, 0});
    EXPECT_TRUE(c.dealLogWindow.visible);
    const ui::Window& main = c.tableWindow.window;
    EXPECT_LT(c.dealLogWindow.top + c.dealLogWindow.height, main.top + c.tableView.handTop)
        << "it stays clear of the hand";
    app::OnKey(c, {"MainForm", "Pic1", 0}, {deal_log::kDealLogKey, 0});
    EXPECT_FALSE(c.dealLogWindow.visible);
}

}  // namespace
}  // namespace vantry::test

// The end of a deal through the dispatcher: four settlement records, the
// board, the players' coins, the records board, the info file and the
// countdown to the next deal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fakes.h"
#include "files/ini_file.h"
#include "settle/board_input.h"
#include "sound/sound.h"
#include "wire/messages.h"

namespace vantry::test {
namespace {

using net::GameFrame;

struct Result {
    std::uint8_t seat;
    bool winner;
    std::uint8_t coinResult;
    std::uint64_t finalAmount;
    std::uint8_t level = 0;
    std::uint8_t cardsLeft = 0;
};

GameFrame Record(const Result& r) {
    wire::Settlement s;
    s.seat = r.seat;
    s.baseStake = 100;
    s.goldCoins = true;
    for (std::uint8_t j = 0; j < r.cardsLeft; ++j)  // the card code 0x00040E07 + j
        s.remaining.push_back({static_cast<std::uint8_t>(7 + j), 14, 0, 4});
    s.place = 1;
    s.winner = r.winner;
    s.subtotal = 10;
    s.coinResult = r.coinResult;
    s.finalAmount = r.finalAmount;
    s.level = r.level;
    return wire::BuildSettlement(s);
}

class EndOfDeal : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("vantry-deal-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        h.process.executableDir = dir.string();
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 1;
        const char* names[] = {"我", "西风", "北斗", "东篱"};
        for (std::size_t p = 0; p < 4; ++p) {
            h.client.players.records[p].nickname = names[p];
            h.client.players.records[p].coins = 1000;
            h.client.players.joinTable[p] = {names[p], std::to_string(p)};
        }
        // The deal that ends here stopped the keep-alive when it started.
        h.timers.Stop(platform::TimerId::KeepAlive);
        h.socket.sent.clear();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Receive(const GameFrame& f) { h.Receive(f); }
    void ReceiveDeal() {
        Receive(Record({1, true, 1, 300, 7}));
        Receive(Record({2, false, 0, 1500, 3, 2}));
        Receive(Record({4, true, 1, 300}));
        Receive(Record({8, false, 2, 300}));
    }

    std::filesystem::path dir;
    Harness h;
};

TEST_F(EndOfDeal, TheBoardIsBuiltOnceAtTheFourthRecord) {
    Receive(Record({1, true, 1, 300}));
    Receive(Record({2, false, 0, 300}));
    Receive(Record({4, true, 1, 300}));
    EXPECT_FALSE(h.client.scoreWindow.window.visible);
    EXPECT_TRUE(h.client.scoreWindow.State[0].rows.empty());
    EXPECT_TRUE(h.client.net.holdPlayerLeave);
    EXPECT_TRUE(h.client.net.held[0].hold);
    h.client.tableWindow.shanImage[1].visible = h.client.tableWindow.first[0].visible = true;
    Receive(Record({8, false, 2, 300}));
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
    EXPECT_FALSE(h.client.tableWindow.shanImage[1].visible);  // the fans and badges go
    EXPECT_FALSE(h.client.tableWindow.first[0].visible);
    EXPECT_EQ(h.client.scoreWindow.State[0].rows.front(), "初始：");
    EXPECT_EQ(h.client.records.DealNumber, 1);
    EXPECT_FALSE(h.client.net.holdPlayerLeave);
    EXPECT_FALSE(h.client.protocol.dealInProgress);
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows,
              std::vector<std::string>{"请点击【继续】按钮继续游戏！"});
    EXPECT_EQ(h.client.tableWindow.Sysmsg[1].rows, std::vector<std::string>{"游戏将在15秒内开始"});
}

TEST_F(EndOfDeal, CoinsLevelsCountsAndTheRecordsBoardFollowTheResults) {
    ReceiveDeal();
    const auto& players = h.client.players.records;
    EXPECT_EQ(players[0].coins, 1300);
    EXPECT_EQ(players[0].wins, 1u);
    EXPECT_EQ(players[1].coins, 0);  // 1000 - 1500 is shown as 0
    EXPECT_EQ(players[1].losses, 1u);
    EXPECT_EQ(players[3].coins, 1000);  // coin result 2 changes nothing
    EXPECT_EQ(players[3].wins + players[3].losses, 0u);
    EXPECT_EQ(h.client.tableWindow.Cash[0].caption, "1300金币");
    EXPECT_EQ(h.client.tableWindow.Level[0].caption, "第七级");
    EXPECT_EQ(h.client.tableWindow.Level[2].caption, "");  // level 0 leaves it
    EXPECT_EQ(h.client.heroWindow.Grade[1].rows, std::vector<std::string>{"-1500"});
    EXPECT_EQ(h.client.heroWindow.Num.rows, std::vector<std::string>{"           1"});
    EXPECT_EQ(h.client.scoreWindow.ID[2].caption, "北斗");
    EXPECT_EQ(h.client.scoreWindow.Tou[2].picture.resourceId, 242);
    // The two cards left in the left-hand player's hand are turned up.
    EXPECT_EQ(h.client.tableState.seats[1].count, 2);
    const auto& slots = h.client.tableState.seats[1].slots;
    EXPECT_EQ(slots[0].card + slots[1].card, 0x00040E07u + 0x00040E08u);  // sorted, both there

    files::classIniFile file(settle::InfoFilePath(h.client));
    EXPECT_EQ(file.GetIniKey("juNum:1", "name( 1 )"), "西风");
    EXPECT_EQ(file.GetIniKey("juNum:1", "count( 5 )( 0 )"), "总分：- 1500金币");
}

TEST_F(EndOfDeal, AnOversizedInfoFileIsSetAsideAndTheDealStartsAFreshOne) {
    const std::string path = settle::InfoFilePath(h.client);
    { std::ofstream(path, std::ios::binary) << "[juNum:1]\nname( 1 )=old\n"; }
    std::filesystem::resize_file(path, files::kIniFileMax + 1);
    ReceiveDeal();
    EXPECT_EQ(std::filesystem::file_size(files::SetAsideName(path)), files::kIniFileMax + 1);
    files::classIniFile file(path);
    EXPECT_EQ(file.GetIniKey("juNum:1", "name( 1 )"), "西风");
    const auto& lines = h.client.tableWindow.Sysmsg[0].rows;
    EXPECT_NE(std::find(lines.begin(), lines.end(), settle::kInfoFileSetAside), lines.end());

    // Double-clicking the deal on the records board reads the fresh file.
    settle::ShowRecordedDeal(h.client, 1);
    EXPECT_EQ(h.client.scoreWindow.ID[1].caption, "西风");
}

TEST_F(EndOfDeal, WithThePluginTheFourthRecordIsKeptForTheChestShow) {
    h.client.props.Prop_GameDllState = 1;
    h.client.props.PropsLines[0] = "chest";
    ReceiveDeal();
    EXPECT_FALSE(h.client.scoreWindow.window.visible);
    EXPECT_EQ(h.client.settle.KeptRecord.seat, 8);
    EXPECT_EQ(h.client.props.ShowState, 1);
    EXPECT_TRUE(h.client.props.ShowPending);
    EXPECT_TRUE(h.client.props.PropsLines[0].empty());
    EXPECT_EQ(h.client.records.DealNumber, 0);
}

// The cards left in a hand are shown whole, at the card picture's size,
// whether their image last showed a played card (stretched small) or nothing.
TEST_F(EndOfDeal, TheCardsLeftInAHandAreShownAtTheSizeOfTheSeatsCardImages) {
    auto& images = h.client.tableWindow.cardImage1;  // seat 2 sits left of seat 1
    // Whatever size an image was left at, the revealed cards have the size
    // of the seat's card images, not the larger one of the card pictures.
    images[0].Place(0, 0, 80, 108);
    images[0].stretch = true;
    images[1].Place(0, 0, 92, 122);
    images[1].stretch = false;
    for (std::size_t i = 0; i < 6; ++i)  // as the deal gave them out
        h.client.tableState.seats[1].slots[i].image = static_cast<std::int16_t>(i);
    ReceiveDeal();
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(images[i].visible) << i;
        EXPECT_NE(images[i].picture.resourceId, 0) << i;
        EXPECT_EQ(images[i].width, 80) << i;
        EXPECT_EQ(images[i].height, 108) << i;
    }
}

TEST_F(EndOfDeal, TheReadyCountdownSendsOneContinueFrameAfterTwelveSeconds) {
    ReceiveDeal();
    const ui::Control& number = h.client.tableWindow.Number;
    EXPECT_EQ(number.caption, "12");
    std::vector<std::pair<std::string, ui::Color>> shown;
    for (int second = 0; second < 11; ++second) {
        h.Ticks(20);  // one step every 20 ticks of 50 ms
        shown.emplace_back(number.caption, number.foreColor);
    }
    EXPECT_EQ(shown[0], std::make_pair(std::string("11"), ui::kGreen));
    EXPECT_EQ(shown[5], std::make_pair(std::string("6"), ui::kGreen));
    EXPECT_EQ(shown[6], std::make_pair(std::string("5"), ui::kRed));
    EXPECT_TRUE(h.socket.SentFrames().empty());
    h.Ticks(20 + 1);  // the twelfth step queues the frame; the next tick sends it
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(wire::ReadTableRequest(sent[0]), (wire::TableRequest{.seat = 1, .ready = true}));
    EXPECT_FALSE(number.visible);
    EXPECT_TRUE(h.client.settle.TableCleared);
    h.Ticks(400);
    EXPECT_EQ(h.socket.SentFrames().size(), 1u);
}

TEST_F(EndOfDeal, TheBoardSoundsAndARandomSeatingRoomShowsTheNoticeAfterTheContinue) {
    h.client.settle.randomSeating = h.client.settle.noticePlaced = true;
    ReceiveDeal();
    ASSERT_FALSE(h.sound.played.empty());
    EXPECT_NE(h.sound.played.back().path.find(sound::EffectFile(sound::Effect::Settlement)),
              std::string::npos);
    EXPECT_FALSE(h.client.tableWindow.LblShuffle.visible);
    h.Ticks(12 * 20 + 1);
    EXPECT_TRUE(h.client.tableWindow.LblShuffle.visible);
    EXPECT_TRUE(h.timers.IsRunning(platform::TimerId::Shuffle));
}

}  // namespace
}  // namespace vantry::test

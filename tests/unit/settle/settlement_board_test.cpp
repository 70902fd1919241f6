// The settlement board of one deal, line by line, and the records kept of it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "settle/records.h"
#include "settle/settlement_board.h"

namespace vantry::settle {
namespace {

using Lines = std::vector<std::string>;

// Seat bits 1, 2, 4, 8 sit at positions 0, 1, 2, 3 (the local seat is 1).
int PositionOf(std::uint8_t bits) {
    // Counts the halvings until the value is at most 1, giving floor(log2). For example, 8 gives 3
    // and 4 gives 2. The & 3 keeps the result in 0..3, so 0 and 1 both give 0 and 16 would also
    // give 0.
    int log = 0;
    for (std::uint8_t v = bits; v > 1; v /= 2)
        ++log;
    return log & 3;
}

// Two winners (one with plugin lines and a colour suffix), a loser with a
// final amount of 0 and a record with coin result 2; multiplier 10.
struct FourRecords {
    // One record per seat, in the order they are fed to BuildBoard.
    std::array<wire::Settlement, 4> records;
    // The room and player context the board is built from.
    BoardInputs in;

    FourRecords() {
        for (wire::Settlement& r : records) {  // unless set below: lost, in 金条, no level
            r.goldCoins = false;
            r.coinResult = 0;
            r.level = 0;
        }
        wire::Settlement& a = records[0];
        a.seat = 1;
        a.goldCoins = true;
        a.place = 1;
        a.winner = true;
        a.subtotal = 123;
        a.coinResult = 1;
        a.finalAmount = 1230;
        a.level = 5;
        // Seat 4 is position 2, which is why the friend line names 北斗.
        a.friendSeat = 4;
        a.findFriend = 1;
        a.declared = 1;
        // givenUp 2 appears in the expected lines as 舍2件：× 4.
        a.givenUp = 2;
        // Gives 服务费5% here; position 2, with no fee set, shows 服务费0%.
        a.feePercent = 5;

        wire::Settlement& b = records[1];
        b.seat = 2;
        b.place = 3;
        b.lostLead = 1;

        wire::Settlement& c = records[2];
        c.seat = 4;
        c.place = 2;
        c.winner = true;
        c.subtotal = 123;
        c.coinResult = 1;
        c.finalAmount = 500;
        c.showedRedAce = 1;
        c.holds = 15;  // 2^15 does not fit: the line is left out

        wire::Settlement& d = records[3];
        d.seat = 8;
        d.place = 4;
        d.subtotal = 50;
        d.coinResult = 2;
        d.finalAmount = 77;
        d.capped = 1;
        d.spreadReported = 1;
        d.counterHolds = 1;
        d.baseStake = 100;

        in.startCoinCaptions = {"5000金币", "300金币", "8000金币", "20金条"};
        in.nicknames = {"我", "西风", "北斗", "东篱"};
        in.dealWealthText = "10";
        in.wealthMultiplier = 10;
        in.feeLabel = "服务费";
        // Per the expected lines, the text splits into "A" and "B" in place of the three empty
        // plugin lines. The digits are read as position 2's colour, which the test checks as red.
        in.propsLines[2] = "A00000255|B";
        // This bonus is added to the final amount of 500, making 510 for position 2.
        in.propsBonus[2] = 10;
        in.positionOf = PositionOf;
    }
};

// These three header lines open each of the first four lists; position 3's caption is in 金条
// because goldCoins is false for it.
const Lines kHead(int p) {
    const char* caps[] = {"5000金币", "300金币", "8000金币", "20金条"};
    return {std::string("初始：") + caps[p], "", "房间底金：100金币"};
}

// Concatenates the line groups in order, so each expected list reads as head, plugin lines, then
// body.
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& l : parts)
        all.insert(all.end(), l.begin(), l.end());
    return all;
}

TEST(SettlementBoard, BuildsEveryLineOfAllEightLists) {
    FourRecords f;
    const Board b = BuildBoard(f.records, f.in);
    const std::string dashes21(21, '-');
    const std::string dashes11(11, '-');
    // Stands in the plugin-line slots for positions that have no plugin text.
    const Lines pad = {"", "", ""};

    // The subtotal of 123 times the multiplier of 10 gives 1230. With no bonus, the final line
    // repeats that total.
    EXPECT_EQ(b.State[0], Join({kHead(0),
                                pad,
                                {"贡",
                                 "",
                                 "",
                                 "找朋友： × 2",
                                 "朋友：北斗",
                                 "",
                                 "",
                                 "宣： × 2",
                                 "",
                                 "",
                                 "",
                                 "舍2件：× 4",
                                 "",
                                 "",
                                 dashes21,
                                 "小计： 123金币",
                                 "财富加倍 ×10",
                                 "总分：1230金币",
                                 dashes11,
                                 "",
                                 "",
                                 "服务费5%",
                                 "",
                                 "总分：1230金币"}}));
    // A loss with a final amount of 0 shows " 0" with no minus sign, both in the subtotal and in
    // the totals.
    EXPECT_EQ(b.State[1], Join({kHead(1),
                                pad,
                                {"非留家",
                                 "",
                                 "丢失出牌权",
                                 " ",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 dashes21,
                                 "小计：0金币",
                                 "财富加倍 ×10",
                                 "总分： 0金币",
                                 dashes11,
                                 "",
                                 "",
                                 "",
                                 "",
                                 "总分： 0金币"}}));
    // The multiplied total still shows 1230, but the last line uses the final amount plus the
    // bonus: 500 + 10 = 510.
    EXPECT_EQ(b.State[2], Join({kHead(2),
                                {"A", "B", ""},
                                {"非贡",
                                 "",
                                 "",
                                 " ",
                                 "",
                                 "亮红A × 2",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 dashes21,
                                 "小计： 123金币",
                                 "财富加倍 ×10",
                                 "总分：1230金币",
                                 dashes11,
                                 "",
                                 "",
                                 "服务费0%",
                                 "",
                                 "总分：510金币"}}));
    // The multiplied loss is 50 × 10 = 500, but the capped line precedes a final total of only
    // -77.
    EXPECT_EQ(b.State[3], Join({kHead(3),
                                pad,
                                {"留家",
                                 "",
                                 "",
                                 " ",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "摊报： × 8",
                                 "",
                                 "",
                                 "反揣1次：× 2",
                                 dashes21,
                                 "小计：- 50金币",
                                 "财富加倍 ×10",
                                 "总分：- 500金币",
                                 dashes11,
                                 "  金币封顶",
                                 "",
                                 "",
                                 "",
                                 "总分：- 77金币"}}));
    // Lists 4 to 7 each hold one summary line: 最终分 for the two winners and 总分 for the others.
    EXPECT_EQ(b.State[4], Lines{"最终分：1230金币"});
    EXPECT_EQ(b.State[5], Lines{"总分： 0金币"});
    EXPECT_EQ(b.State[6], Lines{"最终分：510金币"});
    EXPECT_EQ(b.State[7], Lines{"总分：- 77金币"});

    // Only position 2 has plugin text, so only its colour differs from black.
    EXPECT_EQ(b.stateColor[2], ui::kRed);  // 255: red in the low byte
    EXPECT_EQ(b.stateColor[0], ui::kBlack);
    EXPECT_EQ(b.outcomes[2].finalAmount, 510);  // the plugin's bonus is added
    EXPECT_EQ(b.outcomes[1].heroEntry, "0");    // a loss of 0 is not "-0"
    EXPECT_EQ(b.outcomes[3].heroEntry, "-77");
}

// With one winner the place line at index 6 shows places. Seat 8, having declared and come fourth,
// gets the mud line instead.
TEST(SettlementBoard, OneOrThreeWinnersShowPlacesAndTheDeclarerInTheMud) {
    FourRecords f;
    f.records[2].winner = false;  // one winner
    f.records[0].declared = 0;
    f.records[3].reported = 1;  // declared and came fourth: mode 2
    const Board b = BuildBoard(f.records, f.in);
    EXPECT_EQ(b.State[0][6], "第 1名");
    EXPECT_EQ(b.State[1][6], "第 3名");
    EXPECT_EQ(b.State[3][6], "被打在泥里： × 2");
}

// The spread-reported byte shows its 摊报 line for any nonzero value. Only the value 1 turns
// position 3 into the declarer; 2 and 255 leave the plain place line.
TEST(SettlementBoard, Byte77ShowsItsLineAboveZeroButMakesADeclarerOnlyAtOne) {
    struct Case {
        std::uint8_t byte77;
        const char* placeLine;
    };
    for (const Case& c : {Case{1, "被打在泥里： × 2"}, Case{2, "第 4名"}, Case{255, "第 4名"}}) {
        FourRecords f;
        f.records[2].winner = false;  // one winner
        f.records[0].declared = 0;
        f.records[3].spreadReported = c.byte77;  // the only declaration, fourth place
        const Board b = BuildBoard(f.records, f.in);
        EXPECT_EQ(b.State[3][6], c.placeLine) << int(c.byte77);
        EXPECT_NE(std::find(b.State[3].begin(), b.State[3].end(), "摊报： × 8"), b.State[3].end())
            << int(c.byte77);
    }
}

// A multiplier of 0 drops the subtotal, the 财富加倍 line and the 21-dash rule, leaving the
// unmultiplied 123 as the total.
TEST(SettlementBoard, WithoutAMultiplierThereIsNoSubtotal) {
    FourRecords f;
    f.in.wealthMultiplier = 0;
    f.in.dealWealthText = "1";
    const Board b = BuildBoard(f.records, f.in);
    for (const Lines& list : b.State) {
        for (const std::string& line : list) {
            EXPECT_EQ(line.find("小计"), std::string::npos);
            EXPECT_EQ(line.find("财富加倍"), std::string::npos);
            EXPECT_NE(line, std::string(21, '-'));
        }
    }
    EXPECT_NE(std::find(b.State[0].begin(), b.State[0].end(), "总分：123金币"), b.State[0].end());
}

// With feeLabelOnly set, the label appears without a percentage.
TEST(SettlementBoard, AFeeLabelAloneWhenTheRoomSaysSo) {
    FourRecords f;
    f.in.feeLabelOnly = true;
    const Board b = BuildBoard(f.records, f.in);
    EXPECT_NE(std::find(b.State[0].begin(), b.State[0].end(), "服务费"), b.State[0].end());
}

// Each test writes info.qv in a directory named by the process id, removed in TearDown.
class InfoFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("vantry-records-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        file.SetPath(dir.string(), "info.qv");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    files::classIniFile file;
};

// Saving and reloading a board returns every line with its leading spaces removed, and an empty
// line as " ".
TEST_F(InfoFile, ASavedBoardLoadsBackWithEmptyLinesAsOneSpace) {
    FourRecords f;
    const Board b = BuildBoard(f.records, f.in);
    ui::ScoreWindow score;
    for (std::size_t i = 0; i < 8; ++i)
        score.State[i].rows = b.State[i];
    for (std::size_t p = 0; p < 4; ++p)
        score.State[p].foreColor = b.stateColor[p];
    // Each seat has a nickname and an avatar index; -1 stands for no avatar.
    SaveDealRecord(file, score, 3,
                   {SeatIdentity{"我", 1}, {"西风", 12}, {"北斗", 0}, {"东篱", -1}});

    ui::ScoreWindow loaded;
    // The callback maps an avatar index to a resource id, so 12 becomes 252.
    LoadDealRecord(file, loaded, 3, [](int index) { return 240 + index; });
    for (std::size_t i = 0; i < 8; ++i) {
        Lines expected = b.State[i];
        for (std::string& line : expected) {
            // Values come back trimmed; an empty one as one space.
            while (!line.empty() && line.front() == ' ')
                line.erase(0, 1);
            if (line.empty())
                line = " ";
        }
        EXPECT_EQ(loaded.State[i].rows, expected) << "list " << i;
    }
    EXPECT_EQ(loaded.State[2].foreColor, ui::kRed);
    EXPECT_EQ(loaded.ID[1].caption, "西风");
    EXPECT_EQ(loaded.Tou[1].picture.resourceId, 252);
    // Avatar -1 leaves the picture at its default of 0.
    EXPECT_EQ(loaded.Tou[3].picture.resourceId, 0);  // no avatar: unchanged

    ui::ScoreWindow missing;
    missing.State[0].rows = {"kept"};
    // Deal 9 was never saved, so loading it changes neither the lines nor the names.
    LoadDealRecord(file, missing, 9, [](int) { return 0; });
    EXPECT_EQ(missing.State[0].rows, Lines{"kept"});
    EXPECT_EQ(missing.ID[0].caption, "");
}

// A nickname from the server that holds line breaks stays the name of its
// own deal: it cannot plant a deal that has not been played yet.
TEST_F(InfoFile, ANicknameWithLineBreaksCannotPlantAnotherDeal) {
    ui::ScoreWindow score;
    score.State[0].rows = {"胜利"};
    // The nickname holds line breaks followed by text shaped like a deal 2 section.
    const std::string hostile = "x\n[juNum:2]\ncount( 0 )=1\ncount( 0 )( 0 )=injected\n";
    SaveDealRecord(file, score, 1,
                   {SeatIdentity{hostile, 1}, {"西风", 2}, {"北斗", 3}, {"东篱", 4}});

    ui::ScoreWindow notYetPlayed;
    notYetPlayed.State[0].rows = {"kept"};
    // Only deal 1 was saved, so deal 2 loads nothing.
    LoadDealRecord(file, notYetPlayed, 2, [](int) { return 0; });
    EXPECT_EQ(notYetPlayed.State[0].rows, Lines{"kept"});
    EXPECT_EQ(notYetPlayed.ID[0].caption, "");

    ui::ScoreWindow first;
    LoadDealRecord(file, first, 1, [](int) { return 0; });
    // The line breaks come back as spaces inside deal 1's name.
    EXPECT_EQ(first.ID[0].caption, "x [juNum:2] count( 0 )=1 count( 0 )( 0 )=injected");
    EXPECT_EQ(first.ID[1].caption, "西风");
    EXPECT_EQ(first.State[0].rows, Lines{"胜利"});
}

TEST(RecordsBoard, RowsTotalsAndDealNumbers) {
    ui::HeroWindow hero;
    RecordsState records;
    for (int deal = 1; deal <= 7; ++deal) {
        // Each deal gives position 0 a win of 100, position 1 a loss of 0 and position 2 a loss of
        // 30; position 3 gets nothing.
        AddDealResult(hero, records, 0, 100, true);
        AddDealResult(hero, records, 1, 0, false);
        AddDealResult(hero, records, 2, 30, false);
        FinishDealRow(hero, records);
    }
    EXPECT_EQ(hero.Num.rows.back(), "           7");  // 11 spaces and "7"
    // A loss of 0 is written as "0", not "-0".
    EXPECT_EQ(hero.Grade[1].rows.back(), "0");
    EXPECT_EQ(hero.Grade[2].rows.back(), "-30");
    // The totals sum over seven deals: 7 × 100 = 700 and 7 × -30 = -210.
    EXPECT_EQ(hero.sunScore[0].caption, "700");
    EXPECT_EQ(hero.sunScore[2].caption, "-210");
    EXPECT_EQ(records.DealNumber, 7);
    // DealSection names the info-file section of a deal.
    EXPECT_EQ(DealSection(7), "juNum:7");
}

}  // namespace
}  // namespace vantry::settle

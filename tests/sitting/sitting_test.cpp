// Whole sittings: the client core against the practice server's own table
// logic, several deals in a row, checked as a player sees them after each.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/events.h"
#include "chat/quick_phrases.h"
#include "deal_log/deal_log.h"
#include "files/ini_file.h"
#include "sitting.h"
#include "table/keyboard_play.h"
#include "table/picture_catalog.h"
#include "text/gbk.h"
#include "ui/list_box.h"
#include "wire/messages.h"
#include "wire/phrases.h"

namespace vantry::test {
namespace {

using ::testing::IsEmpty;
using ::testing::Test;

constexpr int kDeals = 3;

const std::vector<std::string>& Rows(const ui::Control& list) {
    return list.rows;
}

// The amount in a board line such as "总分：- 1230金币" (the sign kept).
double Amount(const std::string& line) {
    std::string digits;
    bool negative = false;
    for (char c : line) {
        if (c == '-')
            negative = true;
        else if (c >= '0' && c <= '9')
            digits += c;
    }
    const double value = digits.empty() ? 0 : std::strtod(digits.c_str(), nullptr);
    return negative ? -value : value;
}

// The first line of a list that starts with `prefix`, or nothing.
std::optional<std::string> LineStarting(const ui::Control& list, const std::string& prefix) {
    for (const std::string& row : list.rows)
        if (row.rfind(prefix, 0) == 0)
            return row;
    return std::nullopt;
}

// The finishing badges as they appear during a deal, in order.
struct BadgeWatch {
    const app::Client& client;
    std::array<bool, 4> shown{};
    std::vector<int> pictures;  // resource ids, in order of appearance

    void operator()() {
        for (std::size_t p = 0; p < 4; ++p) {
            const ui::Control& badge = client.tableWindow.first[p];
            if (badge.visible && !shown[p])
                pictures.push_back(badge.picture.resourceId);
            shown[p] = badge.visible;
        }
    }
};

class SittingTest : public Test {
  protected:
    explicit SittingTest(server::TableConfig config = QuickTable()) : s(config) {}
    // The server's table took every frame the client sent.
    void TearDown() override { EXPECT_THAT(s.Complaints(), IsEmpty()); }

    void SitAndCheck() {
        s.SitDown();
        ASSERT_TRUE(s.h.client.protocol.loginAccepted);
        ASSERT_EQ(s.h.client.players.seatedCount, 4);
    }

    // What the settlement board of the deal just ended must show.
    void CheckBoard(int deal, int multiplier) {
        const app::Client& c = s.h.client;
        SCOPED_TRACE("deal " + std::to_string(deal));
        EXPECT_TRUE(c.scoreWindow.window.visible)
            << "the settlement board is shown after every deal";
        for (std::size_t p = 0; p < 4; ++p) {
            const ui::Control& list = c.scoreWindow.State[p];
            const auto total = LineStarting(list, "总分：");
            ASSERT_TRUE(total) << "position " << p;
            if (multiplier > 1) {
                const auto subtotal = LineStarting(list, "小计：");
                ASSERT_TRUE(subtotal) << "position " << p;
                EXPECT_TRUE(LineStarting(list, "财富加倍 ×" + std::to_string(multiplier)));
                EXPECT_EQ(Amount(*total), multiplier * Amount(*subtotal)) << *total;
            } else {
                EXPECT_FALSE(LineStarting(list, "小计："));
                EXPECT_FALSE(LineStarting(list, "财富加倍"));
            }
        }
        // The records board: one row per deal, the last one this deal's.
        const ui::HeroWindow& hero = c.heroWindow;
        ASSERT_EQ(Rows(hero.Num).size(), static_cast<std::size_t>(deal));
        const std::string number = std::to_string(deal);
        EXPECT_EQ(hero.Num.rows.back(), std::string(12 - number.size(), ' ') + number);
        for (std::size_t p = 0; p < 4; ++p) {
            ASSERT_EQ(hero.Grade[p].rows.size(), static_cast<std::size_t>(deal));
            const std::string& summary = c.scoreWindow.State[p + 4].rows.back();
            EXPECT_EQ(Amount(hero.Grade[p].rows.back()), Amount(summary)) << summary;
        }
        // Every column shows its last row.
        for (const ui::Control* list :
             {&hero.Num, &hero.Grade[0], &hero.Grade[1], &hero.Grade[2], &hero.Grade[3]})
            EXPECT_GE(list->topRow + ui::VisibleListRows(*list),
                      static_cast<int>(list->rows.size()));
        // The continue button answers again.
        EXPECT_FALSE(c.buttons.startDisabled);
    }

    // Every deal so far is in the info file as its board showed it.
    void CheckInfoFile(int deals) {
        const files::classIniFile file(s.InfoFile());
        for (int n = 1; n <= deals; ++n) {
            const std::string section = "juNum:" + std::to_string(n);
            EXPECT_FALSE(file.GetIniKey(section, "count( 0 )").empty()) << section;
            EXPECT_FALSE(file.GetIniKey(section, "name( 0 )").empty()) << section;
        }
        const std::string next = "juNum:" + std::to_string(deals + 1);
        EXPECT_TRUE(file.GetIniKey(next, "count( 0 )").empty()) << "no section before its deal";
    }

    Sitting s;
};

class WealthRoomSitting : public SittingTest {
  protected:
    static server::TableConfig Config() {
        server::TableConfig config = QuickTable();
        config.wealthMultiplier = 10;
        return config;
    }
    WealthRoomSitting() : SittingTest(Config()) {}
};

TEST_F(SittingTest, ThreeDealsContinuedByTheButton) {
    SitAndCheck();
    BadgeWatch badges{s.h.client, {}, {}};
    s.observers.push_back([&] { badges(); });
    s.ClickContinue();  // ready for the first deal
    for (int deal = 1; deal <= kDeals; ++deal) {
        badges.pictures.clear();
        ASSERT_TRUE(s.PlayToSettlement()) << "deal " << deal << " did not end";
        CheckBoard(deal, 1);
        CheckInfoFile(deal);
        // Every deal starts its finishing places from the first.
        ASSERT_FALSE(badges.pictures.empty()) << "deal " << deal;
        for (std::size_t k = 0; k < badges.pictures.size(); ++k)
            EXPECT_EQ(badges.pictures[k], s.h.client.pictures.finishingPlace[k])
                << "deal " << deal << ", badge " << k;

        // One press of continue sends one ready frame; a second press nothing.
        const int readyBefore = s.ReadyFramesSent();
        s.ClickContinue();
        s.ClickContinue();
        s.Advance(500);
        EXPECT_EQ(s.ReadyFramesSent(), readyBefore + 1) << "deal " << deal;
        EXPECT_TRUE(s.h.client.buttons.startDisabled);
    }
}

// The host compares the windows with the model only after a tick that did
// more than count (every test's harness checks that such a tick changed
// nothing): seated and waiting, and for most of a deal, ticks are quiet.
TEST_F(SittingTest, MostTicksOfASittingChangeNothingOnScreen) {
    SitAndCheck();
    int ticks = 0;
    int quiet = 0;
    s.observers.push_back([&] {
        ++ticks;
        quiet += s.h.client.app.quietTick ? 1 : 0;
    });
    s.Advance(5000);
    EXPECT_GE(quiet, ticks * 9 / 10) << "seated, waiting for the first deal";
    s.ClickContinue();
    for (int deal = 1; deal <= kDeals; ++deal) {
        ticks = quiet = 0;
        ASSERT_TRUE(s.PlayToSettlement()) << "deal " << deal << " did not end";
        EXPECT_GE(quiet, ticks / 2) << "deal " << deal;
        s.ClickContinue();
    }
}

TEST_F(SittingTest, TheReadyCountdownContinuesOnceAndClearsTheTable) {
    SitAndCheck();
    s.ClickContinue();
    BadgeWatch badges{s.h.client, {}, {}};
    s.observers.push_back([&] { badges(); });
    for (int deal = 1; deal <= kDeals; ++deal) {
        badges.pictures.clear();
        ASSERT_TRUE(s.PlayToSettlement()) << "deal " << deal;
        ASSERT_FALSE(badges.pictures.empty());
        EXPECT_EQ(badges.pictures.front(), s.h.client.pictures.finishingPlace[0])
            << "deal " << deal;
        CheckBoard(deal, 1);
        // Nobody presses continue: the countdown sends the ready frame by itself,
        // and a late press during the wait for the deal adds nothing.
        const int readyBefore = s.ReadyFramesSent();
        ASSERT_TRUE(s.RunUntil([&] { return s.ReadyFramesSent() > readyBefore; }, 15000));
        EXPECT_EQ(s.h.client.tableState.FinishCount, 0);
        EXPECT_TRUE(s.h.client.buttons.startDisabled);
        s.ClickContinue();
        s.Advance(500);
        EXPECT_EQ(s.ReadyFramesSent(), readyBefore + 1) << "deal " << deal;
    }
}

// The server starts the first deal by its own clock when nobody presses
// start. A press in the middle of the deal then does nothing at all, and the
// settlement offers continue, in its picture and its message line, which the
// next deal takes away again.
TEST_F(SittingTest, StartRestsWhileADealRunsAndContinueFollowsEachSettlement) {
    SitAndCheck();
    app::Client& c = s.h.client;
    const auto& bar = c.pictures.bottomBar;
    EXPECT_EQ(c.tableWindow.AnNiu[ui::AnNiuStart].picture.resourceId, bar[4]) << "start";
    ASSERT_TRUE(s.RunUntil([&] { return c.protocol.dealInProgress; }, 40000));
    for (int deal = 1; deal <= kDeals; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        const int readyBefore = s.ReadyFramesSent();
        ASSERT_TRUE(s.RunUntil([&] { return c.tableWindow.Time_Img.visible; }, 20000));
        s.ClickContinue();
        EXPECT_FALSE(c.tableWindow.OK[0].visible) << "no ready badge over the hand";
        EXPECT_TRUE(c.tableWindow.Time_Img.visible) << "the turn clock stays";
        ASSERT_TRUE(s.PlayToSettlement());
        EXPECT_EQ(s.ReadyFramesSent(), readyBefore);
        EXPECT_EQ(c.tableWindow.AnNiu[ui::AnNiuStart].picture.resourceId, bar[6]) << "continue";
        EXPECT_EQ(Rows(c.tableWindow.Sysmsg[0]),
                  std::vector<std::string>{"请点击【继续】按钮继续游戏！"});
        s.ClickContinue();
        ASSERT_TRUE(s.RunUntil([&] { return c.protocol.dealInProgress; }, 20000));
        EXPECT_TRUE(c.tableWindow.Sysmsg[0].rows.empty());
        EXPECT_TRUE(c.tableWindow.Sysmsg[1].rows.empty());
    }
}

// On the small screen and the full one, across deals and settlements, no
// control that shows runs past the table's edges, and no picture is cut by a
// box smaller than itself.
class ScreenSitting : public SittingTest, public ::testing::WithParamInterface<app::ScreenSize> {};

TEST_P(ScreenSitting, EverythingShownStaysWholeOnTheTable) {
    s.screen = GetParam();
    SitAndCheck();
    const app::Client& c = s.h.client;
    std::set<std::string> faults;
    s.observers.push_back([&] {
        const ui::Control& table = c.tableWindow.Pic1;
        c.tableWindow.ForEachControl([&](const char* name, int index, const ui::Control& control) {
            if (!control.visible || &control == &table || std::string(name) == "Pic2")
                return;
            const std::string where = std::string(name) + "(" + std::to_string(index) + ")";
            if (control.left < 0 || control.top < 0 || control.left + control.width > table.width ||
                control.top + control.height > table.height)
                faults.insert(where + " runs off the table");
            const auto size = table::ResourcePictureSize(control.picture.resourceId);
            if (control.kind == ui::ControlKind::Image && !control.stretch && size &&
                (control.width < size->width || control.height < size->height))
                faults.insert(where + " cuts its picture");
        });
    });
    s.ClickContinue();
    for (int deal = 1; deal <= kDeals; ++deal) {
        ASSERT_TRUE(s.PlayToSettlement()) << "deal " << deal;
        s.Advance(3000);  // the others say ready
        s.ClickContinue();
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(SmallAndFull, ScreenSitting,
                         ::testing::Values(app::ScreenSize{800, 600}, app::ScreenSize{1024, 768}));

// Missed turns: the third in a row hides the table and says why, in the
// message line and the chat history; the player's next turn then asks the
// desktop for attention. 托管 answers every turn at once instead, and counts
// none of them.
class UnattendedSitting : public SittingTest {
  protected:
    static server::TableConfig Config() {
        server::TableConfig config = QuickTable();
        config.unattendedLimit = 3;
        return config;
    }
    UnattendedSitting() : SittingTest(Config()) {}
};

TEST_F(UnattendedSitting, TheTableSaysWhyItHidesAndCallsThePlayerBack) {
    SitAndCheck();
    app::Client& c = s.h.client;
    s.playTurns = false;
    s.ClickContinue();
    ASSERT_TRUE(s.RunUntil([&] { return c.tableWindow.window.minimized; }, 120000));
    const std::string why = "你已连续3次超时，牌桌已隐藏并自动出牌；恢复窗口即可继续。";
    EXPECT_TRUE(LineStarting(c.tableWindow.Sysmsg[0], why) ||
                LineStarting(c.tableWindow.Sysmsg[1], why));
    EXPECT_TRUE(LineStarting(c.Talk.Text1, "你已连续3次超时"));
    const int stamp = c.tableWindow.window.attentionStamp;
    ASSERT_TRUE(s.RunUntil([&] { return c.tableWindow.window.attentionStamp > stamp; }, 60000))
        << "the next turn asks for the player";
    EXPECT_TRUE(c.tableWindow.window.minimized);
}

TEST_F(UnattendedSitting, TheDealStartThatBringsTheTableBackStartsTheCountAgain) {
    SitAndCheck();
    app::Client& c = s.h.client;
    s.playTurns = false;
    s.ClickContinue();
    ASSERT_TRUE(s.RunUntil([&] { return c.tableView.timeoutsInARow == 2; }, 120000));
    // The player puts the table away and lets 托管 finish the deal: two
    // time-outs stay counted.
    app::OnWindowChange(c, "MainForm", ui::WindowChange::Minimized);
    app::OnMouse(c, {"MainForm", "autoPlay", 0}, {ui::MouseAction::Click});
    ASSERT_TRUE(s.PlayToSettlement());
    app::OnMouse(c, {"MainForm", "autoPlay", 0}, {ui::MouseAction::Click});
    ASSERT_EQ(c.tableView.timeoutsInARow, 2);
    ASSERT_TRUE(c.tableWindow.window.minimized);
    s.ClickContinue();
    ASSERT_TRUE(s.RunUntil([&] { return c.protocol.dealInProgress; }, 60000));
    EXPECT_FALSE(c.tableWindow.window.minimized);
    EXPECT_EQ(c.tableView.timeoutsInARow, 0);
    // The first time-out of the new deal is one of three again.
    ASSERT_TRUE(s.RunUntil([&] { return c.tableView.timeoutsInARow == 1; }, 120000));
    EXPECT_FALSE(c.tableWindow.window.minimized);
}

TEST_F(UnattendedSitting, AutoPlayAnswersEachTurnAtOnceWithoutHidingTheTable) {
    SitAndCheck();
    app::Client& c = s.h.client;
    s.playTurns = false;
    app::OnMouse(c, {"MainForm", "autoPlay", 0}, {ui::MouseAction::Click});
    EXPECT_EQ(c.tableWindow.autoPlay.caption, "取消托管");
    s.ClickContinue();
    int longestTurnMs = 0;
    int turnMs = 0;
    s.observers.push_back([&] {
        const bool mine = c.tableState.PlayClockOn && c.tableState.MyTurn;
        turnMs = mine ? turnMs + 50 : 0;
        longestTurnMs = std::max(longestTurnMs, turnMs);
    });
    for (int deal = 1; deal <= 2; ++deal) {
        ASSERT_TRUE(s.PlayToSettlement()) << "deal " << deal;
        s.ClickContinue();
    }
    EXPECT_FALSE(c.tableWindow.window.minimized);
    EXPECT_EQ(c.tableView.timeoutsInARow, 0);
    // The clock steps every 21 ticks of 50 ms; 托管 answers at the first step.
    EXPECT_LE(longestTurnMs, 1100) << "each turn answered at the clock's next step";
    app::OnMouse(c, {"MainForm", "autoPlay", 0}, {ui::MouseAction::Click});
    EXPECT_EQ(c.tableWindow.autoPlay.caption, "托管");
}

TEST_F(WealthRoomSitting, TheBoardMultipliesBySubtotalsTheRoomsWealth) {
    SitAndCheck();
    s.ClickContinue();
    for (int deal = 1; deal <= kDeals; ++deal) {
        ASSERT_TRUE(s.PlayToSettlement()) << "deal " << deal;
        CheckBoard(deal, 10);
        EXPECT_TRUE(s.h.client.tableWindow.lbwealth.visible);
        EXPECT_EQ(s.h.client.tableWindow.lbwealth.caption, "10");
        s.ClickContinue();
    }
}

TEST_F(SittingTest, DuringADealTheHandIsFreeAndThePreviousTrickCanBeSeen) {
    SitAndCheck();
    s.ClickContinue();
    ASSERT_TRUE(s.PlayToSettlement());
    s.ClickContinue();
    // The next deal: the boards of the last one do not cover the new hand,
    // the own ready mark does not stand over it (not even after a press of
    // continue), and the previous-trick button is there.
    bool checked = false;
    s.observers.push_back([&] {
        const app::Client& c = s.h.client;
        if (!c.protocol.dealInProgress || c.tableState.PlayMessageCount < 1)
            return;
        if (!checked)
            s.ClickContinue();  // a stray press during the play changes nothing
        checked = true;
        EXPECT_FALSE(c.scoreWindow.window.visible);
        EXPECT_FALSE(c.heroWindow.window.visible);
        EXPECT_FALSE(c.tableWindow.OK[0].visible);
        EXPECT_TRUE(c.tableWindow.Operation[ui::OperationPreviousTrick].visible);
        EXPECT_TRUE(c.tableWindow.Operation[ui::OperationPreviousTrick].enabled);
    });
    ASSERT_TRUE(s.PlayToSettlement());
    EXPECT_TRUE(checked);
}

// The position whose avatar a mark's frame or badge belongs to, -1 when hidden.
int AvatarOfTurnFrame(const app::Client& c) {
    const ui::Control& top = c.tableWindow.marks.turnFrame[ui::TurnFrameTop];
    for (int p = 0; p < 4 && top.visible; ++p)
        if (top.left < c.tableWindow.Tou[p].left && top.top < c.tableWindow.Tou[p].top &&
            top.left + top.width > c.tableWindow.Tou[p].left + c.tableWindow.Tou[p].width &&
            top.top > c.tableWindow.Tou[p].top - 10)
            return p;
    return -1;
}
int AvatarBeside(const app::Client& c, const ui::Control& mark) {
    for (int p = 0; p < 4 && mark.visible; ++p) {
        const ui::Control& avatar = c.tableWindow.Tou[p];
        const int right = avatar.left + avatar.width;
        if (mark.left > right && mark.left < right + 20 && mark.top == avatar.top)
            return p;
    }
    return -1;
}

// The seat the design's countdown clock stands beside.
int ClockPosition(const app::Client& c) {
    const ui::Control& clock = c.tableWindow.Time_Img;
    if (clock.top < 200)
        return 2;
    if (clock.top > 500)
        return 0;
    return clock.left < 512 ? 1 : 3;
}

// What the settlement records of a deal say about its sides: the declarer who
// took a contract, the friend who showed, and the stake per player (the
// deal's multiplier times the base stake), when the records tell it.
struct RecordedSides {
    int declarer = -1;  // seat bits
    int friendSeat = -1;
    int multiplier = -1;
};

RecordedSides FromRecords(const std::vector<wire::Settlement>& records) {
    RecordedSides sides;
    const wire::Settlement* declarer = nullptr;
    for (const wire::Settlement& r : records) {
        if (r.declared || r.spread || r.reported || r.spreadReported) {
            declarer = &r;
            sides.declarer = r.seat;
        }
        if (r.findFriend && r.showedRedAce)
            sides.friendSeat = r.seat;
    }
    for (const wire::Settlement& r : records) {
        if (declarer) {
            if (&r == declarer)
                continue;
            // Each of the three pays or takes one stake, twice when the
            // declarer was last out.
            const std::uint64_t mud = declarer->place == 4 ? 2 : 1;
            const std::uint64_t stake = declarer->place == 1 ? r.subtotal : r.subtotal / mud;
            sides.multiplier = static_cast<int>(stake / r.baseStake);
        } else if (r.subtotal > 0) {
            sides.multiplier = static_cast<int>(r.subtotal / r.baseStake);
        }
    }
    return sides;
}

// The local player plays every turn from the keyboard; the turn frame, the
// side marks and the declaration list agree with what the server said and
// settled, deal after deal, and every deal starts them afresh.
// Seeded sittings whose first deals hold contracts: with seed 9 contracts
// with give-ups and holds (×16, ×64, ×4); with seed 12 a contract (×8) and
// later a friend found and shown (×4).
class MarksSitting : public SittingTest, public ::testing::WithParamInterface<std::uint64_t> {
  protected:
    static server::TableConfig Config() {
        server::TableConfig config = QuickTable();
        config.seed = GetParam();
        return config;
    }
    MarksSitting() : SittingTest(Config()) {}
};

INSTANTIATE_TEST_SUITE_P(Seeds, MarksSitting, ::testing::Values(9u, 12u));

TEST_P(MarksSitting, TheMarksAndTheKeysHoldOverThreeDeals) {
    SitAndCheck();
    app::Client& c = s.h.client;
    s.playTurns = false;
    auto key = [&](int code) { app::OnKey(c, {"MainForm", "Pic1", 0}, {code, 0}); };
    bool triedThisTurn = false;
    int keyPlays = 0;
    std::set<int> framed;  // the positions the turn frame stood at
    s.observers.push_back([&] {
        // Whose turn: the local player while its own declaration clock runs;
        // in the play, the seat the design's clock stands beside.
        const int turn = AvatarOfTurnFrame(c);
        if (c.tableState.DeclareClockOn) {
            EXPECT_EQ(turn, 0);
        } else if (c.tableState.PlayClockOn && turn >= 0) {
            EXPECT_EQ(turn, ClockPosition(c));
        }
        framed.insert(turn);
        // The local turns, from the keyboard: lead the focused card, or
        // follow the hint.
        const rules::TableState& state = c.tableState;
        if (!state.MyTurn || !state.ActionOwed ||
            !c.tableWindow.Operation[ui::OperationPlay].visible) {
            triedThisTurn = false;
            return;
        }
        if (triedThisTurn)
            return;
        triedThisTurn = true;
        if (state.MustLead) {
            key(table::kKeyRight);
            key(table::kKeySpace);
        } else {
            key(table::kKeyHint);
        }
        bool raised = false;
        for (const ui::Control& card : c.tableWindow.cardImage0)
            raised = raised || (card.visible && card.top < c.tableView.handTop);
        if (raised) {
            key(table::kKeyEnter);
            ++keyPlays;
        }
    });
    s.ClickContinue();
    int declarers = 0;
    for (int deal = 1; deal <= kDeals; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        ASSERT_TRUE(s.PlayToSettlement());
        std::size_t dealStart = 0;
        for (std::size_t i = 0; i < s.FromServer().size(); ++i)
            if (auto start = wire::ReadDealStart(s.FromServer()[i]); start && !start->shownHand)
                dealStart = i;
        std::vector<wire::Settlement> records;
        int declarations = 0;
        for (std::size_t i = dealStart; i < s.FromServer().size(); ++i) {
            if (auto r = wire::ReadSettlement(s.FromServer()[i]))
                records.push_back(*r);
            declarations += wire::ReadDeclaration(s.FromServer()[i]) ? 1 : 0;
        }
        ASSERT_EQ(records.size(), 4u);
        const std::uint8_t own = c.tableState.seats[0].seatBit;
        const RecordedSides sides = FromRecords(records);
        const ui::TableMarks& m = c.tableWindow.marks;
        if (sides.declarer > 0) {
            ++declarers;
            EXPECT_EQ(AvatarBeside(c, m.declarerMark),
                      rules::ScreenPosition(static_cast<std::uint8_t>(sides.declarer), own));
            EXPECT_FALSE(m.friendMark.visible);
        }
        if (sides.friendSeat > 0) {
            EXPECT_EQ(AvatarBeside(c, m.friendMark),
                      rules::ScreenPosition(static_cast<std::uint8_t>(sides.friendSeat), own));
        }
        EXPECT_EQ(m.declarations.rows.size(), static_cast<std::size_t>(declarations));
        if (sides.multiplier > 0) {
            EXPECT_EQ(m.multiplier.caption, "倍数 ×" + std::to_string(sides.multiplier));
        }
        // No play of the keys was refused (a refused play loses the lead).
        for (const wire::Settlement& r : records) {
            if (r.seat == own) {
                EXPECT_FALSE(r.lostLead);
            }
        }
        // Continue clears the table, and the marks with it.
        s.ClickContinue();
        m.ForEachControl([](const char* name, int, const ui::Control& mark) {
            EXPECT_FALSE(mark.visible) << name;
        });
    }
    EXPECT_GT(keyPlays, 0);
    EXPECT_GT(declarers, 0) << "the seed no longer deals a contract";
    EXPECT_EQ(framed, (std::set<int>{-1, 0, 1, 2, 3}));
}

// The deal log over three deals: the window starts afresh with each deal and
// shows what the deal's file then holds; after the third, a deal chosen on
// the records board is replayed trick by trick in the window, on into the
// next deal.
TEST_F(SittingTest, TheDealLogKeepsEachDealAndReplaysOne) {
    SitAndCheck();
    app::Client& c = s.h.client;
    app::OnKey(c, {"MainForm", "Pic1", 0}, {deal_log::kDealLogKey, 0});
    ASSERT_TRUE(c.dealLogWindow.visible);
    auto hasTrick = [&] {
        const auto& rows = c.dealLogWindow.lines.rows;
        return std::any_of(rows.begin(), rows.end(),
                           [](const std::string& row) { return row.starts_with("【第"); });
    };
    std::vector<std::string> startTitles;
    bool trickLeftFromBefore = false;
    s.observers.push_back([&] {
        const int deal = c.records.DealNumber + 1;
        if (!c.protocol.dealInProgress || static_cast<int>(startTitles.size()) >= deal)
            return;
        startTitles.push_back(c.dealLogWindow.title.caption);
        trickLeftFromBefore = trickLeftFromBefore || hasTrick();
    });
    s.ClickContinue();
    for (int deal = 1; deal <= kDeals; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        ASSERT_TRUE(s.PlayToSettlement());
        const deal_log::ReadResult read =
            deal_log::LoadDeal(c.ports.process.Files().recordsDir, deal);
        ASSERT_TRUE(read.record) << read.error;
        const deal_log::DealRecord& record = *read.record;
        EXPECT_EQ(record.hand.size(), 6u);
        ASSERT_FALSE(record.tricks.empty());
        std::set<int> ids;
        int cards = 0;
        for (const deal_log::Trick& trick : record.tricks) {
            EXPECT_GE(trick.winner, 0);
            for (const deal_log::LoggedPlay& play : trick.plays)
                for (const wire::Card& card : play.cards) {
                    ids.insert(card.id);
                    ++cards;
                }
        }
        EXPECT_EQ(static_cast<int>(ids.size()), cards) << "every card is played once";
        EXPECT_EQ(c.dealLogWindow.lines.rows, deal_log::Lines(record).rows);
        if (deal < kDeals)
            s.ClickContinue();
    }
    EXPECT_EQ(startTitles, (std::vector<std::string>{"第1局", "第2局", "第3局"}));
    EXPECT_FALSE(trickLeftFromBefore) << "each deal's window starts without tricks";

    // Deal 2 from the records board, in the deal log's window: its tricks
    // step by step while the table keeps what it shows.
    const ui::TableWindow before = c.tableWindow;
    ui::TableWindow& was = const_cast<ui::TableWindow&>(before);
    c.heroWindow.window.visible = true;
    app::OnMouse(c, {"Hero", "Num", 0}, {ui::MouseAction::Click, 1, 0, 0, 0, 1});
    app::OnMouse(c, {"Hero", "replayButton", 0}, {ui::MouseAction::Click});
    ASSERT_TRUE(c.dealLog.replay.active) << c.tableWindow.Sysmsg[0].rows.back();
    const deal_log::DealRecord replayed = c.dealLog.replay.record;
    EXPECT_EQ(replayed.deal, 2);
    for (std::size_t t = 0; t < replayed.tricks.size(); ++t) {
        std::array<int, 4> expected{};
        for (const deal_log::LoggedPlay& play : replayed.tricks[t].plays)
            expected[static_cast<std::size_t>(play.position)] +=
                static_cast<int>(play.cards.size());
        for (int p = 0; p < 4; ++p) {
            int shown = 0;
            for (int k = 0; k < ui::DealLogWindow::kReplayCards; ++k)
                shown += c.dealLogWindow.ReplayCard(p, k).visible ? 1 : 0;
            EXPECT_EQ(shown, std::min(expected[static_cast<std::size_t>(p)], 6))
                << "trick " << t << ", position " << p;
        }
        app::OnMouse(c, {"dealLog", "next", 0}, {ui::MouseAction::Click});
    }
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(c.tableWindow.CardImages(p), was.CardImages(p)) << "position " << p;
    EXPECT_EQ(c.tableWindow.shanImage, before.shanImage);
    EXPECT_EQ(c.tableWindow.first, before.first);

    // The next deal starts by itself after the settlement's countdown; the
    // replay runs on beside it, and closing it gives the window to that deal.
    ASSERT_TRUE(s.RunUntil([&] { return c.protocol.dealInProgress; }, 30000));
    EXPECT_TRUE(c.dealLog.replay.active);
    int ownCards = 0;
    for (const ui::Control& card : c.tableWindow.cardImage0)
        ownCards += card.visible ? 1 : 0;
    EXPECT_EQ(ownCards, 6);
    app::OnMouse(c, {"dealLog", "previous", 0}, {ui::MouseAction::Click});
    EXPECT_EQ(c.dealLog.replay.trick, std::max(0, static_cast<int>(replayed.tricks.size()) - 2));
    app::OnMouse(c, {"dealLog", "close", 0}, {ui::MouseAction::Click});
    EXPECT_FALSE(c.dealLog.replay.active);
    EXPECT_EQ(c.dealLogWindow.title.caption, "第4局");
    // With three deals played there are exactly their three files.
    EXPECT_TRUE(
        std::filesystem::exists(deal_log::DealFilePath(c.ports.process.Files().recordsDir, 3)));
    EXPECT_FALSE(
        std::filesystem::exists(deal_log::DealFilePath(c.ports.process.Files().recordsDir, 4)));
}

// A nickname from the server with line breaks in it must not add sections
// or keys to the info file.
TEST_F(SittingTest, ANicknameCannotInjectIntoTheInfoFile) {
    const std::string injected = "甲\n[juNum:2]\nname( 1 )=inj";
    bool edited = false;
    int joins = 0;
    s.editFromServer = [&](net::GameFrame& f) {
        // The player's own join comes first; the next one is a bot's.
        if (edited || !f.Is(net::MessageType::PlayerJoin) || ++joins < 2)
            return;
        std::optional<wire::PlayerJoin> join = wire::ReadPlayerJoin(f);
        ASSERT_TRUE(join);
        join->player.nickname = injected;
        f = wire::BuildPlayerJoin(*join);
        edited = true;
    };
    SitAndCheck();
    ASSERT_TRUE(edited);
    s.ClickContinue();
    ASSERT_TRUE(s.PlayToSettlement());
    const files::classIniFile file(s.InfoFile());
    EXPECT_EQ(file.GetIniKey("juNum:2", "name( 1 )"), "") << "no section of a later deal yet";
    s.ClickContinue();
    ASSERT_TRUE(s.PlayToSettlement());
    EXPECT_NE(file.GetIniKey("juNum:2", "name( 1 )"), "inj");
    CheckInfoFile(2);
}

// A chat round: a typed message and a quick phrase go to the server and come
// back into the ticker and the history; a bot answers now and then with a
// voiced phrase, which the client plays.
TEST_F(SittingTest, ChatGoesRoundTheTableAndABotsPhraseIsHeard) {
    SitAndCheck();
    app::Client& c = s.h.client;
    auto type = [&](const std::string& text) {
        app::OnTextEdited(c, {"MainForm", "Chat"}, text, text::CharCount(text));
        app::OnKey(c, {"MainForm", "Chat", 0}, {13, 0});
    };
    auto inHistory = [&](const std::string& line) {
        const auto& rows = c.Talk.Text1.rows;
        return std::find(rows.begin(), rows.end(), line) != rows.end();
    };
    type("大家好，打得好");
    ASSERT_TRUE(s.RunUntil([&] { return inHistory("你说道： 大家好，打得好"); }, 3000));
    EXPECT_EQ(c.tableWindow.Sysmsg[1].rows.back(), "你说道： 大家好，打得好");

    s.Advance(900);
    app::OnMouse(c, {"MainForm", "imgword2", 0}, {ui::MouseAction::Click, 1});
    app::OnMouse(c, {"huifu", "List2", 0}, {ui::MouseAction::DoubleClick, 1, 0, 0, 0, 12});
    const std::string phrase = std::string("你说道： ") + wire::kVoicedPhrases[12];
    ASSERT_TRUE(s.RunUntil([&] { return inHistory(phrase); }, 3000));
    EXPECT_TRUE(s.h.sound.PlayedPaths().back().ends_with("a13.wav"));

    // Talk until a bot answers with a voiced phrase.
    auto botVoice = [&]() -> std::optional<wire::Chat> {
        for (const net::GameFrame& f : s.FromServer())
            if (auto m = wire::ReadChat(f);
                m && m->voice && m->seat != c.tableState.seats[0].seatBit)
                return m;
        return std::nullopt;
    };
    for (int i = 0; i < 200 && !botVoice(); ++i) {
        type("再说一句");
        s.Advance(900);
    }
    const std::optional<wire::Chat> answer = botVoice();
    ASSERT_TRUE(answer) << "no bot answered with a voiced phrase";
    s.Advance(500);
    const int p = rules::ScreenPosition(answer->seat, c.tableState.seats[0].seatBit);
    int phraseNumber = 0;
    for (int v = 1; v <= 3; ++v)
        if (answer->text.ends_with(wire::kVoicedPhrases[static_cast<std::size_t>(v - 1)]))
            phraseNumber = v;
    ASSERT_GT(phraseNumber, 0) << answer->text;
    const std::string clip =
        answer->voiceNumber == 100 ? "a100.wav" : "a" + std::to_string(phraseNumber) + ".wav";
    const seats::PlayerRecord& bot = c.players.records[static_cast<std::size_t>(p)];
    const std::string voice = "v" + bot.voiceSet + bot.voiceVariant + std::to_string(bot.sex) +
                              std::to_string(bot.voiceSexCode) + clip;
    const auto played = s.h.sound.PlayedPaths();
    EXPECT_TRUE(std::any_of(played.begin(), played.end(), [&](const std::string& path) {
        return path.ends_with(voice);
    })) << voice;
    EXPECT_TRUE(inHistory(answer->text));
}

}  // namespace
}  // namespace vantry::test

// Players joining, leaving and getting ready; the table closed.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "fakes.h"
#include "seats/players.h"
#include "table/seat_players.h"
#include "text/gbk.h"

namespace vantry::test {
namespace {

using net::GameFrame;
using net::MessageType;

// A join of a player known only by account, in a room that allows the plugin.
GameFrame Join(std::uint8_t ownSeat, std::uint8_t seat, const std::string& account,
               std::uint32_t wealth = 0, bool ready = false) {
    // Only the seats, account, readiness and wealth vary. Sex stays 0, so the voice test edits
    // byte 64 of the built frame instead.
    wire::PlayerJoin join;
    join.receiverSeat = ownSeat;
    join.player.sex = 0;
    join.player.account = account;
    join.ready = ready;
    join.seat = seat;
    join.wealthMultiplier = wealth;
    join.noPlugin = false;
    return wire::BuildPlayerJoin(join);
}

// The flag goes to the leave encoder unchanged; the test on raised first bytes shows how it
// travels.
GameFrame Leave(const std::string& account, bool firstByteRaised = false) {
    return wire::BuildPlayerLeave({account, false, firstByteRaised});
}

class Seats : public ::testing::Test {
  protected:
    // The login names the local account "me", so every join naming "me" seats the local player.
    void SetUp() override { h.LogIn(DirectArgument(6000, "me")); }
    void Receive(const GameFrame& f) { h.Receive(f); }
    // All four joins carry own-seat byte 4, and the seat bits 4, 8, 1 and 2 fill the table with
    // the fourth join.
    void SeatEveryone(std::uint32_t wealth = 0) {
        Receive(Join(4, 4, "me", wealth));
        Receive(Join(4, 8, "west", wealth));
        Receive(Join(4, 1, "north", wealth));
        Receive(Join(4, 2, "east", wealth));
    }
    Harness h;
};

TEST_F(Seats, TheFirstJoinFixesTheLocalSeatAndFillsRecordZero) {
    Receive(Join(4, 4, "me"));
    Receive(Join(8, 8, "west"));  // a later own-seat byte changes nothing
    EXPECT_EQ(h.client.tableState.seats[0].seatBit, 4);
    EXPECT_EQ(h.client.tableState.seats[0].name, "me");
    EXPECT_EQ(h.client.tableState.seats[1].name, "west");  // 8 sits left of 4
    EXPECT_EQ(h.client.tableState.seats[1].seatBit, 8);
    // Both joins count, including the local one.
    EXPECT_EQ(h.client.players.seatedCount, 2);
}

TEST_F(Seats, AFullTableIsClearedForTheFirstDealAndVoicesAreGiven) {
    SeatEveryone();
    // Filling the table clears it for the first deal, posts the start notice in the first ticker
    // and gives the left seat a voice variant.
    EXPECT_TRUE(h.client.settle.TableCleared);
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows, std::vector<std::string>{"游戏将在15秒内开始"});
    EXPECT_FALSE(h.client.players.voiceVariant[1].empty());
}

TEST_F(Seats, TheWealthDisplayShowsTheSmallestMultiplier) {
    // West's 3 is below the local 5, so the display shows 3 at font 18 with its decoration shown.
    Receive(Join(4, 4, "me", 5));
    Receive(Join(4, 8, "west", 3));
    EXPECT_EQ(h.client.tableWindow.lbwealth.caption, "3");
    EXPECT_TRUE(h.client.tableWindow.lbwealth.visible);
    EXPECT_EQ(h.client.tableWindow.lbwealth.fontSize, 18);
    EXPECT_TRUE(h.client.tableWindow.lbfont[1].visible);
    Receive(Join(4, 1, "north", 120));
    // North's 120 is not the smallest, and once west leaves the smallest left is 5.
    Receive(Leave("west"));
    EXPECT_EQ(h.client.tableWindow.lbwealth.caption, "5");
    // With the other entries zero, a join of 120 shows 120, so zero entries are never taken as the
    // smallest; three digits switch to font 13.
    h.client.protocol.seatWealth = {120, 0, 0, 0};
    Receive(Join(4, 2, "east", 120));
    EXPECT_EQ(h.client.tableWindow.lbwealth.caption, "120");
    EXPECT_EQ(h.client.tableWindow.lbwealth.fontSize, 13);
    EXPECT_EQ(h.client.tableWindow.lbwealth.left, 52);  // 56 - 4 at full size
}

TEST_F(Seats, ALeavingPlayerEmptiesTheSeatAndRestartsTheReadyCountdown) {
    SeatEveryone();
    Receive(Leave("west"));
    EXPECT_TRUE(h.client.tableState.seats[1].name.empty());
    EXPECT_EQ(h.client.players.seatedCount, 3);
    // The nickname, then the local time without leading zeros (the fake's 09:05:07).
    EXPECT_EQ(h.client.tableWindow.Sysmsg[1].rows.at(0), "退出了游戏 9:5:7");
    // The leave restarts the ready countdown at 12 seconds in black, and the keep-alive timer goes
    // on running.
    EXPECT_TRUE(h.client.settle.ready.on);
    EXPECT_EQ(h.client.settle.ready.seconds, 12);
    EXPECT_EQ(h.client.tableWindow.Number.foreColor, ui::kBlack);
    EXPECT_TRUE(h.timers.IsRunning(platform::TimerId::KeepAlive));
}

// Every seated player speaks: those who sit down after the voices were given
// out (the fourth of the sitting, a newcomer between deals) get one too, of
// their sex and not used by another seat.
TEST_F(Seats, EveryPlayerHasAVoiceOfTheirOwnWhenEverTheySatDown) {
    // The lambda edits a copy of the built frame, so Join itself stays unchanged.
    auto male = [](GameFrame f) {
        f[64] = 1;
        return f;
    };
    Receive(male(Join(4, 4, "me")));
    Receive(male(Join(4, 8, "west")));
    Receive(male(Join(4, 1, "north")));
    Receive(male(Join(4, 2, "east")));  // after the voices were given out
    Receive(Leave("west"));
    // Clearing the hands makes "south" a newcomer between deals and not one of the first four.
    table::ResetSeatHands(h.client);  // the table cleared between deals
    Receive(male(Join(4, 8, "south")));

    const seats::Players& players = h.client.players;
    std::set<std::string> variants;
    // Every record must carry sex code 3 and set "27", and players.voiceVariant must mirror the
    // record; four distinct entries in the set prove that no two seats share a variant.
    for (std::size_t p = 0; p < 4; ++p) {
        const seats::PlayerRecord& r = players.records[p];
        EXPECT_EQ(r.voiceSexCode, 3) << r.account;
        EXPECT_EQ(r.voiceSet, "27") << r.account;
        EXPECT_EQ(players.voiceVariant[p], r.voiceVariant) << r.account;
        variants.insert(r.voiceVariant);
    }
    EXPECT_EQ(variants.size(), 4u) << "four men, four voices";
}

TEST_F(Seats, ALateJoinerKeepsTheServersVoiceUnlessItCannotSound) {
    Receive(Join(4, 4, "me"));
    Receive(Join(4, 8, "west"));
    Receive(Join(4, 1, "north"));
    Receive(Join(4, 2, "east"));  // the voices are given out
    struct Case {
        const char* voiceSet;
        const char* variant;
        bool kept;
    };
    // Only the first case keeps the server's voice; an empty set, an empty variant or a set naming
    // a path are all replaced.
    for (const Case& c : {Case{"31", "20", true}, Case{"", "20", false}, Case{"31", "", false},
                          Case{"../x", "20", false}}) {
        // West leaves before each case, so every rejoin is a late join after the voices were given
        // out.
        Receive(Leave("west"));
        // The standard join is decoded, its voice fields are changed, and it is encoded again, so
        // only those fields differ between cases.
        wire::PlayerJoin j = *wire::ReadPlayerJoin(Join(4, 8, "west"));
        j.player.voiceSet = c.voiceSet;
        j.player.voiceVariant = c.variant;
        Receive(wire::BuildPlayerJoin(j));
        // West's record index is not fixed by the test, so the record is found by account.
        const seats::PlayerRecord* west = nullptr;
        for (const seats::PlayerRecord& r : h.client.players.records)
            if (r.account == "west")
                west = &r;
        ASSERT_NE(west, nullptr);
        if (c.kept) {
            EXPECT_EQ(west->voiceSet, c.voiceSet);
            EXPECT_EQ(west->voiceVariant, c.variant);
        } else {
            EXPECT_EQ(west->voiceSet, "27") << c.voiceSet << "/" << c.variant;
            EXPECT_FALSE(west->voiceVariant.empty());
        }
        // Whether kept or replaced, the voice ends with a nonzero sex code.
        EXPECT_NE(west->voiceSexCode, 0);
    }
}

TEST_F(Seats, TheLeaveAccountMayCarryItsFirstByteRaisedByOne) {
    Receive(Join(4, 4, "me"));
    // "ac" and "bc" differ only in their first byte, so a leave read without lowering it would
    // empty the wrong seat.
    Receive(Join(4, 8, "ac"));
    Receive(Join(4, 1, "bc"));
    Receive(Leave("ac", true));  // travels as "bc", 'b' - 1 = 'a': "ac" leaves
    EXPECT_TRUE(h.client.tableState.seats[1].name.empty());
    EXPECT_EQ(h.client.tableState.seats[2].name, "bc");
}

TEST_F(Seats, AccountsBeyondAsciiAreOneNameInTheJoinTheReadyAndTheLeave) {
    // Two accounts of Chinese characters, the same length in bytes.
    const std::string zhang = text::ToGbk("张三");
    const std::string li = text::ToGbk("李四");
    Receive(Join(4, 4, "me"));
    for (auto [seat, account, nickname] :
         {std::tuple{std::uint8_t{8}, zhang, "小张"}, std::tuple{std::uint8_t{1}, li, "小李"}}) {
        GameFrame join = Join(4, seat, account);
        wire::PlayerJoin j = *wire::ReadPlayerJoin(join);
        // The nicknames differ from the accounts, while the seats must still show the account.
        j.player.nickname = nickname;
        Receive(wire::BuildPlayerJoin(j));
    }
    const auto& seats = h.client.tableState.seats;
    auto at = [&](const std::string& name) {
        for (std::size_t p = 0; p < 4; ++p)
            if (seats[p].name == name)
                return static_cast<int>(p);
        return -1;
    };
    const int zhangAt = at("张三");
    const int liAt = at("李四");
    // Both players are found and neither is in record zero, which holds the local player.
    ASSERT_GT(zhangAt, 0);
    ASSERT_GT(liAt, 0);

    Receive(wire::BuildPlayerReady({true, li}));
    // The ready mark lands only on the seat of the account named in the frame.
    EXPECT_TRUE(h.client.tableWindow.OK[static_cast<std::size_t>(liAt)].visible);
    EXPECT_FALSE(h.client.tableWindow.OK[static_cast<std::size_t>(zhangAt)].visible);

    // The leave empties only Li's seat; Zhang keeps the same index.
    Receive(Leave(li));
    EXPECT_EQ(at("李四"), -1);
    EXPECT_EQ(at("张三"), zhangAt);
}

TEST_F(Seats, TheLocalPlayerLeavingEndsTheClient) {
    Receive(Join(4, 4, "me"));
    // The local account leaving ends the client rather than emptying a seat.
    Receive(Leave("me"));
    EXPECT_TRUE(h.client.app.ended);
}

TEST_F(Seats, ReadyMarksAndTheClearingBeforeTheFirstDeal) {
    Receive(Join(4, 4, "me"));
    Receive(Join(4, 8, "west", 0, true));
    Receive(Join(4, 1, "north", 0, true));
    // Two players joined as ready, but the table is not cleared yet.
    EXPECT_FALSE(h.client.settle.TableCleared);
    GameFrame ready = net::MakeFrame(MessageType::PlayerReady);
    ready[15] = 0;  // not ready, yet the others being ready clears the table
    // The mark of seat 3 is shown by hand before the not-ready frame arrives.
    h.client.tableWindow.OK[3].visible = true;
    Receive(ready);
    EXPECT_TRUE(h.client.settle.TableCleared);
}

TEST_F(Seats, TheClosedTableShowsItsMessage) {
    GameFrame closed = net::MakeFrame(MessageType::TableClosed);
    const std::string text = "\xCC\xA8\xD7\xD3";  // 台子 in GBK
    for (std::size_t i = 0; i < text.size(); ++i)
        closed[16 + i] = static_cast<std::uint8_t>(text[i]);
    Receive(closed);
    h.Ticks(40);  // the records board stays two seconds first
    // After the pause the GBK bytes show decoded in the exit window, and the hero board is still
    // visible.
    EXPECT_EQ(h.client.otherExitWindow.Label1.caption, "台子");
    EXPECT_TRUE(h.client.otherExitWindow.window.visible);
    EXPECT_TRUE(h.client.heroWindow.window.visible);
}

}  // namespace
}  // namespace vantry::test

// Player records from join frames, the seat labels, the information pop-up
// and the voices.

#include <gtest/gtest.h>

#include <string>

#include "fakes.h"
#include "seats/players.h"
#include "table/seat_players.h"
#include "text/gbk.h"

namespace vantry::test {
namespace {

// A join of a player with every field filled.
wire::PlayerJoin Joining() {
    // Each field differs from its default, and the text fields hold multi-byte Chinese text, so
    // the GBK conversion is exercised on every string.
    wire::PlayerJoin m;
    wire::PlayerInfo& p = m.player;
    p.nickname = "张三abc";
    p.avatar = "w10";
    p.sex = 1;
    p.location = "北京";
    p.score = 1234;
    p.credit = (std::uint64_t{1} << 40) + 5;  // beyond 32 bits
    p.coins = 60000;
    p.levelName = "大将军";
    p.logins = 70000;
    p.disconnects = 3;
    p.wins = 41;
    p.losses = 39;
    p.account = "bob";
    p.title = "少侠";
    p.voiceSet = "12";
    p.voiceVariant = "20";
    return m;
}

// The default argument builds a fresh full join on each call; tests that change a field pass their
// own message.
net::GameFrame JoinFrame(const wire::PlayerJoin& m = Joining()) {
    return wire::BuildPlayerJoin(m);
}

// The record the join handler keeps for the player data of a join frame.
void DecodePlayer(const net::GameFrame& frame, seats::PlayerRecord& record) {
    // Parses the frame with the wire reader, then copies its player into the record through
    // TakePlayerInfo.
    seats::TakePlayerInfo(wire::ReadPlayerJoin(frame)->player, record);
}

// Numbers come back as doubles: the 2^40 + 5 credit reads as exactly 1099511627781.0, because a
// double holds every integer up to 2^53.
TEST(DecodePlayer, ReadsEveryFieldOfAJoinFrame) {
    seats::PlayerRecord r;
    DecodePlayer(JoinFrame(), r);
    EXPECT_EQ(r.nickname, "张三abc");
    EXPECT_EQ(r.avatarCode, "w10");
    EXPECT_EQ(r.sex, 1);
    EXPECT_EQ(r.location, "北京");
    EXPECT_EQ(r.score, 1234.0);
    EXPECT_EQ(r.credit, 1099511627781.0);
    EXPECT_EQ(r.coins, 60000.0);
    EXPECT_EQ(r.levelName, "大将军");
    EXPECT_EQ(r.loginCount, 70000u);
    EXPECT_EQ(r.disconnectCount, 3u);
    EXPECT_EQ(r.wins, 41u);
    EXPECT_EQ(r.losses, 39u);
    EXPECT_EQ(r.account, "bob");
    EXPECT_EQ(r.title, "少侠");
    EXPECT_EQ(r.voiceSet, "12");
    EXPECT_EQ(r.voiceVariant, "20");
}

// All 64 bits set must come back as the unsigned maximum converted to double, not as a negative
// amount.
TEST(DecodePlayer, ReadsTheLargestCoinAmountWithoutGoingNegative) {
    wire::PlayerJoin m = Joining();
    m.player.coins = ~std::uint64_t{0};
    seats::PlayerRecord r;
    DecodePlayer(JoinFrame(m), r);
    EXPECT_EQ(r.coins, 18446744073709551615.0);
}

// The nickname field holds 31 'a's and its last byte, byte 47, becomes a GBK lead byte, so a
// two-byte character would run into the avatar field; it must decode as U+FFFD (EF BF BD in UTF-8)
// and leave the avatar code intact.
TEST(DecodePlayer, TakesALeadByteAtTheNicknameEndAsACharacterOfItsOwn) {
    wire::PlayerJoin m = Joining();
    m.player.nickname = std::string(31, 'a');
    net::GameFrame f = JoinFrame(m);
    f[47] = 0xB0;  // a GBK lead byte whose partner would be the avatar code's first byte
    seats::PlayerRecord r;
    DecodePlayer(f, r);
    EXPECT_EQ(r.nickname, std::string(31, 'a') + "\xEF\xBF\xBD");
    EXPECT_EQ(r.avatarCode, "w10");
}

// A zero pair right after the title ends the title, so the lead byte that follows is never joined
// to anything; the emptied avatar also checks the default code.
TEST(DecodePlayer, StopsTwoByteTextsAtAPairStartingWithZero) {
    wire::PlayerJoin m = Joining();
    m.player.avatar.clear();
    net::GameFrame f = JoinFrame(m);  // the title 少侠 fills bytes 184-187
    f[188] = 0;
    f[189] = 0xB0;  // after the end: not read
    seats::PlayerRecord r;
    DecodePlayer(f, r);
    EXPECT_EQ(r.title, "少侠");
    EXPECT_EQ(r.avatarCode, "m1");  // an empty avatar code stands for the first male avatar
}

// m1..m10 map to 0..9 and w1..w10 to 10..19; a lone "w" with previous 3 gives 13 and an empty code
// with previous 15 gives 0, so these short codes do not simply keep the previous index.
TEST(AvatarIndex, MapsMaleAndFemaleCodesToTheTwentyAvatars) {
    struct Case {
        const char* code;
        int previous;
        int index;
    };
    const Case cases[] = {
        {"m1", 7, 0},   {"m10", 7, 9}, {"w1", 7, 10},
        {"w10", 7, 19}, {"m11", 7, 0},                // 10 and above fall back to the first avatar
        {"w11", 7, 10}, {"m0", 7, 0},  {"mx", 7, 0},  // no number 1..10 keeps the picture in range
        {"m123", 7, 7},                               // another length keeps the previous index
        {"w", 3, 13},   {"", 15, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seats::AvatarIndex(c.code, c.previous), c.index) << '"' << c.code << '"';
}

// Each bound belongs to the higher tier: 19999.5 is still tier 0, 20000 is tier 1, 60000 is tier
// 2, and larger amounts stay at 2.
TEST(CoinTier, RisesAtTwentyAndSixtyThousand) {
    const std::pair<double, int> cases[] = {{0, 0},     {19999.5, 0}, {20000, 1},
                                            {59999, 1}, {60000, 2},   {1e12, 2}};
    for (auto [coins, tier] : cases)
        EXPECT_EQ(seats::CoinTier(coins), tier) << coins;
}

// Each test gets a fresh Harness; client is declared after h, so it binds to the client of a
// harness that is already built.
struct SeatsTest : ::testing::Test {
    Harness h;
    app::Client& client = h.client;

    // Sets the main window's rectangle and moves Pic1 to (3, 5); the information-window positions
    // below add this offset, e.g. left 103 = 3 + 100.
    void PlaceMainWindow(int left, int top, int width, int height) {
        ui::Window& w = client.tableWindow.window;
        w.left = left;
        w.top = top;
        w.width = width;
        w.height = height;
        client.tableWindow.Pic1.Move(3, 5);
    }

    // Goes through the join steps in order: decode into the seat's record, copy the account into
    // the table seat's name, then redraw the seat with ShowPlayer.
    void Join(int position, const net::GameFrame& frame = JoinFrame()) {
        DecodePlayer(frame, client.players.records[static_cast<std::size_t>(position)]);
        client.tableState.seats[static_cast<std::size_t>(position)].name =
            client.players.records[static_cast<std::size_t>(position)].account;
        table::ShowPlayer(client, position);
    }
};

// The name label joins the bracketed title to the nickname, the w10 avatar shows as resource 240 +
// 19, and the join and score tables take the nickname; seat 1 stays blank, showing that only the
// joined seat changes.
TEST_F(SeatsTest, ShowPlayerFillsTheLabelsAvatarReadyMarkAndJoinTable) {
    Join(2);
    const ui::TableWindow& t = client.tableWindow;
    EXPECT_EQ(t.Nid[2].caption, "[少侠] 张三abc");
    EXPECT_EQ(t.Cash[2].caption, "60000金币");
    EXPECT_EQ(t.Level[2].caption, "大将军");
    EXPECT_EQ(t.Tou[2].picture.resourceId, 240 + 19);
    EXPECT_EQ(t.OK[2].picture.resourceId, 282);
    EXPECT_FALSE(t.OK[2].visible);  // the picture is chosen; the server says when it shows
    EXPECT_GT(t.Nid[2].z, 0);
    EXPECT_GT(t.Level[2].z, t.Nid[2].z);
    EXPECT_EQ(client.players.joinTable[2].nickname, "张三abc");
    EXPECT_EQ(client.players.joinTable[2].avatarIndex, "19");
    EXPECT_EQ(client.scoreWindow.ID[2].caption, "张三abc");
    // The hero window uses the same avatar resource, 240 + 19.
    EXPECT_EQ(client.heroWindow.Tou[2].picture.resourceId, 259);
    EXPECT_TRUE(client.tableWindow.Nid[1].caption.empty());
}

// The ready mark is made visible before the clear, so its hiding is checked too; labels, avatar,
// table name, record and hero window must all be empty afterwards.
TEST_F(SeatsTest, ClearPlayerEmptiesTheSeatOfAPlayerWhoLeft) {
    Join(3);
    client.tableWindow.OK[3].visible = true;
    table::ClearPlayer(client, 3);
    const ui::TableWindow& t = client.tableWindow;
    EXPECT_FALSE(t.OK[3].visible);
    EXPECT_TRUE(t.Tou[3].picture.Empty());
    EXPECT_EQ(t.Nid[3].caption, "");
    EXPECT_EQ(t.Cash[3].caption, "");
    EXPECT_EQ(t.Level[3].caption, "");
    EXPECT_EQ(client.tableState.seats[3].name, "");
    EXPECT_EQ(client.players.records[3].nickname, "");
    EXPECT_EQ(client.players.records[3].coins, 0);
    EXPECT_EQ(client.heroWindow.ID[3].caption, "");
    EXPECT_EQ(client.heroWindow.Tou[3].picture.resourceId, 0);
}

// Seat 0 is the local seat and ClearPlayer leaves it as it is, so its label still shows the joined
// name.
TEST_F(SeatsTest, ClearPlayerLeavesTheLocalSeatAlone) {
    Join(0);
    table::ClearPlayer(client, 0);
    EXPECT_EQ(client.tableWindow.Nid[0].caption, "[少侠] 张三abc");
}

// With no player joined at seat 1, the information window stays hidden.
TEST_F(SeatsTest, InformationShowsNothingForAnEmptySeat) {
    table::ShowPlayerInformation(client, 1);
    EXPECT_FALSE(client.informationWindow.window.visible);
}

// The window sits at Pic1's offset plus the main window's corner plus a share of its size per
// seat: seat 1 uses no thirds across and 0.11 of the height down, seat 2 one third across; a call
// while the window is visible keeps the old place, so it is hidden before seat 2 is asked again.
TEST_F(SeatsTest, InformationShowsTheNineValuesAndStaysPutWhileOpen) {
    Join(1);
    client.players.records[1].sex = 7;  // any non-zero value shows as male
    PlaceMainWindow(100, 50, 1024, 768);
    table::ShowPlayerInformation(client, 1);
    const ui::InformationWindow& info = client.informationWindow;
    ASSERT_TRUE(info.window.visible);
    // The credit is shown whole, 1099511627781, with no decimal part.
    const std::array<std::string, 9> values = {"张三abc", "男", "北京", "1234", "1099511627781",
                                               "70000",   "3",  "41",   "39"};
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(info.Inf[i].caption, values[i]) << i;
    EXPECT_EQ(info.Caption[0].caption, "玩家昵称");
    EXPECT_EQ(info.window.opacity, 200);
    EXPECT_EQ(info.window.left, 103);  // 3 + 100 + 0 thirds
    EXPECT_EQ(info.window.top, 139);   // 5 + 50 + 0.11 x 768 = 139.48

    Join(2);
    table::ShowPlayerInformation(client, 2);
    EXPECT_EQ(info.window.left, 103);  // a second movement while it is open changes nothing
    table::HidePlayerInformation(client.informationWindow);
    table::ShowPlayerInformation(client, 2);
    EXPECT_EQ(info.window.left, 444);  // 103 + 1024 / 3 = 444.33
    EXPECT_EQ(info.window.top, 139);
}

TEST_F(SeatsTest, InformationForTheLocalSeatSitsLowerOnTheFullSizeTable) {
    Join(0);
    client.players.records[0].sex = 0;
    struct Case {
        float scale;
        int height;
        int top;
    };
    // 5 + 50 + 0.42 x 768 = 377.56; on a small screen 5 + 50 + 0.3 x 600 = 235.
    for (const Case& c : {Case{1.0f, 768, 378}, Case{0.78125f, 600, 235}}) {
        // Each round hides the window first, since a window that is still open would keep its
        // earlier position.
        table::HidePlayerInformation(client.informationWindow);
        client.app.ScaleX = c.scale;
        PlaceMainWindow(100, 50, 1024, c.height);
        table::ShowPlayerInformation(client, 0);
        EXPECT_EQ(client.informationWindow.window.left, 103);
        EXPECT_EQ(client.informationWindow.window.top, c.top);
        // Sex 0 shows as 女 in both rounds.
        EXPECT_EQ(client.informationWindow.Inf[1].caption, "女");
    }
}

// Every draw is the same 2, yet the four variants come out all different, 30, 10, 20 and 40, so a
// taken variant is replaced by a free one; both the record and the Players' own voiceVariant array
// hold it.
TEST(AssignVoices, GivesFourMalesDistinctVoicesWhenEveryDrawIsTwo) {
    seats::Players players;
    for (seats::PlayerRecord& r : players.records)
        r.sex = 1;
    FakeRandom random;
    random.draws = {2, 2, 2, 2};
    seats::AssignVoices(players, random);
    const std::array<std::string, 4> expected = {"30", "10", "20", "40"};
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(players.records[p].voiceVariant, expected[p]) << p;
        EXPECT_EQ(players.voiceVariant[p], expected[p]) << p;
        EXPECT_EQ(players.records[p].voiceSet, "27");
        EXPECT_EQ(players.records[p].voiceSexCode, 3);
    }
}

// Seats 0 and 2 are female, seat 1 male and seat 3 has sex 5: the male flags set true beforehand
// do not keep seat 1 from 20, seat 2's draw of 1 collides with seat 0's and gives 10, and seat 3
// keeps its received 99 and 77, uses no draw and still gets sex code 3.
TEST(AssignVoices, KeepsTheSexesApartAndReceivedVoicesOfOtherSexValues) {
    seats::Players players;
    const std::array<std::uint8_t, 4> sexes = {0, 1, 0, 5};
    for (std::size_t p = 0; p < 4; ++p) {
        players.records[p].sex = sexes[p];
        players.records[p].voiceSet = "99";
        players.records[p].voiceVariant = "77";
    }
    players.maleVoiceTaken = {true, true, true, true};  // cleared before the draws
    FakeRandom random;
    random.draws = {1, 1, 1};
    seats::AssignVoices(players, random);
    EXPECT_EQ(players.records[0].voiceVariant, "20");
    EXPECT_EQ(players.records[0].voiceSexCode, 2);
    EXPECT_EQ(players.records[1].voiceVariant, "20");  // the male set is its own
    EXPECT_EQ(players.records[2].voiceVariant, "10");  // 1 is taken among the females
    EXPECT_EQ(players.records[3].voiceSet, "99");
    EXPECT_EQ(players.records[3].voiceVariant, "77");
    EXPECT_EQ(players.voiceVariant[3], "77");
    EXPECT_EQ(players.records[3].voiceSexCode, 3);
    EXPECT_EQ(random.next, 3u);  // no draw for the fourth
}

// The client-level reset goes beyond the rules one: along with the seat counts and FinishCount it
// also clears the deal-in-progress flag and the join counter.
TEST_F(SeatsTest, ResetSeatHandsAlsoEndsTheDealAndRestartsTheJoinCount) {
    client.protocol.dealInProgress = true;
    client.players.joinCounter = 4;
    client.tableState.seats[1].count = 6;
    client.tableState.FinishCount = 2;
    table::ResetSeatHands(client);
    EXPECT_FALSE(client.protocol.dealInProgress);
    EXPECT_EQ(client.players.joinCounter, 0);
    EXPECT_EQ(client.tableState.seats[1].count, 0);
    EXPECT_EQ(client.tableState.FinishCount, 0);
}

}  // namespace
}  // namespace vantry::test

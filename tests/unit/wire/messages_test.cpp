/*
 * Tests the wire message builders and readers. Each Build* turns a message struct into a
 * fixed-size GameFrame, and each Read* returns an optional message that is empty when the frame is
 * of another type or cannot be that message. The round-trip test checks that Read(Build(m)) equals
 * m for every message kind. Golden tests pin exact byte offsets and byte orders. The remaining
 * tests cover refusals, fields cut to their width without splitting a GBK character, and readers
 * fed random bytes. Golden frames are built by Bytes(), so each one must list every nonzero byte
 * its builder writes.
 */
#include "wire/messages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <utility>

#include "text/gbk.h"

namespace vantry::wire {
namespace {

// Card fields are suit, rank and id, as the give-up layout test below shows. The second card, {4,
// 14, 7}, is the one whose bytes the card-order test finds at offset 20 of a deal start, four
// bytes after the first card.
const std::vector<Card> kSix = {{8, 17, 0},  {4, 14, 7},  {2, 10, 99},
                                {1, 3, 127}, {0, 16, 53}, {8, 15, 12}};

// A frame of zeros with the listed bytes set: what a golden frame looks like.
GameFrame Bytes(std::initializer_list<std::pair<std::size_t, std::uint8_t>> set) {
    // Starts from an all-zero frame, so any byte not listed stays zero and a builder that writes
    // an unlisted byte fails the comparison.
    GameFrame f;
    // A position listed twice keeps its last value.
    for (const auto& [at, value] : set)
        f[at] = value;
    return f;
}

template <typename Message, typename Build, typename Read>
void ExpectRoundTrip(const Message& m, Build build, Read read) {
    // The message is built and then read, so a builder and reader that share an offset mistake
    // cancel out here; the golden tests further down catch that case.
    const std::optional<Message> back = read(build(m));
    // ASSERT returns only from this helper, so the calling test goes on to its next round trip
    // after a refusal.
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == m);
}

// The cases pick edges: empty strings, an out-of-range enum, false flags, empty card lists, wide
// integers whose bytes all differ, and GBK texts.
TEST(WireMessages, EveryMessageBuiltAndReadBackIsTheSame) {
    ExpectRoundTrip(LoginRequest{"alice", "k3y"}, BuildLoginRequest, ReadLoginRequest);
    // 228 key bytes starting at offset 32 run through byte 259, the last byte before the token
    // that the reconnect frame puts at 260.
    ExpectRoundTrip(LoginRequest{"", std::string(228, 'k')}, BuildLoginRequest, ReadLoginRequest);
    ExpectRoundTrip(LoginResult{3, 12, LoginOutcome::Accepted, "http://127.0.0.1/ad"},
                    BuildLoginResult, ReadLoginResult);
    // Outcome 7 has no named enumerator, yet it must round-trip, so the reader passes the byte
    // through instead of refusing it.
    ExpectRoundTrip(LoginResult{0, 10, static_cast<LoginOutcome>(7), ""}, BuildLoginResult,
                    ReadLoginResult);
    ExpectRoundTrip(ReconnectRequest{"bob", "key", 0x1234, 0x0102FF80}, BuildReconnectRequest,
                    ReadReconnectRequest);
    ExpectRoundTrip(ReconnectResult{true}, BuildReconnectResult, ReadReconnectResult);
    ExpectRoundTrip(ReconnectResult{false}, BuildReconnectResult, ReadReconnectResult);
    ExpectRoundTrip(KeepAlive{4}, BuildKeepAlive, ReadKeepAlive);
    // The deal key 0xDEADBEEF has every byte nonzero and the high bit set, so a sign or byte-order
    // slip changes the value read back.
    ExpectRoundTrip(DealStart{4, false, kSix, false, "台费", 0xDEADBEEF}, BuildDealStart,
                    ReadDealStart);
    ExpectRoundTrip(DealStart{8, true, kSix, true, "a台b", 1}, BuildDealStart, ReadDealStart);
    ExpectRoundTrip(DeclarationTurn{2, options::kDeclareReport, 9}, BuildDeclarationTurn,
                    ReadDeclarationTurn);
    ExpectRoundTrip(Declaration{8, code::kGiveUp, 1, {{0, 17, 7}, {8, 15, 9}}}, BuildDeclaration,
                    ReadDeclaration);
    ExpectRoundTrip(Declaration{1, code::kSayNothing, 0, {}}, BuildDeclaration, ReadDeclaration);
    ExpectRoundTrip(PlayBroadcast{1, 2, play_sub::kOrdinary, 2, {{8, 9, 1}, {4, 9, 60}}, 12},
                    BuildPlayBroadcast, ReadPlayBroadcast);
    ExpectRoundTrip(PlayBroadcast{8, 0x12, play_sub::kNoButtons, 0, {}, 0}, BuildPlayBroadcast,
                    ReadPlayBroadcast);
    ExpectRoundTrip(LocalPlay{4, local_play::kPlay, 3, {5, 6, 7}}, BuildLocalPlay, ReadLocalPlay);
    ExpectRoundTrip(LocalPlay{2, local_play::kPass, 0, {}}, BuildLocalPlay, ReadLocalPlay);
    ExpectRoundTrip(TableStatus{true, true, 50}, BuildTableStatus, ReadTableStatus);
    ExpectRoundTrip(OutOfCoins{6, 2, status_sub::kOutOfCoins}, BuildOutOfCoins, ReadOutOfCoins);
    ExpectRoundTrip(TableRequest{4, true}, BuildTableRequest, ReadTableRequest);
    ExpectRoundTrip(TableRequest{4, false}, BuildTableRequest, ReadTableRequest);
    // The chat text mixes GBK characters, a full-width colon, an ASCII space and '!', all of which
    // must survive the UTF-8 to GBK and back conversion.
    ExpectRoundTrip(Chat{4, true, 1, 'a', 100, "翠花说道： 泥儿他!"}, BuildChat, ReadChat);
    ExpectRoundTrip(Chat{0, false, 0, 0, 0, "系统消息"}, BuildChat, ReadChat);
    ExpectRoundTrip(CoinChange{true, 10000, ""}, BuildOwnCoinChange, ReadOwnCoinChange);
    // All eight bytes of the amount differ, so a dropped, swapped or truncated byte breaks
    // equality.
    ExpectRoundTrip(CoinChange{false, 0x0123456789ABCDEF, "bot3"}, BuildCoinChange, ReadCoinChange);
    ExpectRoundTrip(CoinChange{true, 1, "张三丰"}, BuildCoinChange, ReadCoinChange);
    ExpectRoundTrip(PlayerLeave{"bot3", true, false}, BuildPlayerLeave, ReadPlayerLeave);
    ExpectRoundTrip(PlayerLeave{"ac", false, true}, BuildPlayerLeave, ReadPlayerLeave);
    ExpectRoundTrip(TableClosed{"练习结束"}, BuildTableClosed, ReadTableClosed);
    ExpectRoundTrip(PlayerReady{true, "bot1"}, BuildPlayerReady, ReadPlayerReady);
    ExpectRoundTrip(PlayerReady{false, "bot2"}, BuildPlayerReady, ReadPlayerReady);

    Settlement s;
    s.seat = 2;
    s.baseStake = 0x01020304;
    s.goldCoins = false;
    s.remaining = {{1, 5, 3}, {0, 17, 9}};
    s.place = 4;
    s.winner = true;
    s.subtotal = 1200;
    s.coinResult = 1;
    s.finalAmount = 1140;
    s.level = 13;
    s.friendSeat = 8;
    s.findFriend = s.showedRedAce = s.tookSubsidy = s.declared = s.spread = s.reported = true;
    s.givenUp = 2;
    s.holds = 1;
    s.counterHolds = 1;
    s.lostLead = s.capped = s.friendDrawn = true;
    s.spreadReported = 1;
    s.feePercent = 5;
    ExpectRoundTrip(s, BuildSettlement, ReadSettlement);
    ExpectRoundTrip(Settlement{}, BuildSettlement, ReadSettlement);

    PlayerJoin join;
    join.receiverSeat = 2;
    // Positional initialisation: values follow the declaration order of the player struct, so
    // reordering its fields silently shifts them.
    join.player = {"黑旋风", "m7", 1,  "天津", 10,     100,        25000, "第三级",
                   5,        1,    40, 30,     "bot3", "江湖好手", "27",  "20"};
    join.ready = true;
    join.seat = 8;
    join.wealthMultiplier = 20;
    ExpectRoundTrip(join, BuildPlayerJoin, ReadPlayerJoin);
}

// The frames whose layout the protocol gives byte by byte, against those bytes.
TEST(WireMessages, TheLoginFrameIsTypeEighteenWithTheAccountAndKeyOneBytePerCharacter) {
    // Type 18 at byte 3, the login marker 1 at byte 14, the account from byte 16 and the key from
    // byte 32, each character one byte.
    EXPECT_EQ(BuildLoginRequest({"alice", "k3y"}), Bytes({{3, 18},
                                                          {14, 1},
                                                          {16, 'a'},
                                                          {17, 'l'},
                                                          {18, 'i'},
                                                          {19, 'c'},
                                                          {20, 'e'},
                                                          {32, 'k'},
                                                          {33, '3'},
                                                          {34, 'y'}}));
}

// Token 0x1234 goes low byte first at 260 (34 12); the deal key goes low byte first at 268,
// matching how a deal start carries it.
TEST(WireMessages, TheReconnectFrameIsTheLoginFrameWithTokenAndDealKey) {
    // The deal key as received in bytes 268-271 of a deal start (0x80 0xFF 0x02 0x01).
    EXPECT_EQ(BuildReconnectRequest({"bob", "kk", 0x1234, 0x0102FF80}), Bytes({{3, 28},
                                                                               {14, 1},
                                                                               {16, 'b'},
                                                                               {17, 'o'},
                                                                               {18, 'b'},
                                                                               {32, 'k'},
                                                                               {33, 'k'},
                                                                               {260, 0x34},
                                                                               {261, 0x12},
                                                                               {268, 0x80},
                                                                               {269, 0xFF},
                                                                               {270, 0x02},
                                                                               {271, 0x01}}));
}

// Byte 15 carries the action code (2 for a play, 1 for a pass); ids follow from byte 20 in the
// order given, not sorted.
TEST(WireMessages, ThePlayFrameListsTheCardIdsInSelectionOrder) {
    // A pair of sixes: byte 17 = 2 cards, byte 18 = size 2, then the two ids.
    EXPECT_EQ(BuildLocalPlay({4, local_play::kPlay, 2, {77, 12}}),
              Bytes({{3, 7}, {6, 4}, {15, 2}, {17, 2}, {18, 2}, {20, 77}, {21, 12}}));
    // The pass: byte 15 = 1 and nothing else.
    EXPECT_EQ(BuildLocalPlay({2, local_play::kPass, 0, {}}), Bytes({{3, 7}, {6, 2}, {15, 1}}));
}

// The code is big-endian in bytes 8–9, so say-nothing (1) sets only byte 9, spread-report (0x0800)
// only byte 8, and give-up (64) only byte 9.
TEST(WireMessages, TheDeclarationFrameCarriesItsCodeHighByteFirst) {
    // 不说话 as the countdown sends it: byte 8 = 0, byte 9 = 1.
    EXPECT_EQ(BuildDeclaration({8, code::kSayNothing, 0, {}}), Bytes({{3, 3}, {6, 8}, {9, 1}}));
    // 摊报 = 2048 = 0x0800.
    EXPECT_EQ(BuildDeclaration({1, code::kSpreadReport, 0, {}}),
              Bytes({{3, 3}, {6, 1}, {8, 0x08}}));
    // A give-up: kind in 16, count in 17, each card as id, 0, rank, suit.
    EXPECT_EQ(BuildDeclaration({2, code::kGiveUp, 3, {{4, 14, 7}, {0, 17, 100}}}),
              Bytes({{3, 3},
                     {6, 2},
                     {9, 64},
                     {16, 3},
                     {17, 2},
                     {20, 7},
                     {22, 14},
                     {23, 4},
                     {24, 100},
                     {26, 17}}));
}

// Byte 6 holds the sender's seat, as it does in the play and declaration frames.
TEST(WireMessages, TheKeepAliveIsTypeTwentyFourWithTheOwnSeat) {
    EXPECT_EQ(BuildKeepAlive({4}), Bytes({{3, 24}, {6, 4}}));
}

// In a deal start each card takes four bytes: suit, rank, then the id as a 16-bit value whose zero
// high byte lands at 22 and low byte 7 at 23.
TEST(WireMessages, CardsTravelLowByteFirstInDealsAndPlays) {
    const GameFrame f = BuildDealStart({4, false, kSix, false, "", 0xDEADBEEF});
    // The ace of hearts with id 7 is the bytes 4, 14, 0, 7.
    EXPECT_EQ(f[20], 4);
    EXPECT_EQ(f[21], 14);
    EXPECT_EQ(f[22], 0);
    EXPECT_EQ(f[23], 7);
    EXPECT_EQ(f.U32Le(268), 0xDEADBEEFu);
    // In the play broadcast, byte 17 holds the card count, byte 18 the size field (2), the first
    // card starts at 20 (suit 8, id 1 at 23), and byte 255 holds the last field.
    const GameFrame play = BuildPlayBroadcast({1, 2, play_sub::kOrdinary, 2, {{8, 9, 1}}, 12});
    EXPECT_EQ(play[17], 1);
    EXPECT_EQ(play[18], 2);
    EXPECT_EQ(play[20], 8);
    EXPECT_EQ(play[23], 1);
    EXPECT_EQ(play[255], 12);
}

TEST(WireMessages, NumbersSitWhereTheLayoutPutsThem) {
    // The option mask 2069 = 0x0815 is stored high byte first, unlike the card ids and the deal
    // key.
    const GameFrame turn = BuildDeclarationTurn({2, options::kDeclareReport, 9});
    EXPECT_EQ(turn[8], 0x08);  // 2069 = 0x0815
    EXPECT_EQ(turn[9], 0x15);
    EXPECT_EQ(turn[16], 9);

    // One frame mixes byte orders: the base stake is big-endian at 8–11, while subtotal and final
    // amount are little-endian 64-bit values at 46 and 55.
    Settlement s;
    s.baseStake = 0x01020304;
    s.subtotal = 1200;
    s.finalAmount = 1140;
    const GameFrame f = BuildSettlement(s);
    EXPECT_EQ(f[8], 0x01);  // base stake high byte first
    EXPECT_EQ(f[11], 0x04);
    EXPECT_EQ(f.I64Le(46), 1200);
    EXPECT_EQ(f.I64Le(55), 1140);

    // Coins of a props change: 10 27 0 ... is 10000, added.
    const GameFrame coins = Bytes({{3, 91}, {17, 0x10}, {18, 0x27}});
    // Type 91 with 0x10 0x27 at 17–18 reads as 0x2710 = 10000; the flag byte left at zero means
    // the amount is added.
    ASSERT_TRUE(ReadOwnCoinChange(coins));
    EXPECT_EQ(ReadOwnCoinChange(coins)->amount, 10000u);
    EXPECT_FALSE(ReadOwnCoinChange(coins)->subtract);

    PlayerJoin join;
    join.ready = true;
    join.seat = 8;
    // Only ready and seat are set, yet byte 255 is also 1, so the builder writes something there
    // beyond those two fields.
    const GameFrame jf = BuildPlayerJoin(join);
    EXPECT_EQ(jf[208], 1);
    EXPECT_EQ(jf[226], 8);
    EXPECT_EQ(jf[255], 1);
}

// Each reader first checks the type in byte 3, so a keep-alive is refused by all of them, and a
// default local play is refused by the keep-alive reader.
TEST(WireMessages, ReadersAnswerNothingForAFrameOfAnotherType) {
    const GameFrame keepAlive = BuildKeepAlive({1});
    EXPECT_FALSE(ReadLoginRequest(keepAlive));
    EXPECT_FALSE(ReadLoginResult(keepAlive));
    EXPECT_FALSE(ReadDealStart(keepAlive));
    EXPECT_FALSE(ReadDeclaration(keepAlive));
    EXPECT_FALSE(ReadPlayBroadcast(keepAlive));
    EXPECT_FALSE(ReadSettlement(keepAlive));
    EXPECT_FALSE(ReadTableStatus(keepAlive));
    EXPECT_FALSE(ReadChat(keepAlive));
    EXPECT_FALSE(ReadPlayerJoin(keepAlive));
    EXPECT_FALSE(ReadCoinChange(keepAlive));
    EXPECT_FALSE(ReadKeepAlive(BuildLocalPlay({})));
}

TEST(WireMessages, FramesThatCannotBeTheirMessageAreRefused) {
    // Byte 11 accepts only its two known values; 2 makes the whole deal start unreadable.
    GameFrame odd = BuildDealStart({4, false, kSix, false, "", 1});
    odd[11] = 2;  // neither a deal nor a hand shown
    EXPECT_FALSE(ReadDealStart(odd));

    // For a give-up, a card count above a hand's size refuses the frame; for any other code the
    // count byte is ignored and no cards are read.
    GameFrame giveUp = BuildDeclaration({2, code::kGiveUp, 1, {{4, 14, 7}}});
    giveUp[17] = 7;  // more than a hand holds
    EXPECT_FALSE(ReadDeclaration(giveUp));
    GameFrame other = BuildDeclaration({2, code::kDeclare, 0, {}});
    other[17] = 7;  // only a give-up lists cards
    ASSERT_TRUE(ReadDeclaration(other));
    EXPECT_TRUE(ReadDeclaration(other)->cards.empty());

    // The count in byte 17 is checked against the hand size here too, so 7 refuses an ordinary
    // play broadcast.
    GameFrame play = BuildPlayBroadcast({1, 2, play_sub::kOrdinary, 1, {{8, 9, 1}}, 12});
    play[17] = 7;
    EXPECT_FALSE(ReadPlayBroadcast(play));

    // The login is the frame marked in byte 14; the result is not.
    EXPECT_FALSE(ReadLoginRequest(BuildLoginResult({})));

    // Type 19 with the length field 272 or 260 is plugin data, not chat.
    for (std::uint32_t length : {272u, 260u}) {
        // A chat frame whose big-endian length field at 236 holds 272 or 260 counts as plugin
        // data, and the chat reader then refuses it.
        GameFrame data = BuildChat({4, false, 0, 0, 0, "x"});
        data.PutU32Be(236, length);
        EXPECT_TRUE(IsPluginData(data));
        EXPECT_FALSE(ReadChat(data));
    }
    EXPECT_FALSE(IsPluginData(BuildChat({4, false, 0, 0, 0, "x"})));

    // Sub-codes: 0 is the table status, 3 and above players out of coins,
    // and from a client 1 ready and 0 leave; others are nothing.
    GameFrame status = BuildTableStatus({});
    // Byte 15 is the sub-code; 2 matches none of the three readers that share this type.
    status[15] = 2;
    EXPECT_FALSE(ReadTableStatus(status));
    EXPECT_FALSE(ReadOutOfCoins(status));
    EXPECT_FALSE(ReadTableRequest(status));
}

// The claimed count of 255 would run past the frame; the reader stops at its end, taking every
// byte from 20 on as an id.
TEST(WireMessages, ALocalPlayClaimingManyCardsIsReadWithinTheFrame) {
    GameFrame f = BuildLocalPlay({1, local_play::kPlay, 0, {}});
    f[17] = 255;
    EXPECT_EQ(ReadLocalPlay(f)->ids.size(), kFrameSize - 20);
}

TEST(WireMessages, AnAdvertisementAddressTooLongForItsFieldStillEndsInsideIt) {
    // The address field spans bytes 16–114 with a terminator at 115: 150 characters are cut to 99
    // and byte 115 stays zero.
    const GameFrame f = BuildLoginResult({0, 10, LoginOutcome::Accepted, std::string(150, 'a')});
    EXPECT_EQ(f[115], 0);
    EXPECT_EQ(ReadLoginResult(f)->adAddress.size(), 99u);
}

TEST(WireMessages, ALeaveWhoseFirstByteIsRaisedIsReadBack) {
    // Bytes 0x62 0x63 name "ac" with byte 8 = 1 and "bc" without.
    GameFrame f = BuildPlayerLeave({"bc", false, false});
    EXPECT_EQ(ReadPlayerLeave(f)->account, "bc");
    f[8] = 1;
    EXPECT_EQ(ReadPlayerLeave(f)->account, "ac");
    EXPECT_EQ(BuildPlayerLeave({"ac", false, true}), f);
}

TEST(WireMessages, LongTextsAreCutWithoutSplittingACharacter) {
    // 17 two-byte characters do not fit the 32-byte nickname: 16 are kept.
    PlayerJoin join;
    // 17 two-byte characters make 34 bytes, so the 32-byte nickname keeps 16 whole characters
    // instead of 16 and a half.
    for (int i = 0; i < 17; ++i)
        join.player.nickname += "牌";
    EXPECT_EQ(text::CharCount(ReadPlayerJoin(BuildPlayerJoin(join))->player.nickname), 16u);
    // 101 two-byte characters do not fit the 200 bytes of a chat line.
    Chat chat;
    // 101 characters make 202 bytes; 200 bytes hold exactly 100, with no half character left at
    // the end.
    for (int i = 0; i < 101; ++i)
        chat.text += "话";
    EXPECT_EQ(text::CharCount(ReadChat(BuildChat(chat))->text), 100u);
}

TEST(WireMessages, GbkTextsStopAtTheirFieldsEnd) {
    // A nickname whose last byte is a lead byte: that byte stands alone and
    // the avatar field behind it is not taken as its partner.
    PlayerJoin join;
    join.player.nickname = std::string(31, 'n');
    join.player.avatar = "m1";
    GameFrame f = BuildPlayerJoin(join);
    // With the nickname starting at 16, byte 47 is its 32nd and last byte; 0xB0 there is a lead
    // byte with no trail inside the field.
    f[47] = 0xB0;
    const std::string nickname = ReadPlayerJoin(f)->player.nickname;
    // The 31 single bytes before it come back unchanged, and no 'm' from the avatar field behind
    // is pulled in as a partner.
    EXPECT_EQ(nickname.substr(0, 31), std::string(31, 'n'));
    EXPECT_EQ(nickname.find('m'), std::string::npos);
    EXPECT_EQ(ReadPlayerJoin(f)->player.avatar, "m1");

    // A props coin change's account of 17 single bytes with no end is taken whole.
    CoinChange change{false, 5, std::string(17, 'z')};
    // 17 bytes with no terminator fill the field, which from this and the next case ends at byte
    // 42.
    EXPECT_EQ(ReadCoinChange(BuildCoinChange(change))->account, std::string(17, 'z'));
    // The same field may end in a two-byte character whose trail is byte 42.
    GameFrame wide = BuildCoinChange({false, 5, std::string(16, 'z')});
    // Bytes 41 and 42 together form one character that ends exactly at the field's last byte, so
    // it must be kept whole.
    wide[41] = 0xD5;  // 张 is D5 C5 in GBK
    wide[42] = 0xC5;
    EXPECT_EQ(ReadCoinChange(wide)->account, std::string(16, 'z') + "张");
}

TEST(WireMessages, MessageTypesHaveNames) {
    EXPECT_EQ(MessageTypeName(MessageType::DealStart), "deal start");
    EXPECT_EQ(MessageTypeName(MessageType::KeepAlive), "keep-alive");
    // A type with no name is shown by its number.
    EXPECT_EQ(MessageTypeName(static_cast<std::uint8_t>(50)), "type 50");
}

TEST(WireMessages, ReadersSurviveRandomFrames) {
    // A fixed seed makes every run feed the same frames, so a failure can be replayed.
    std::mt19937 rng(5);
    for (int i = 0; i < 4000; ++i) {
        GameFrame f;
        for (auto& b : f.bytes)
            b = static_cast<std::uint8_t>(rng());
        // Cycling byte 3 through 0–99 gives each reader frames of its own type, so random payloads
        // get past the type check into the field parsing; the test passes as long as no reader
        // crashes.
        f[3] = static_cast<std::uint8_t>(i % 100);
        (void)ReadLoginRequest(f);
        (void)ReadLoginResult(f);
        (void)ReadReconnectRequest(f);
        (void)ReadReconnectResult(f);
        (void)ReadKeepAlive(f);
        (void)ReadDealStart(f);
        (void)ReadDeclarationTurn(f);
        (void)ReadDeclaration(f);
        (void)ReadPlayBroadcast(f);
        (void)ReadLocalPlay(f);
        (void)ReadSettlement(f);
        (void)ReadTableStatus(f);
        (void)ReadOutOfCoins(f);
        (void)ReadTableRequest(f);
        (void)ReadChat(f);
        (void)ReadOwnCoinChange(f);
        (void)ReadCoinChange(f);
        (void)ReadPlayerJoin(f);
        (void)ReadPlayerLeave(f);
        (void)ReadTableClosed(f);
        (void)ReadPlayerReady(f);
    }
}

}  // namespace
}  // namespace vantry::wire

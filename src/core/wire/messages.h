#pragma once
// Every message of the protocol, both ways, as a plain struct with one
// builder and one reader. Byte offsets live here and in the frame code only.
//
// - A reader answers nothing when the frame is not that message (another
//   type byte) or cannot be one (named per reader); it never reads outside
//   the frame.
// - Texts the protocol carries in GBK are UTF-8 in the structs; a builder
//   cuts them to their field without splitting a character. Texts of one byte
//   per character (accounts, keys, voice fields, addresses) are held as the
//   bytes that travel.
// - Seat bytes are read as the low four bits unless a field says otherwise.
// - Builders leave every byte they do not name 0, the link token included
//   (the sender writes it).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wire/codes.h"
#include "wire/frame.h"

namespace vantry::wire {

// A card as it travels: four bytes, written low byte first (suit, rank, tag,
// id: deals, plays, settlements) or high byte first (id, tag, rank, suit:
// given-up cards). The tag is 0 in every frame built by the client.
struct Card {
    std::uint8_t suit = 0;  // 1 diamonds, 2 clubs, 4 hearts, 8 spades, 0 on jokers
    std::uint8_t rank = 0;  // 3..10, 11 jack .. 14 ace, 15 the two, 16/17 jokers
    std::uint8_t id = 0;    // the server's number of the physical card
    std::uint8_t tag = 0;
    friend bool operator==(const Card&, const Card&) = default;
};

// A hand, a play and a give-up hold at most this many cards.
inline constexpr std::size_t kMaxCards = 6;

// The link token of a frame (bytes 260-261), as the next frame sent must carry it.
std::uint16_t LinkToken(const GameFrame& f);
void SetLinkToken(GameFrame& f, std::uint16_t token);

// ---- connection ------------------------------------------------------------

// Type 18, client: the login. Nothing unless byte 14 is 1.
struct LoginRequest {
    std::string account;  // bytes 16-31
    std::string key;      // from byte 32, at most 228 bytes (up to byte 259)
    friend bool operator==(const LoginRequest&, const LoginRequest&) = default;
};
GameFrame BuildLoginRequest(const LoginRequest& m);
std::optional<LoginRequest> ReadLoginRequest(const GameFrame& f);

// Type 18, server: the login result.
enum class LoginOutcome : std::uint8_t { Accepted = 1, StartRefused = 2, VerificationFailed = 3 };
struct LoginResult {
    std::uint8_t unattendedLimit = 0;               // byte 9
    std::uint8_t turnSeconds = 10;                  // byte 11
    LoginOutcome outcome = LoginOutcome::Accepted;  // byte 15; any value but 1, 2 is a failed check
    std::string adAddress;                          // bytes 16-115
    friend bool operator==(const LoginResult&, const LoginResult&) = default;
};
GameFrame BuildLoginResult(const LoginResult& m);
std::optional<LoginResult> ReadLoginResult(const GameFrame& f);

// Type 28, client: reconnect, the login frame with the link token and the
// key of the last deal.
struct ReconnectRequest {
    std::string account;
    std::string key;
    std::uint16_t linkToken = 0;  // bytes 260-261
    std::uint32_t dealKey = 0;    // bytes 268-271, little-endian
    friend bool operator==(const ReconnectRequest&, const ReconnectRequest&) = default;
};
GameFrame BuildReconnectRequest(const ReconnectRequest& m);
std::optional<ReconnectRequest> ReadReconnectRequest(const GameFrame& f);

// Type 29, server: the reconnection result (byte 15: 1 accepted).
struct ReconnectResult {
    bool accepted = false;
    friend bool operator==(const ReconnectResult&, const ReconnectResult&) = default;
};
GameFrame BuildReconnectResult(const ReconnectResult& m);
std::optional<ReconnectResult> ReadReconnectResult(const GameFrame& f);

// Type 24, client: keep-alive.
struct KeepAlive {
    std::uint8_t seat = 0;  // the sender's seat bit
    friend bool operator==(const KeepAlive&, const KeepAlive&) = default;
};
GameFrame BuildKeepAlive(const KeepAlive& m);
std::optional<KeepAlive> ReadKeepAlive(const GameFrame& f);

// ---- the deal --------------------------------------------------------------

// Type 1, server: a new deal with the receiver's six cards, or a hand shown
// face up. Nothing when byte 11 is neither 0 nor 1 (such a frame is ignored).
struct DealStart {
    std::uint8_t seat = 0;      // the receiver's seat bit, or the seat whose hand is shown
    bool shownHand = false;     // byte 11 = 1
    std::vector<Card> cards;    // bytes 16-39; the reader gives all six
    bool feeLabelOnly = false;  // byte 40 = 1
    std::string feeLabel;       // bytes 41-60
    std::uint32_t dealKey = 0;  // bytes 268-271, little-endian
    friend bool operator==(const DealStart&, const DealStart&) = default;
};
GameFrame BuildDealStart(const DealStart& m);
std::optional<DealStart> ReadDealStart(const GameFrame& f);

// Type 2, server: declaration options offered to a seat.
struct DeclarationTurn {
    std::uint8_t seat = 0;
    std::uint16_t optionSet = 0;  // bytes 8-9, high byte first
    std::uint8_t seconds = 0;     // byte 16
    friend bool operator==(const DeclarationTurn&, const DeclarationTurn&) = default;
};
GameFrame BuildDeclarationTurn(const DeclarationTurn& m);
std::optional<DeclarationTurn> ReadDeclarationTurn(const GameFrame& f);

// Type 3, both ways: a declaration; for a give-up also the kind and the
// cards. Nothing for a give-up that names more than six cards; another code
// with such a count simply carries no cards.
struct Declaration {
    std::uint8_t seat = 0;
    std::uint16_t code = 0;       // bytes 8-9, high byte first
    std::uint8_t giveUpKind = 0;  // byte 16 (sent by the client)
    std::vector<Card> cards;      // byte 17 = count; from byte 20, high byte first
    friend bool operator==(const Declaration&, const Declaration&) = default;
};
GameFrame BuildDeclaration(const Declaration& m);
std::optional<Declaration> ReadDeclaration(const GameFrame& f);

// Type 6, server: a play or pass and who acts next. Nothing when it names
// more than six cards.
struct PlayBroadcast {
    std::uint8_t seat = 0;  // who played or passed
    std::uint8_t next = 0;  // byte 11 whole: the seat bit of the next player
    std::uint8_t subCode = play_sub::kOrdinary;
    std::uint8_t size = 0;     // byte 18: the play's size as classified
    std::vector<Card> cards;   // byte 17 = count, 0 for a pass; from byte 20
    std::uint8_t seconds = 0;  // byte 255: the next player's time
    friend bool operator==(const PlayBroadcast&, const PlayBroadcast&) = default;
};
GameFrame BuildPlayBroadcast(const PlayBroadcast& m);
std::optional<PlayBroadcast> ReadPlayBroadcast(const GameFrame& f);

// Type 7, client: a play (sub-code 2) or a pass (sub-code 1). The ids are
// taken as many as byte 17 says, as far as the frame reaches: the count is
// the client's word, for the table to judge.
struct LocalPlay {
    std::uint8_t seat = 0;
    std::uint8_t subCode = local_play::kPass;
    std::uint8_t size = 0;          // byte 18
    std::vector<std::uint8_t> ids;  // byte 17 = count; one id per byte from 20
    friend bool operator==(const LocalPlay&, const LocalPlay&) = default;
};
GameFrame BuildLocalPlay(const LocalPlay& m);
std::optional<LocalPlay> ReadLocalPlay(const GameFrame& f);

// ---- the end of a deal -----------------------------------------------------

// Type 9, server: one player's settlement. At most six remaining cards are read.
struct Settlement {
    std::uint8_t seat = 0;
    std::uint32_t baseStake = 0;    // bytes 8-11, big-endian
    bool goldCoins = true;          // byte 15 = 1: "金币", otherwise "金条"
    std::vector<Card> remaining;    // byte 16 = count; bytes 20-43
    std::uint8_t place = 0;         // byte 44: finishing place or tribute code
    bool winner = false;            // byte 45 = 1
    std::uint64_t subtotal = 0;     // bytes 46-53, sign from byte 45
    std::uint8_t coinResult = 2;    // byte 54: 1 won, 0 lost, other neither
    std::uint64_t finalAmount = 0;  // bytes 55-62, sign from byte 54
    std::uint8_t level = 1;         // byte 63
    std::uint8_t friendSeat = 0;    // byte 64, low four bits; 0 none
    bool findFriend = false;        // byte 66 = 1
    bool showedRedAce = false;      // byte 67 = 1
    bool tookSubsidy = false;       // byte 68 = 1
    bool declared = false;          // byte 69 = 1: 宣
    bool spread = false;            // byte 70 = 1: 摊
    bool reported = false;          // byte 71 = 1: 报
    std::uint8_t givenUp = 0;       // byte 72: 舍 pieces
    std::uint8_t holds = 0;         // byte 73: 揣 times
    std::uint8_t counterHolds = 0;  // byte 75: 反揣 times
    bool lostLead = false;          // byte 76 above 0
    // Byte 77 as sent: 摊报 when above 0; only a 1 makes its seat a declarer.
    std::uint8_t spreadReported = 0;
    bool capped = false;          // byte 78 = 1
    std::uint8_t feePercent = 0;  // byte 79
    bool friendDrawn = false;     // byte 80 not 0
    friend bool operator==(const Settlement&, const Settlement&) = default;
};
GameFrame BuildSettlement(const Settlement& m);
std::optional<Settlement> ReadSettlement(const GameFrame& f);

// Type 16, server, sub-code 0: the table is about to start.
struct TableStatus {
    bool randomSeating = false;          // byte 11 = 1
    bool showShuffleNotice = false;      // byte 13 = 1
    std::uint32_t wealthMultiplier = 0;  // bytes 16-19, little-endian
    friend bool operator==(const TableStatus&, const TableStatus&) = default;
};
GameFrame BuildTableStatus(const TableStatus& m);
std::optional<TableStatus> ReadTableStatus(const GameFrame& f);  // sub-code 0 only

// Type 16, server, sub-code 3 and above: players leave for lack of coins.
struct OutOfCoins {
    std::uint8_t seats = 0;            // byte 6, low four bits: who must leave
    std::uint8_t roomChangeSeats = 0;  // byte 11: whose notice offers another room
    std::uint8_t subCode = status_sub::kOutOfCoins;
    friend bool operator==(const OutOfCoins&, const OutOfCoins&) = default;
};
GameFrame BuildOutOfCoins(const OutOfCoins& m);
std::optional<OutOfCoins> ReadOutOfCoins(const GameFrame& f);

// Type 16, client: ready for the next deal (sub-code 1) or leaving the table
// (sub-code 0). Nothing for any other sub-code.
struct TableRequest {
    std::uint8_t seat = 0;
    bool ready = true;
    friend bool operator==(const TableRequest&, const TableRequest&) = default;
};
GameFrame BuildTableRequest(const TableRequest& m);
std::optional<TableRequest> ReadTableRequest(const GameFrame& f);

// ---- chat and props --------------------------------------------------------

// Type 19 carries relayed props-plugin data when its length field (bytes
// 236-239, big-endian) is 272 or 260, and chat otherwise.
bool IsPluginData(const GameFrame& f);

// Type 19, both ways: chat. Nothing for plugin data.
struct Chat {
    std::uint8_t seat = 0;         // the sender; 0 = the server itself
    bool voice = false;            // byte 9 = 1
    std::uint8_t addressee = 0;    // byte 11 whole; 0 = everybody
    std::uint8_t voiceLetter = 0;  // byte 13
    std::uint8_t voiceNumber = 0;  // byte 15
    std::string text;              // bytes 16-215
    friend bool operator==(const Chat&, const Chat&) = default;
};
GameFrame BuildChat(const Chat& m);
std::optional<Chat> ReadChat(const GameFrame& f);

// Types 91 and 92, server: coins changed by props, of the receiver (91, no
// account) or of the player with the account (92).
struct CoinChange {
    bool subtract = false;     // byte 16 not 0
    std::uint64_t amount = 0;  // bytes 17-24, little-endian
    std::string account;       // type 92: bytes 25-41, GBK (a last character may use byte 42)
    friend bool operator==(const CoinChange&, const CoinChange&) = default;
};
GameFrame BuildOwnCoinChange(const CoinChange& m);  // type 91
GameFrame BuildCoinChange(const CoinChange& m);     // type 92
std::optional<CoinChange> ReadOwnCoinChange(const GameFrame& f);
std::optional<CoinChange> ReadCoinChange(const GameFrame& f);

// ---- seats -----------------------------------------------------------------

// The player data of a join frame (bytes 16-225).
struct PlayerInfo {
    std::string nickname;           // 16-47, GBK
    std::string avatar;             // 48-63: "m1".."m10", "w1".."w10"
    std::uint8_t sex = 1;           // 64: 1 male, 0 female
    std::string location;           // 72-79, GBK, two bytes per character
    std::uint64_t score = 0;        // 80-87
    std::uint64_t credit = 0;       // 88-95
    std::uint64_t coins = 0;        // 96-103
    std::string levelName;          // 112-127, GBK, two bytes per character
    std::uint32_t logins = 0;       // 152-155
    std::uint32_t disconnects = 0;  // 156-159
    std::uint32_t wins = 0;         // 160-163
    std::uint32_t losses = 0;       // 164-167
    std::string account;            // 168-183
    std::string title;              // 184-207, GBK, two bytes per character
    std::string voiceSet;           // 210-217
    std::string voiceVariant;       // 218-225
    friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

// Type 20, server: a player joins a seat.
struct PlayerJoin {
    std::uint8_t receiverSeat = 0;  // byte 6: the receiving client's own seat
    PlayerInfo player;
    bool ready = false;                  // byte 208 = 1
    std::uint8_t seat = 0;               // byte 226: the joining player's seat
    std::uint32_t wealthMultiplier = 0;  // bytes 234-237, little-endian
    bool noPlugin = true;                // byte 255 not 0
    friend bool operator==(const PlayerJoin&, const PlayerJoin&) = default;
};
GameFrame BuildPlayerJoin(const PlayerJoin& m);
std::optional<PlayerJoin> ReadPlayerJoin(const GameFrame& f);

// Type 21, server: a player leaves. With byte 8 = 1 the first account byte
// travels one above its code; the reader gives the account itself.
struct PlayerLeave {
    std::string account;              // bytes 16-31
    bool tenSecondCountdown = false;  // byte 11 = 1
    bool firstByteRaised = false;     // byte 8 = 1
    friend bool operator==(const PlayerLeave&, const PlayerLeave&) = default;
};
GameFrame BuildPlayerLeave(const PlayerLeave& m);
std::optional<PlayerLeave> ReadPlayerLeave(const GameFrame& f);

// Type 22, server: the table is closed, with a message.
struct TableClosed {
    std::string text;  // bytes 16-215, GBK
    friend bool operator==(const TableClosed&, const TableClosed&) = default;
};
GameFrame BuildTableClosed(const TableClosed& m);
std::optional<TableClosed> ReadTableClosed(const GameFrame& f);

// Type 23, server: a player is ready.
struct PlayerReady {
    bool ready = true;    // byte 15 = 1
    std::string account;  // bytes 16-31
    friend bool operator==(const PlayerReady&, const PlayerReady&) = default;
};
GameFrame BuildPlayerReady(const PlayerReady& m);
std::optional<PlayerReady> ReadPlayerReady(const GameFrame& f);

}  // namespace vantry::wire

#pragma once
// The numbers that travel inside messages: declaration codes, the option sets
// a declaration turn offers, and the sub-codes of plays and table status.

#include <cstdint>

namespace vantry::wire {

// Declaration codes, one bit per kind (types 2 and 3, bytes 8 and 9).
namespace code {
inline constexpr std::uint16_t kSayNothing = 1;
inline constexpr std::uint16_t kFindFriend = 2;
inline constexpr std::uint16_t kDeclare = 4;
inline constexpr std::uint16_t kSpread = 8;
inline constexpr std::uint16_t kReport = 16;
inline constexpr std::uint16_t kTakeSubsidy = 32;
inline constexpr std::uint16_t kGiveUp = 64;
inline constexpr std::uint16_t kHold = 128;
inline constexpr std::uint16_t kCounterHold = 256;
inline constexpr std::uint16_t kFollow = 512;
inline constexpr std::uint16_t kFollowShow = 1024;
inline constexpr std::uint16_t kSpreadReport = 2048;
}  // namespace code

// The option sets the client shows buttons for.
namespace options {
inline constexpr std::uint16_t kDeclareReport = 2069;  // 宣 报 摊报 不说话
inline constexpr std::uint16_t kDeclareSpread = 13;    // 宣 摊 不说话
inline constexpr std::uint16_t kFindFriend = 3;
inline constexpr std::uint16_t kTakeSubsidy = 33;
inline constexpr std::uint16_t kFollowShow = 1025;
inline constexpr std::uint16_t kHold = 129;
inline constexpr std::uint16_t kFollow = 513;
inline constexpr std::uint16_t kCounterHold = 257;
}  // namespace options

// Sub-codes of the play broadcast (type 6, byte 15).
namespace play_sub {
inline constexpr std::uint8_t kNewTrick = 1;  // the table is cleared, the next player leads
inline constexpr std::uint8_t kOrdinary = 2;
inline constexpr std::uint8_t kNewTrickToo = 9;         // as kNewTrick
inline constexpr std::uint8_t kNewTrickNoButtons = 10;  // cleared, but no buttons
inline constexpr std::uint8_t kNoButtons = 11;          // 11 and above: no buttons

// The play closes its trick: the table is cleared and the next player leads.
inline constexpr bool OpensTrick(std::uint8_t subCode) {
    return subCode == kNewTrick || subCode == kNewTrickToo || subCode == kNewTrickNoButtons;
}
}  // namespace play_sub

// Sub-codes of the local play (type 7, byte 15).
namespace local_play {
inline constexpr std::uint8_t kPass = 1;
inline constexpr std::uint8_t kPlay = 2;
}  // namespace local_play

// Sub-codes of the table status (type 16, byte 15). From the server: 0 table
// status, 1 and 2 nothing, 3 and above players leave for lack of coins. From
// the client: 1 ready / continue, 0 leave.
namespace status_sub {
inline constexpr std::uint8_t kStatusOrLeave = 0;
inline constexpr std::uint8_t kReady = 1;
inline constexpr std::uint8_t kOutOfCoins = 3;
}  // namespace status_sub

}  // namespace vantry::wire

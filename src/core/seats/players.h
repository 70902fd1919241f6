#pragma once
// The seated players' records: the record of a joining player, the avatar and
// coin tier it shows, and the voices. The table shows them (table/seat_players.h).

#include <string>
#include <string_view>

#include "platform/ports.h"
#include "seats/player_records.h"
#include "wire/messages.h"

namespace vantry::seats {

inline constexpr int kAvatarPictureBase = 240;     // + avatar index 0..19
inline constexpr int kReadyMarkPictureBase = 280;  // + coin tier 0..2

// An account as a message carries it, in the client's text. The join, the
// leave and the ready messages and the coin changes all read it this way, so
// that one account is one name whatever its bytes (a byte-by-byte reading
// would turn every byte above 0x7F into the same mark, and two accounts
// into one).
std::string AccountText(std::string_view bytes);

// Fills `record` from the player data of a join message.
void TakePlayerInfo(const wire::PlayerInfo& info, PlayerRecord& record);

// The avatar index of an avatar code: m1..m10 give 0..9 and w1..w10 give
// 10..19; a code of another length keeps the previous index.
int AvatarIndex(std::string_view avatarCode, int previous);

// 0 below 20000 coins, 1 from 20000, 2 from 60000.
int CoinTier(double coins);

// Gives the seated players distinct voices of their sex, drawing each from
// `random` and taking the lowest free one when the draw is taken.
void AssignVoices(Players& players, platform::Random& random);
// A player who sits down after the voices were given out keeps the voice
// the server named; without one the client can play (fields empty or not
// plain names) they get one of their sex that no other seat uses, drawn the
// same way.
void AssignLateVoice(Players& players, platform::Random& random, int position);

}  // namespace vantry::seats

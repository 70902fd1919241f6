#pragma once
// The declarations a player can make before the first card is played: one
// bit per kind on the wire (wire/codes.h), and the kind numbers the
// declaration buttons carry.

#include <array>
#include <cstdint>

#include "wire/codes.h"

namespace vantry::rules {

// The kind a declaration button offers (its `ButtonAction`), 0..11.
enum DeclarationKind : std::int16_t {
    KindDeclare = 0,
    KindSpread = 1,
    KindReport = 2,
    KindFindFriend = 3,
    KindTakeSubsidy = 4,
    KindSayNothing = 5,
    KindFollowShow = 6,
    KindHold = 7,
    KindCounterHold = 8,
    KindFollow = 9,
    KindGiveUp = 10,
    KindSpreadReport = 11,
};
inline constexpr int kDeclarationKinds = 12;

// The code each kind sends, by kind.
inline constexpr std::array<std::uint16_t, kDeclarationKinds> kKindCodes = {
    wire::code::kDeclare,    wire::code::kSpread,      wire::code::kReport,
    wire::code::kFindFriend, wire::code::kTakeSubsidy, wire::code::kSayNothing,
    wire::code::kFollowShow, wire::code::kHold,        wire::code::kCounterHold,
    wire::code::kFollow,     wire::code::kGiveUp,      wire::code::kSpreadReport,
};

}  // namespace vantry::rules

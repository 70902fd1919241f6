#pragma once
// The props results the practice server sends at the end of a deal (type 46)
// and the demo props plugin reads: the frame belongs to the plugin, so its
// content is agreed here between the two and nowhere in the client.

#include <cstddef>
#include <cstdint>

namespace vantry::demo_props {

// Bytes 16 + 4 s .. 19 + 4 s: the coin bonus of seat s (seat bit 1 << s),
// unsigned 32-bit little-endian.
inline constexpr std::size_t kBonusOffset = 16;
inline constexpr std::size_t kBonusWidth = 4;

// Puts seat s's bonus into the server's frame (any frame type with PutU32Le).
template <typename Frame>
void PutBonus(Frame& frame, std::size_t seat, std::uint32_t coins) {
    frame.PutU32Le(kBonusOffset + kBonusWidth * seat, coins);
}

}  // namespace vantry::demo_props

#pragma once
// Frames the tests hand to a client, built with the wire codec, and the
// hands most of them deal.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "wire/messages.h"

namespace vantry::test {

// Hearts given as (rank, id).
std::vector<wire::Card> Hearts(std::initializer_list<std::pair<int, int>> rankAndId);

// Six hearts, ranks 3..8 with the ids 10..15.
std::vector<wire::Card> HeartsThreeToEight();

// A new deal of these cards (up to six; missing ones are zero bytes) to the seat.
wire::GameFrame DealOf(std::uint8_t seat, const std::vector<wire::Card>& cards,
                       std::uint32_t dealKey = 0);

}  // namespace vantry::test

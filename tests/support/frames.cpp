/*
 * Builds the cards and deal frames the tests feed a client: Hearts makes cards of suit byte 4 from
 * (rank, id) pairs, and DealOf wraps cards in a deal-start frame for one seat.
 */
#include "frames.h"

namespace vantry::test {

std::vector<wire::Card> Hearts(std::initializer_list<std::pair<int, int>> rankAndId) {
    std::vector<wire::Card> cards;
    for (auto [rank, id] : rankAndId)
        cards.push_back({4, static_cast<std::uint8_t>(rank), static_cast<std::uint8_t>(id)});
    return cards;
}

std::vector<wire::Card> HeartsThreeToEight() {
    return Hearts({{3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 14}, {8, 15}});
}

wire::GameFrame DealOf(std::uint8_t seat, const std::vector<wire::Card>& cards,
                       std::uint32_t dealKey) {
    return wire::BuildDealStart({seat, false, cards, false, "", dealKey});
}

}  // namespace vantry::test

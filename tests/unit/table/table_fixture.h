#pragma once
// A started client at a chosen screen size, with helpers to deal hands and
// build play broadcasts.

#include <gtest/gtest.h>

#include <cmath>

#include <initializer_list>
#include <utility>

#include "fakes.h"
#include "rules/cards.h"
#include "table/layout.h"
#include "wire/messages.h"

namespace vantry::test {

class TableTest : public ::testing::Test {
  protected:
    void StartAt(app::ScreenSize screen) {
        h.Start(DirectArgument(), screen);
        table::ClearTable(h.client);
        // The local player sits at seat bit 1, so seat bit 2 is on the left,
        // 4 at the top and 8 on the right.
        h.client.tableState.seats[0].seatBit = 1;
    }

    ui::TableWindow& T() { return h.client.tableWindow; }
    rules::TableState& S() { return h.client.tableState; }

    // A deal (or a face-up hand) with six cards given as (suit, rank).
    static wire::DealStart Hand(std::initializer_list<std::pair<int, int>> cards) {
        std::vector<wire::Card> hand;
        for (auto [suit, rank] : cards)
            hand.push_back({static_cast<std::uint8_t>(suit), static_cast<std::uint8_t>(rank),
                            static_cast<std::uint8_t>(hand.size() + 1)});
        return {0, false, hand, false, "", 0};
    }

    // A dealt hand: a pair of rank 15, then ranks 9, 8, 6 and 4 (spades, hearts, clubs).
    static wire::DealStart SampleHand() {
        return Hand({{8, 15}, {4, 15}, {2, 9}, {8, 8}, {4, 6}, {2, 4}});
    }

    // A play broadcast by the seat with this seat bit; cards as (suit, rank, id).
    static wire::PlayBroadcast Play(int seatBit, std::initializer_list<std::array<int, 3>> cards,
                                    int size = 1) {
        wire::PlayBroadcast play{static_cast<std::uint8_t>(seatBit), 0,  wire::play_sub::kOrdinary,
                                 static_cast<std::uint8_t>(size),    {}, 0};
        for (const auto& c : cards)
            play.cards.push_back({static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                  static_cast<std::uint8_t>(c[2])});
        return play;
    }

    // Ranks of the local hand in slot order.
    std::vector<int> HandRanks() {
        std::vector<int> ranks;
        const rules::SeatDisplay& hand = S().seats[0];
        for (int s = 0; s < hand.count; ++s)
            ranks.push_back(rules::RankValue(hand.slots[static_cast<std::size_t>(s)].card));
        return ranks;
    }

    Harness h;
};

}  // namespace vantry::test

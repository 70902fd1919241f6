#pragma once
// A client logged in at seat bit 1 and dealt a hand of six hearts (ranks 5,
// 6, 6, 9, Q, K), for the tests of the play turn: the play broadcasts they
// receive and the buttons they click.

#include <gtest/gtest.h>

#include "fakes.h"
#include "frames.h"
#include "rules/cards.h"
#include "table/hand.h"
#include "wire/messages.h"

namespace vantry::test {

// A play of diamonds of the given ranks (ids from 90), or a pass.
inline wire::GameFrame Play(std::uint8_t by, std::uint8_t next, std::uint8_t subCode,
                            std::initializer_list<int> ranks = {}, std::uint8_t seconds = 3) {
    wire::PlayBroadcast play{by, next,   subCode, static_cast<std::uint8_t>(ranks.size()),
                             {}, seconds};
    for (int rank : ranks)
        play.cards.push_back({1, static_cast<std::uint8_t>(rank),
                              static_cast<std::uint8_t>(90 + play.cards.size())});
    return wire::BuildPlayBroadcast(play);
}

class DealtHand : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 1;
        h.Receive(DealOf(1, Hearts({{5, 11}, {6, 12}, {6, 13}, {9, 14}, {12, 15}, {13, 16}})));
        h.socket.sent.clear();
    }
    // The frames sent after the given seconds of ticks.
    std::vector<wire::GameFrame> SentAfter(int seconds) {
        h.Ticks(seconds * 20 + 1);
        return h.socket.SentFrames();
    }
    // Raises a card of this rank that is not raised yet.
    void Raise(int rank) {
        const rules::SeatDisplay& hand = h.client.tableState.seats[0];
        for (int s = 0; s < hand.count; ++s)
            if (rules::RankValue(hand.slots[static_cast<std::size_t>(s)].card) == rank &&
                !table::IsRaised(h.client, hand.slots[static_cast<std::size_t>(s)].image))
                return table::ToggleCard(h.client, hand.slots[static_cast<std::size_t>(s)].image);
    }
    Harness h;
};

}  // namespace vantry::test

#pragma once
// The settlement of a deal: a pure function from how the deal went to the four
// settlement records and everyone's coins afterwards. No table state, no
// frames sent: the table gathers the outcome, scores it and sends the records.

#include <array>
#include <cstdint>
#include <vector>

#include "cards.h"
#include "messages.h"

namespace vantry::server {

// What the declarations of a deal settled.
struct DealTerms {
    int leader = 0;
    int declarer = -1;           // -1: nobody took a contract, two play against two
    std::uint16_t contract = 0;  // the declarer's contract code
    int givenUp = 0;             // cards the declarer gave up
    bool counterHold = false;
    bool findFriend = false;
    int friendSeat = -1;  // the leader's friend when 找朋友 was declared
    bool followShow = false;
};

// One seat at the end of the play.
struct SeatResult {
    int place = 4;  // finishing place, 1..4
    int holds = 0;  // 揣 or 跟 declared
    bool tookSubsidy = false;
    bool lostLead = false;
    std::vector<Card> remaining;
    std::uint64_t coins = 0;  // before the settlement
};

struct DealOutcome {
    DealTerms terms;
    std::array<SeatResult, 4> seats;
};

struct Stakes {
    std::uint32_t baseStake = 100;
    std::uint32_t wealthMultiplier = 0;  // 0: the room has none
    int feePercent = 0;
};

struct DealScore {
    std::array<Settlement, 4> records;     // in seat order
    std::array<std::uint64_t, 4> coins{};  // after the settlement
};

// The doublings of a deal (contract, give-ups, holds, counter-hold, friend,
// the friend's show), capped at 256.
std::uint64_t DealMultiplier(const DealOutcome& outcome);

DealScore Score(const DealOutcome& outcome, const Stakes& stakes);

}  // namespace vantry::server

// The practice table, settlement: the outcome of a deal, the coins, and
// the bots and people who can no longer pay.

#include "table.h"

namespace vantry::server {

DealOutcome Table::Outcome() const {
    DealOutcome outcome;
    outcome.terms = terms_;
    for (std::size_t s = 0; s < 4; ++s) {
        const SeatState& seat = seats_[s];
        outcome.seats[s] = {seat.place,    round_.holds[s], round_.tookSubsidy[s],
                            seat.lostLead, seat.hand,       seat.info.coins};
    }
    return outcome;
}

void Table::Settle() {
    phase_ = Phase::Seated;
    trick_.turn = -1;
    const DealScore score =
        Score(Outcome(), {config_.baseStake, config_.wealthMultiplier, config_.feePercent});
    for (int s = 0; s < 4; ++s) {
        PlayerInfo& info = At(s).info;
        info.coins = score.coins[static_cast<std::size_t>(s)];
        const std::uint8_t result = score.records[static_cast<std::size_t>(s)].coinResult;
        if (result == 1)
            ++info.wins;
        else if (result == 0)
            ++info.losses;
    }
    // The props results go first: the client's plugin must have them when
    // the fourth record holds the board back for its show.
    if (config_.props)
        SendPropsResults();
    for (const Settlement& r : score.records)
        Broadcast(BuildSettlement(r));

    if (config_.maxDeals > 0 && dealNumber_ >= config_.maxDeals) {
        // Everyone reads the notice; each connection stays open until its
        // person leaves or hangs up, so the client does not take the hang-up
        // for a lost link and try to reconnect.
        Broadcast(BuildTableClosed({"练习结束，欢迎再来！"}));
        for (int s = 0; s < 4; ++s)
            if (At(s).IsPerson())
                departures_.push_back({s, !At(s).person.away});
        phase_ = Phase::Ended;
        return;
    }
    AnnounceTableStatus(-1);
    SendOffBrokePeople();
    if (phase_ == Phase::Ended)
        return;
    ReplaceBrokeBots();
    if (rng_.Below(6) == 0)
        Schedule(BotDelay(), [this] { BotChat(); });
    for (SeatState& seat : seats_)
        seat.person.ready = false;
    SendBotReadyMarks();
    ArmReadyFallback();
}

void Table::ReplaceBrokeBots() {
    const std::uint64_t minimum = MinimumCoins();
    std::uint8_t broke = 0;
    for (int s = 0; s < 4; ++s)
        if (At(s).IsBot() && At(s).info.coins < minimum)
            broke |= SeatBit(s);
    if (!broke)
        return;
    OutOfCoins out;
    out.seats = broke;
    Broadcast(BuildOutOfCoins(out));
    for (int s = 0; s < 4; ++s) {
        if (!(broke & SeatBit(s)))
            continue;
        Broadcast(BuildPlayerLeave({At(s).info.account, false}));
        At(s).info = NewBot();
        At(s).info.coins = std::max(At(s).info.coins, minimum * 10);
        SendJoin(s);
    }
}

void Table::SendOffBrokePeople() {
    // A person out of coins is told so (and sent to another room); a bot takes
    // the seat for the others, and the connection stays open until the person
    // leaves, as after the table closes.
    for (int s = 0; s < 4 && phase_ != Phase::Ended; ++s) {
        if (!At(s).IsPerson() || At(s).info.coins >= MinimumCoins())
            continue;
        OutOfCoins out;
        out.seats = SeatBit(s);
        out.roomChangeSeats = SeatBit(s);
        SendTo(s, BuildOutOfCoins(out));
        GiveUpSeat(s, Departure{s, !At(s).person.away});
    }
}

}  // namespace vantry::server

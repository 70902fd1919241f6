/*
 * Turns a finished deal into four settlement records and each seat's coins afterwards.
 * DealMultiplier folds the contract and every doubling into one factor. Score multiplies that
 * factor by the base stake and fills each seat's common record fields. It then hands the win, loss
 * and subtotal to the one-against-three or the two-against-two rules, depending on whether anyone
 * declared. Last, it moves coins by the wealth multiplier, the cap, the fee and the subsidy,
 * reading and changing no table state.
 */
#include "scoring.h"

#include <algorithm>

namespace vantry::server {

namespace {

constexpr std::uint64_t kMultiplierCap = 256;  // the doublings of one deal stop here

// Any code not listed, including the default 0 in DealTerms, counts once.
int ContractFactor(std::uint16_t contract) {
    switch (contract) {
        case code::kDeclare:
            return 2;
        case code::kSpread:
        case code::kReport:
            return 4;
        case code::kSpreadReport:
            return 8;
        default:
            return 1;
    }
}

// Seats 0..3 give 1, 2, 4 and 8, the one-bit form the records use to name seats.
std::uint8_t SeatBit(int seat) {
    return static_cast<std::uint8_t>(1u << seat);
}

// One against three: the declarer must be the first out.
void ScoreOneAgainstThree(const DealOutcome& outcome, std::uint64_t stake, int s, Settlement& r) {
    const DealTerms& t = outcome.terms;
    const int declarerPlace = outcome.seats[static_cast<std::size_t>(t.declarer)].place;
    const bool declarerWins = declarerPlace == 1;
    // Finishing last doubles what every seat pays or receives, on both sides; a declarer who
    // finishes first settles single.
    const std::uint64_t mud = declarerPlace == 4 ? 2 : 1;  // 被打在泥里
    r.place = static_cast<std::uint8_t>(outcome.seats[static_cast<std::size_t>(s)].place);
    if (s == t.declarer) {
        r.winner = declarerWins;
        // The declarer settles against all three opponents: a stake of 400 with the declarer last
        // gives 3 * 400 * 2 = 2400.
        r.subtotal = 3 * stake * (declarerWins ? 1 : mud);
        r.declared = t.contract == code::kDeclare;
        r.spread = t.contract == code::kSpread;
        r.reported = t.contract == code::kReport;
        r.spreadReported = t.contract == code::kSpreadReport;
        // Only the declarer's record gets the contract flags, give-ups and counter-hold;
        // opponents' records leave them untouched.
        r.givenUp = static_cast<std::uint8_t>(t.givenUp);
        r.counterHolds = t.counterHold ? 1 : 0;
    } else {
        r.winner = !declarerWins;
        // Each opponent settles one stake, so the three subtotals add up to the declarer's before
        // caps and fees.
        r.subtotal = stake * (declarerWins ? 1 : mud);
    }
}

// Two against two: the side of the first player out wins, unless its other
// player is the last one out (a drawn deal). True when the deal is drawn.
bool ScoreTwoAgainstTwo(const DealOutcome& outcome, std::uint64_t stake, int s, Settlement& r) {
    const DealTerms& t = outcome.terms;
    auto placeOf = [&](int seat) { return outcome.seats[static_cast<std::size_t>(seat)].place; };
    std::array<int, 4> teamOf{0, 1, 0, 1};  // partners sit opposite
    // A found friend who is not opposite the leader regroups the teams as leader and friend
    // against the rest: leader 1, friend 2 gives {1,2} against {0,3}.
    if (t.findFriend && t.friendSeat >= 0 && t.friendSeat != (t.leader + 2) % 4)
        for (int o = 0; o < 4; ++o)
            teamOf[static_cast<std::size_t>(o)] = (o == t.leader || o == t.friendSeat) ? 0 : 1;
    // If no seat has place 1, seat 0 is taken as first out.
    int firstOut = 0;
    for (int o = 0; o < 4; ++o)
        if (placeOf(o) == 1)
            firstOut = o;
    const int team = teamOf[static_cast<std::size_t>(s)];
    const int winningTeam = teamOf[static_cast<std::size_t>(firstOut)];
    int partner = s;
    bool drawn = false;
    // One pass finds this seat's partner and whether the first-out seat's partner finished fourth,
    // which draws the deal for everyone.
    for (int o = 0; o < 4; ++o) {
        if (o != s && teamOf[static_cast<std::size_t>(o)] == team)
            partner = o;
        if (o != firstOut && teamOf[static_cast<std::size_t>(o)] == winningTeam)
            drawn = placeOf(o) == 4;
    }
    r.friendSeat = SeatBit(partner);
    r.findFriend = t.findFriend;
    r.showedRedAce = t.followShow && s == t.friendSeat;
    r.winner = !drawn && team == winningTeam;
    // Tribute codes: 4 留家 (first out), 3 非留家 (its partner), 1 贡 (last
    // out), 2 非贡 (the last one's partner).
    const int place = placeOf(s);
    if (place == 1)
        r.place = 4;
    else if (place == 4)
        r.place = 1;
    else
        r.place = placeOf(partner) == 1 ? 3 : 2;
    // Each seat settles one stake, so the two pairs balance; a draw moves nothing.
    r.subtotal = drawn ? 0 : stake;
    r.friendDrawn = t.findFriend && drawn;
    return drawn;
}

}  // namespace

std::uint64_t DealMultiplier(const DealOutcome& outcome) {
    const DealTerms& t = outcome.terms;
    // Each given-up card and each hold by any seat adds a doubling, as do the counter-hold, the
    // friend and the show.
    int doublings =
        t.givenUp + (t.counterHold ? 1 : 0) + (t.findFriend ? 1 : 0) + (t.followShow ? 1 : 0);
    for (const SeatResult& s : outcome.seats)
        doublings += s.holds;
    // The cap comes after the contract factor: a factor of 8 with five doublings already gives
    // 256.
    const std::uint64_t m = static_cast<std::uint64_t>(ContractFactor(t.contract)) << doublings;
    return std::min(m, kMultiplierCap);
}

DealScore Score(const DealOutcome& outcome, const Stakes& stakes) {
    // With a multiplier of 8 and a base stake of 100, each unit of subtotal is worth 800.
    const std::uint64_t stake = DealMultiplier(outcome) * stakes.baseStake;
    // A zero wealth multiplier scales by 1 and also switches off the cap on winnings below.
    const std::uint64_t wealth = stakes.wealthMultiplier ? stakes.wealthMultiplier : 1;
    const bool twoAgainstTwo = outcome.terms.declarer < 0;

    DealScore score;
    for (int s = 0; s < 4; ++s) {
        const SeatResult& seat = outcome.seats[static_cast<std::size_t>(s)];
        Settlement& r = score.records[static_cast<std::size_t>(s)];
        r.seat = SeatBit(s);
        r.baseStake = stakes.baseStake;
        r.remaining = seat.remaining;
        r.tookSubsidy = seat.tookSubsidy;
        r.lostLead = seat.lostLead;
        r.holds = static_cast<std::uint8_t>(seat.holds);
        r.feePercent = static_cast<std::uint8_t>(stakes.feePercent);
        // The comma expression runs the one-against-three rules and yields false, since that form
        // never draws.
        const bool drawn = twoAgainstTwo ? ScoreTwoAgainstTwo(outcome, stake, s, r)
                                         : (ScoreOneAgainstThree(outcome, stake, s, r), false);

        std::uint64_t coins = seat.coins;
        std::uint64_t amount = r.subtotal * wealth;
        if (drawn) {
            r.coinResult = 2;
            amount = 0;
        } else if (r.winner) {
            r.coinResult = 1;
            if (stakes.wealthMultiplier && amount > coins) {
                amount = coins;  // winnings are capped at the player's own coins
                r.capped = true;
            }
            // The fee comes off after the cap: 1000 won at 5% leaves 1000 - 50 = 950, which is
            // what finalAmount records.
            amount -= amount * static_cast<std::uint64_t>(stakes.feePercent) / 100;
            coins += amount;
        } else {
            r.coinResult = 0;
            if (seat.tookSubsidy)
                amount = 0;  // the subsidy covers a loss
            // A loser never pays more than they hold, so a 2400 loss against 1500 coins takes 1500
            // and leaves 0.
            amount = std::min(amount, coins);
            coins -= amount;
        }
        r.finalAmount = amount;
        // The level comes from the coins after settlement.
        r.level = static_cast<std::uint8_t>(LevelFor(coins));
        score.coins[static_cast<std::size_t>(s)] = coins;
    }
    return score;
}

}  // namespace vantry::server

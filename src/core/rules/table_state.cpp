/*
 * Implements the table state's seat bookkeeping, clocks and turn flags as small setters over one
 * TableState. The message handlers call them in place of writing the fields directly. The play
 * clock and the declaration clock keep separate run flags and tick counts but share TurnCountdown.
 * Deal and table resets each clear their own set of fields, so a new deal usually runs both.
 */
#include "rules/table_state.h"

#include <algorithm>
#include <utility>

namespace vantry::rules {

int HandCount(const SeatDisplay& seat) {
    // A message may set any count. For example, 9 reads as 6 and -1 reads as 0, so loops over
    // slots never index past the six.
    return std::clamp<int>(seat.count, 0, kHandSlots);
}

void ForgetOwnSeat(TableState& state) {
    state.seats[0].seatBit = 0;
}

void LearnOwnSeat(TableState& state, std::uint8_t seatBit) {
    // A bit of 0 means the seat is still unnamed, so only the first naming is stored.
    if (OwnSeatBit(state) == 0)
        state.seats[0].seatBit = seatBit;
}

void SeatPlayer(TableState& state, int position, std::string account, std::uint8_t seatBit) {
    SeatDisplay& seat = state.seats[static_cast<std::size_t>(position)];
    seat.name = std::move(account);
    // Position 0 still takes the account name, but its bit stays the one LearnOwnSeat stored.
    if (position != 0)
        seat.seatBit = seatBit;
}

void VacateSeat(TableState& state, int position) {
    state.seats[static_cast<std::size_t>(position)].name.clear();
}

void EmptySeat(TableState& state, int position) {
    SeatDisplay& seat = state.seats[static_cast<std::size_t>(position)];
    seat.name.clear();
    seat.seatBit = 0;
}

int ScreenPosition(std::uint8_t seatByte, std::uint8_t ownSeatBit) {
    const int seatIndex = BitIndex(seatByte & 0x0F);
    const int ownIndex = BitIndex(ownSeatBit & 0x0F);
    // Adding kPositions keeps the sum non-negative for indices 0..3 before the modulo. With seat
    // index 2 and own index 1, (2+4-1)%4 = 1 places the seat on the left; with seat 0 and own 3,
    // (0+4-3)%4 = 1 as well.
    return (seatIndex + kPositions - ownIndex) % kPositions;
}

bool IsHandImage(const TableState& state, int imageIndex) {
    const SeatDisplay& hand = state.seats[0];
    // Only used slots are checked, so images left in slots past the count never match.
    const int count = HandCount(hand);
    for (int s = 0; s < count; ++s) {
        if (hand.slots[static_cast<std::size_t>(s)].image == imageIndex)
            return true;
    }
    return false;
}

void ResetSeatHands(TableState& state) {
    for (SeatDisplay& seat : state.seats) {
        for (HandSlot& slot : seat.slots)
            slot.image = kNoImage;
        seat.count = 0;
    }
    // Finishing places start again, so the next badge given is the first of the deal.
    state.FinishCount = 0;
}

void StartPlayClock(TableState& state, std::int16_t seconds) {
    state.PlayClockOn = true;
    // Zeroing the ticks makes the first second a full one, whatever was counted before.
    state.PlayTicks = 0;
    state.TurnCountdown = seconds;
}

void StopPlayClock(TableState& state) {
    state.PlayClockOn = false;
    state.PlayTicks = 0;
}

void CountPlayTick(TableState& state) {
    ++state.PlayTicks;
}

bool PlaySecondPassed(TableState& state, int ticksPerSecond) {
    // With 50 ms ticks and 20 ticks per second, this is true on the 20th tick. The count goes back
    // to 0 rather than down by 20, so any extra ticks are dropped.
    if (state.PlayTicks < ticksPerSecond)
        return false;
    state.PlayTicks = 0;
    return true;
}

void EndPlayTurn(TableState& state) {
    StopPlayClock(state);
    state.TurnCountdown = state.TurnTime;
}

void StartDeclarationClock(TableState& state, std::int16_t seconds) {
    state.DeclareClockOn = true;
    state.DeclareTicks = 0;
    state.TurnCountdown = seconds;
}

void StopDeclarationClock(TableState& state) {
    state.DeclareClockOn = false;
    state.DeclareTicks = 0;
}

void CountDownTurnSecond(TableState& state) {
    --state.TurnCountdown;
}

void RunOutTurnClock(TableState& state) {
    state.TurnCountdown = 0;
}

void BeginOwnPlayTurn(TableState& state) {
    // The chained assignment sets all three flags to true.
    state.TimeoutWatch = state.MyTurn = state.ActionOwed = true;
}

void EndOwnAction(TableState& state) {
    state.ActionOwed = false;
}

void EndOwnTurn(TableState& state) {
    state.MyTurn = false;
}

void ResetTurnTime(TableState& state) {
    state.TurnTime = 10;
    state.BossKeyMark = false;
    state.FastTurn = false;
}

void SetTurnTime(TableState& state, std::int16_t seconds) {
    state.TurnTime = seconds;
    state.BossKeyMark = false;
}

void TakeLoginTurnTime(TableState& state, std::int16_t serverSeconds) {
    // While the mark is set, the server's seconds are ignored.
    state.TurnTime = state.BossKeyMark ? std::int16_t{2} : serverSeconds;
}

void ShortenTurnsForBossKey(TableState& state) {
    state.BossKeyMark = true;
    state.TurnTime = 0;
}

void StartFastCountdowns(TableState& state) {
    state.FastTurn = true;
}

void EndFastCountdowns(TableState& state) {
    state.FastTurn = false;
}

void ClearTableState(TableState& state) {
    state.RevealedSeat = kNoRevealedSeat;
    state.CurrentTrickCards = {};
    state.PreviousTrickCards = {};
    state.DeclareClockOn = false;
    state.DeclareTicks = 0;
    // The declaration time goes back to 8 seconds, not to the field's initial 0.
    state.DeclareTime = 8;
    state.GivenUpCount = {};
    state.BubblePosition = 0;
    state.DeclarePanelSet = false;
}

void ResetForNewDeal(TableState& state) {
    state.MyTurn = false;
    state.AnnouncedKind = 0;
    state.PlayMessageCount = 0;
    state.PlayClockOn = false;
    // Only the counts are reset; slot cards and images stay as they were.
    for (SeatDisplay& seat : state.seats)
        seat.count = 0;
    state.RevealedSeat = kNoRevealedSeat;
    state.MustLead = false;
}

}  // namespace vantry::rules

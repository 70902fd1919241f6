// The practice table, play: the turns, the bots' moves, the time-outs and
// the plays of the people.

#include "table.h"

namespace vantry::server {

void Table::OnLocalPlay(int seat, const GameFrame& frame) {
    const LocalPlay p = ReadLocalPlay(frame).value_or(LocalPlay{});
    if (p.subCode != local_play::kPass && p.subCode != local_play::kPlay) {
        Complain(Complaint::Malformed, "play sub-code " + std::to_string(p.subCode));
        return;
    }
    if (phase_ != Phase::Playing || trick_.turn != seat) {
        Complain(Complaint::Unexpected, "a play or pass out of turn");
        return;
    }
    SeatState& me = At(seat);
    std::vector<Card> cards;
    bool legal = false;
    if (p.subCode == local_play::kPass) {
        legal = trick_.onTable.size != 0;
    } else {
        legal = !p.ids.empty() && p.ids.size() <= 6 && TakeByIds(me.hand, p.ids, cards) &&
                IsLegalPlay(cards, trick_.onTable);
    }
    if (!legal) {
        // The client has already shown the play; the server has the last word:
        // the turn is taken as a pass, or, when the player must lead, the
        // lowest card is led for them, and the player loses the right to lead.
        Complain(Complaint::Rejected,
                 "an illegal " + std::string(p.subCode == local_play::kPass ? "pass" : "play") +
                     "; the server acts for the player");
        me.lostLead = true;
        ActForSilentPlayer(seat);
        return;
    }
    Act(seat, cards);
}

void Table::BeginPlay() {
    phase_ = Phase::Playing;
    std::array<int, 4> places{};
    for (int s = 0; s < 4; ++s)
        places[static_cast<std::size_t>(s)] = At(s).place;
    trick_ = OpenPlay(Hands(), terms_.leader, places);
    for (int s = 0; s < 4; ++s)
        At(s).place = places[static_cast<std::size_t>(s)];
    const int first = trick_.turn;
    PlayBroadcast opening;
    opening.seat = SeatBit(first);
    opening.next = SeatBit(first);
    opening.subCode = play_sub::kNewTrick;
    opening.seconds = static_cast<std::uint8_t>(config_.turnSeconds);
    Broadcast(BuildPlayBroadcast(opening));
    StartTurn(first);
}

HandViews Table::Hands() const {
    return {At(0).hand, At(1).hand, At(2).hand, At(3).hand};
}

void Table::StartTurn(int seat) {
    trick_.turn = seat;
    const std::uint64_t serial = ++turnSerial_;
    if (At(seat).IsBot()) {
        Schedule(BotDelay(), [this, serial, seat] {
            if (turnSerial_ == serial)
                Act(seat, BotDecision(seat, 0).cards);
        });
    } else {
        Schedule(PersonLimit(seat), [this, serial, seat] {
            if (turnSerial_ == serial)
                ActForSilentPlayer(seat);
        });
    }
}

BotMove Table::BotDecision(int seat, std::uint16_t options) {
    const std::span<const Card> hand = At(seat).hand;
    const DealTurn turn = game_.Turn();
    // The bot sees the deal as its seat does; should the kept deal ever
    // disagree with the table, it falls back on the first bots' choice, which
    // needs only the hand and the play on the table.
    if (turn.seat == seat && turn.options == options &&
        std::equal(hand.begin(), hand.end(), game_.Hand(seat).begin(), game_.Hand(seat).end())) {
        const DealGame view = game_.MaskedFor(seat);
        Random mix(config_.seed ^ (std::uint64_t{dealKey_} << 16) ^ game_.History().size());
        const Situation situation{view, seat, options, mix.Next()};
        // A searching bot falls back on the rules while the server is short of time.
        SearchBudget* budget = config_.searchBudget.get();
        const bool search = config_.botLevel >= 3 && (!budget || budget->Allow());
        const auto start = SearchBudget::Clock::now();
        BotMove move =
            StrategyFor(search ? config_.botLevel : std::min(config_.botLevel, 2))(situation);
        if (search && budget)
            budget->Spend(SearchBudget::Clock::now() - start);
        if (IsLegalMove(move, hand, options, trick_.onTable))
            return move;
        Complain(Complaint::Rejected, "a bot chose a move the rules do not allow");
    } else {
        Complain(Complaint::Unexpected, "the bots' view of the deal is out of step with the table");
    }
    if (options != 0) {
        const BotDeclaration d = ChooseBotDeclaration(hand, options);
        return {d.code, d.cards};
    }
    return {0, ChooseBotPlay(hand, trick_.onTable)};
}

void Table::ActForSilentPlayer(int seat) {
    if (trick_.onTable.size != 0) {
        Act(seat, {});
        return;
    }
    Act(seat, {At(seat).hand.back()});  // the lowest card
}

void Table::Act(int seat, const std::vector<Card>& cards) {
    ++turnSerial_;
    game_.Play(seat, cards);
    SeatState& player = At(seat);
    if (!cards.empty())
        RemoveCards(player.hand, cards);
    const PlayStep step = RecordPlay(trick_, seat, cards, Hands());
    if (step.place != 0)
        player.place = step.place;

    PlayBroadcast b;
    b.seat = SeatBit(seat);
    b.cards = cards;
    b.size = static_cast<std::uint8_t>(cards.empty() ? 0 : ClassifyPlay(cards));
    b.seconds = static_cast<std::uint8_t>(config_.turnSeconds);

    if (step.dealOver) {
        for (int s = 0; s < 4; ++s)
            if (At(s).place == 0)
                At(s).place = kLastPlace;
        b.next = 0;
        b.subCode = play_sub::kNoButtons;
        Broadcast(BuildPlayBroadcast(b));
        Settle();
        return;
    }
    b.subCode = step.newTrick ? play_sub::kNewTrick : play_sub::kOrdinary;
    b.next = SeatBit(trick_.turn);
    Broadcast(BuildPlayBroadcast(b));
    StartTurn(trick_.turn);
}

}  // namespace vantry::server

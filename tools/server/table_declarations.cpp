// The practice table, declarations: the deal, the stages of offers and
// answers, and the props results that go with a deal.

#include "table.h"

#include "demo_plugin/demo_results.h"

namespace vantry::server {

namespace {

// True when exactly one bit of code is set: 4 passes because 4 & 3 is 0, while 6 fails because 6 &
// 5 is 4. Zero is excluded by its own test, since 0 & (0 - 1) is also 0.
bool IsSingleCode(std::uint16_t code) {
    return code != 0 && (code & (code - 1)) == 0;
}

}  // namespace

void Table::OnDeclaration(int seat, const GameFrame& frame) {
    // A give-up that names more than six cards reads as one that names none,
    // which the rules refuse below.
    const Declaration d = ReadDeclaration(frame).value_or(Declaration{0, code::kGiveUp, 0, {}});
    // The code's shape is checked before the phase and turn, so a frame with no bit or several
    // bits is reported as malformed even when it also arrives out of turn.
    if (!IsSingleCode(d.code)) {
        Complain(Complaint::Malformed, "declaration code " + std::to_string(d.code));
        return;
    }
    if (phase_ != Phase::Declaring || round_.current.seat != seat) {
        Complain(Complaint::Unexpected, "declaration " + std::to_string(d.code) + " out of turn");
        return;
    }
    // The options are a bit mask of what the current offer allows. With options 6, the codes 2 and
    // 4 are accepted and 1 is rejected.
    if (!(round_.current.options & d.code)) {
        Complain(Complaint::Rejected, "declaration " + std::to_string(d.code) +
                                          " was not offered (options " +
                                          std::to_string(round_.current.options) + ")");
        return;
    }
    // Every answer other than a give-up carries no cards and a give-up kind of 0.
    if (d.code != code::kGiveUp) {
        Declared(seat, d.code, {}, 0);
        return;
    }
    std::vector<Card> cards;
    // ReadGiveUp fills cards from the seat's hand according to the cards the frame names, and
    // returns the give-up kind; 0 means the rules refuse it.
    const int kind = ReadGiveUp(At(seat).hand, d.cards, cards);
    if (kind == 0) {
        Complain(Complaint::Rejected, "a give-up the rules do not allow; taken as no give-up");
        // The turn is still answered, as saying nothing, so the offer stages move on instead of
        // waiting for the timer.
        Declared(seat, code::kSayNothing, {}, 0);
        return;
    }
    Declared(seat, code::kGiveUp, cards, kind);
}

// Draws each seat's bonus for the deal just settled and broadcasts the amounts. The amounts are
// kept in propsBonus_ so that the next StartDeal credits exactly what was announced.
void Table::SendPropsResults() {
    GameFrame results = MakeFrame(MessageType::PluginData46);
    for (std::size_t s = 0; s < 4; ++s) {
        // Most deals bring somebody a few coins; some bring nothing.
        propsBonus_[s] =
            rng_.Below(3) == 0 ? 0 : 50 * static_cast<std::uint32_t>(1 + rng_.Below(10));
        demo_props::PutBonus(results, s, propsBonus_[s]);
    }
    Broadcast(results);
}

// Credits the bonuses announced by SendPropsResults and then clears them, so the same bonus can
// never be paid at two deals.
void Table::PayPropsBonuses() {
    for (int s = 0; s < 4; ++s) {
        const std::uint32_t bonus = propsBonus_[static_cast<std::size_t>(s)];
        // A seat with no bonus sends no coin-change frames at all.
        if (bonus == 0)
            continue;
        PlayerInfo& info = At(s).info;
        info.coins += bonus;
        // The person whose coins change hears it as their own; everyone else by account.
        const GameFrame own =
            BuildOwnCoinChange({.subtract = false, .amount = bonus, .account = {}});
        const GameFrame other =
            BuildCoinChange({.subtract = false, .amount = bonus, .account = info.account});
        for (int r = 0; r < 4; ++r)
            SendTo(r, r == s ? own : other);
    }
    propsBonus_ = {};
}

void Table::StartDeal() {
    if (config_.props)
        PayPropsBonuses();
    phase_ = Phase::Declaring;
    // Raising turnSerial_ here voids any bot or time-out callback still pending from the previous
    // deal.
    ++dealNumber_;
    ++turnSerial_;
    previousDealKey_ = dealKey_;
    // The key is one more than the draw, so a draw of 0 gives key 1.
    dealKey_ = static_cast<std::uint32_t>(1 + rng_.Below(0xFFFFFFFEu));
    terms_ = {};
    // The lead rotates with the deal number: deal 5 leads from seat 1, and deal 8 leads from seat
    // 0.
    terms_.leader = dealNumber_ % 4;
    round_ = {};
    round_.contractOptions = ContractOptions(dealNumber_);
    std::vector<Card> pack = PracticePack();
    rng_.Shuffle(pack);
    for (int s = 0; s < 4; ++s) {
        SeatState& seat = At(s);
        seat.person.dealSoFar.clear();
        seat.person.dealSoFarOverflow = false;
        // Each seat takes six consecutive cards of the shuffled pack; seat 2 takes pack[12] to
        // pack[17], so the pack needs at least 24 cards.
        seat.hand.assign(pack.begin() + 6 * s, pack.begin() + 6 * s + 6);
        SortHand(seat.hand);
        seat.place = 0;
        seat.lostLead = false;
        seat.person.ready = false;
    }
    std::array<std::vector<Card>, 4> hands;
    for (int s = 0; s < 4; ++s)
        hands[static_cast<std::size_t>(s)] = At(s).hand;
    // The kept game gets copies of the sorted hands; BotDecision later compares each seat's hand
    // against this copy.
    game_ = DealGame(hands, terms_.leader, ContractOptions(dealNumber_));

    // Each person sees their own hand, never another's.
    for (int s = 0; s < 4; ++s) {
        DealStart deal;
        deal.seat = SeatBit(s);
        deal.cards = At(s).hand;
        // The fee label is set only when a fee is charged.
        if (config_.feePercent > 0)
            deal.feeLabel = "台费";
        deal.dealKey = dealKey_;
        SendTo(s, BuildDealStart(deal));
    }
    // Every deal opens its offers at the contract stage.
    NextOffer(DealStage::Contract);
}

void Table::NextOffer(std::optional<DealStage> open) {
    // AdvanceOffers picks the next seat and its options; false means the declarations are over,
    // and play begins.
    if (!AdvanceOffers(round_, terms_, Hands(), open)) {
        BeginPlay();
        return;
    }
    const int seat = round_.current.seat;
    // The offer goes to whoever's turn it is; the others see only the answer.
    if (round_.stage != DealStage::GiveUp)
        SendTo(seat, BuildDeclarationTurn({SeatBit(seat), round_.current.options,
                                           static_cast<std::uint8_t>(config_.turnSeconds)}));
    // The timer is armed even at the give-up stage, where no turn frame goes out, so a silent seat
    // is still answered for.
    ArmOffer();
}

// Re-arms whoever must act now. A seat of -1 means no offer is open, and a turn of -1 means no one
// is to play.
void Table::ArmTurn() {
    if (phase_ == Phase::Declaring && round_.current.seat >= 0)
        ArmOffer();
    else if (phase_ == Phase::Playing && trick_.turn >= 0)
        StartTurn(trick_.turn);
}

void Table::ArmOffer() {
    // Declared, Act, StartTurn and ArmOffer all raise turnSerial_. A callback armed at serial 7
    // therefore does nothing once an answer has moved the serial to 8.
    const std::uint64_t serial = ++turnSerial_;
    const int seat = round_.current.seat;
    const std::uint16_t options = round_.current.options;
    if (At(seat).IsBot()) {
        Schedule(BotDelay(), [this, serial, seat, options] {
            if (turnSerial_ != serial)
                return;
            const BotMove choice = BotDecision(seat, options);
            // A bot's give-up does not pass through ReadGiveUp, so its kind is computed here from
            // the hand it still holds.
            Declared(
                seat, choice.code, choice.cards,
                choice.code == code::kGiveUp ? ClassifyGiveUp(At(seat).hand, choice.cards) : 0);
        });
    } else {
        Schedule(PersonLimit(seat), [this, serial, seat] {
            if (turnSerial_ == serial)
                Declared(seat, code::kSayNothing, {}, 0);
        });
    }
}

// Person answers, bot answers and time-outs all end up here. Raising the serial first voids the
// timer of the offer being answered.
void Table::Declared(int seat, std::uint16_t declared, const std::vector<Card>& givenUp, int kind) {
    ++turnSerial_;
    game_.Declare(seat, declared, givenUp);
    round_.current = {-1, 0};  // answered: no offer is open while the answer goes out
    Declaration broadcast;
    broadcast.seat = SeatBit(seat);
    broadcast.code = declared;
    broadcast.giveUpKind = static_cast<std::uint8_t>(kind);
    broadcast.cards = givenUp;
    Broadcast(BuildDeclaration(broadcast));

    // Hands() still includes the given-up cards at this point; they leave the hand only after
    // ApplyDeclaration has judged the step.
    const DeclarationStep step =
        ApplyDeclaration(round_, terms_, seat, declared, static_cast<int>(givenUp.size()), Hands());
    SeatState& declaring = At(seat);
    if (step.givesUp)
        RemoveCards(declaring.hand, givenUp);
    // The reveal comes after the removal, so the hand shown to everyone no longer holds the
    // given-up cards.
    if (step.reveal)
        RevealHand(seat);
    NextOffer(step.opens);
}

// Reuses the deal-start frame with shownHand set, but broadcasts it, whereas StartDeal sends each
// hand only to its owner.
void Table::RevealHand(int seat) {
    DealStart shown;
    shown.seat = SeatBit(seat);
    shown.shownHand = true;
    shown.cards = At(seat).hand;
    shown.dealKey = dealKey_;
    Broadcast(BuildDealStart(shown));
}

}  // namespace vantry::server

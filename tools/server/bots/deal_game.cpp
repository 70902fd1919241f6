/*
 * Runs one deal for four seats: the declaration round, then the play, keeping a history of every
 * action. DealGame holds the hands and places, the round and terms settled by declarations, and
 * the trick state. Declare and Play act only for the seat whose turn it is, and pass each step to
 * ApplyDeclaration, AdvanceOffers or RecordPlay, which update that shared state. When no offer
 * remains, BeginPlay opens the play, and the deal is Over once RecordPlay reports it. MaskedFor
 * copies the game with other seats' unshown hands blanked, so a viewer sees only what that seat
 * may know.
 */
#include "bots/deal_game.h"

#include <algorithm>

namespace vantry::server {

// Seat s gets shuffled positions 6s to 6s+5; seat 2, for example, gets positions 12 to 17. Only
// the first 24 cards are dealt.
std::array<std::vector<Card>, 4> DealHands(Random& rng) {
    std::vector<Card> pack = PracticePack();
    rng.Shuffle(pack);
    std::array<std::vector<Card>, 4> hands;
    for (std::size_t s = 0; s < 4; ++s) {
        hands[s].assign(pack.begin() + static_cast<std::ptrdiff_t>(6 * s),
                        pack.begin() + static_cast<std::ptrdiff_t>(6 * s + 6));
        SortHand(hands[s]);
    }
    return hands;
}

DealGame::DealGame(const std::array<std::vector<Card>, 4>& hands, int leader,
                   std::uint16_t contractOptions) {
    round_.contractOptions = contractOptions;
    for (std::size_t s = 0; s < 4; ++s) {
        seats_[s].hand = hands[s];
        SortHand(seats_[s].hand);
    }
    // The mask keeps the leader in 0..3: 5 becomes 1 and -1 becomes 3.
    terms_.leader = leader & 3;
    history_.reserve(48);
    NextOffer(DealStage::Contract);
}

DealTurn DealGame::Turn() const {
    // During play there are no options, so 0 is returned; once the deal is Over, a default
    // DealTurn is returned.
    if (round_.stage == DealStage::Over)
        return {};
    if (round_.stage == DealStage::Play)
        return {trick_.turn, 0};
    return {round_.current.seat, round_.current.options};
}

int DealGame::PublicFriend() const {
    // The friend seat becomes public only after any FollowShow event is in the history; until then
    // the result is -1.
    const bool answered = std::any_of(history_.begin(), history_.end(), [](const DealEvent& e) {
        return e.stage == DealStage::FollowShow;
    });
    return answered ? terms_.friendSeat : -1;
}

bool DealGame::SameSide(int a, int b) const {
    // Sides are decided in order: a declarer stands alone against the other three. With
    // find-friend and a known friend, the leader and the friend side together. Otherwise seat
    // parity pairs 0 with 2 and 1 with 3.
    if (terms_.declarer >= 0)
        return (a == terms_.declarer) == (b == terms_.declarer);
    if (terms_.findFriend && terms_.friendSeat >= 0) {
        auto withLeader = [&](int s) { return s == terms_.leader || s == terms_.friendSeat; };
        return withLeader(a) == withLeader(b);
    }
    return (a % 2) == (b % 2);
}

// ---- declarations ---------------------------------------------------------

void DealGame::NextOffer(std::optional<DealStage> open) {
    if (!AdvanceOffers(round_, terms_, Hands(), open))
        BeginPlay();
}

void DealGame::RedoPendingOffers() {
    // Only the subsidy's offers depend on the hands: they go to the seats,
    // from the leader on, whose hands hold nothing above the king.
    if (round_.stage != DealStage::Subsidy || round_.current.seat < 0)
        return;
    round_.count = 0;
    round_.next = 0;
    // The current seat's offset from the leader; offers restart one past it. For example, leader 1
    // and current seat 3 give offset 2, so offers restart from offset 3.
    const int from = (round_.current.seat - terms_.leader + 4) % 4;
    OfferSubsidy(round_, terms_.leader, Hands(), from + 1);
}

void DealGame::Record(int seat, std::uint16_t code, std::span<const Card> cards) {
    // Room is added in fixed steps of 48 whenever the history is full.
    if (history_.size() == history_.capacity())
        history_.reserve(history_.size() + 48);  // a copy keeps no spare room
    DealEvent e;
    e.seat = seat;
    e.stage = round_.stage;
    e.code = code;
    e.before = trick_.onTable;
    // An event holds at most kMaxCards cards; any more are not recorded.
    e.count = static_cast<std::uint8_t>(std::min(cards.size(), kMaxCards));
    std::copy_n(cards.begin(), e.count, e.cards.begin());
    history_.push_back(e);
}

void DealGame::Declare(int seat, std::uint16_t declared, std::span<const Card> givenUp) {
    if (round_.stage == DealStage::Play || round_.stage == DealStage::Over ||
        seat != round_.current.seat)
        return;
    // The declared code must be offered and must be a single bit. x & (x - 1) is nonzero when two
    // or more bits are set, so 0b0110 fails. A code of 0 fails the first test.
    if (!(round_.current.options & declared) || (declared & (declared - 1)) != 0)
        declared = code::kSayNothing;
    std::vector<Card> cards;
    // A give-up whose cards ReadGiveUp rejects becomes say-nothing.
    if (declared == code::kGiveUp && ReadGiveUp(At(seat).hand, givenUp, cards) == 0)
        declared = code::kSayNothing;
    // Recording comes before ApplyDeclaration, so the event carries the stage in which the
    // declaration was made.
    Record(seat, declared, cards);
    const DeclarationStep step =
        ApplyDeclaration(round_, terms_, seat, declared, static_cast<int>(cards.size()), Hands());
    Seat& declaring = At(seat);
    if (step.givesUp)
        RemoveCards(declaring.hand, cards);
    if (step.reveal)
        declaring.shown = true;
    NextOffer(step.opens);
}

// ---- play -----------------------------------------------------------------

void DealGame::BeginPlay() {
    round_.stage = DealStage::Play;
    // Places are copied into an array for OpenPlay and copied back afterwards, keeping any changes
    // OpenPlay makes.
    std::array<int, 4> places{};
    for (std::size_t s = 0; s < 4; ++s)
        places[s] = seats_[s].place;
    trick_ = OpenPlay(Hands(), terms_.leader, places);
    for (std::size_t s = 0; s < 4; ++s)
        seats_[s].place = places[s];
}

HandViews DealGame::Hands() const {
    return {seats_[0].hand, seats_[1].hand, seats_[2].hand, seats_[3].hand};
}

void DealGame::Play(int seat, std::span<const Card> cards) {
    if (round_.stage != DealStage::Play || seat != trick_.turn)
        return;
    Seat& player = At(seat);
    // The cards as the hand holds them, each once (the search plays out
    // thousands of deals a decision: no allocation here).
    std::array<Card, kMaxCards> buffer{};
    std::size_t count = 0;
    // The loop stops as soon as a card is missing from the hand, repeats an id already taken, or
    // there are none or more than kMaxCards.
    bool held = !cards.empty() && cards.size() <= kMaxCards;
    for (std::size_t i = 0; held && i < cards.size(); ++i) {
        const auto it = std::find_if(player.hand.begin(), player.hand.end(),
                                     [&](const Card& c) { return c.id == cards[i].id; });
        const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(count);
        held = it != player.hand.end() &&
               std::none_of(buffer.begin(), end, [&](const Card& c) { return c.id == it->id; });
        if (held)
            buffer[count++] = *it;
    }
    std::span<const Card> taken(buffer.data(), count);
    const bool play = held && IsLegalPlay(taken, trick_.onTable);
    // Cards that are illegal or not held are replaced. On a lead, the hand's last card after
    // SortHand is played; on a follow, the seat passes.
    if (!play && trick_.onTable.size == 0) {
        buffer[0] = player.hand.back();  // a lead cannot be passed: the lowest card goes
        taken = {buffer.data(), 1};
    } else if (!play) {
        taken = {};
    }
    // Code 0 marks a play event, as opposed to a declaration.
    Record(seat, 0, taken);

    if (!taken.empty())
        RemoveCards(player.hand, taken);
    const PlayStep step = RecordPlay(trick_, seat, taken, Hands());
    if (step.place != 0)
        player.place = step.place;
    if (step.dealOver) {
        // When the deal ends, every seat still without a place gets kLastPlace.
        for (Seat& s : seats_)
            if (s.place == 0)
                s.place = kLastPlace;
        round_.stage = DealStage::Over;
    }
}

// ---- views and results ------------------------------------------------------

DealGame DealGame::MaskedFor(int viewer) const {
    DealGame masked = *this;
    for (int s = 0; s < 4; ++s) {
        Seat& seat = masked.seats_[Index(s)];
        if (s == viewer || seat.shown)
            continue;
        // A hidden card becomes Card{0, 0, 255, 0}, so each hand keeps its size but shows no ids.
        for (Card& c : seat.hand)
            c = Card{0, 0, 255, 0};
    }
    // The viewer keeps the friend seat only when it is already public or the viewer is the friend.
    if (PublicFriend() < 0 && terms_.friendSeat != viewer)
        masked.terms_.friendSeat = -1;
    masked.RedoPendingOffers();  // the subsidy's offers would tell who holds no ace
    return masked;
}

void DealGame::ReplaceHand(int seat, std::vector<Card> hand) {
    SortHand(hand);
    At(seat).hand = std::move(hand);
}

DealOutcome DealGame::Outcome(const std::array<std::uint64_t, 4>& coins) const {
    DealOutcome outcome;
    outcome.terms = terms_;
    for (std::size_t s = 0; s < 4; ++s) {
        const Seat& seat = seats_[s];
        outcome.seats[s] = {seat.place, round_.holds[s], round_.tookSubsidy[s],
                            false,      seat.hand,       coins[s]};
    }
    return outcome;
}

std::array<std::int64_t, 4> DealGame::CoinResults() const {
    // Each seat starts from the same large balance. The result is each seat's balance after Score
    // minus that start, which gives a signed change per seat.
    constexpr std::uint64_t kPlenty = 1'000'000'000;
    const std::array<std::uint64_t, 4> before{kPlenty, kPlenty, kPlenty, kPlenty};
    const DealScore score = Score(Outcome(before), {1, 0, 0});
    std::array<std::int64_t, 4> result{};
    for (std::size_t s = 0; s < 4; ++s)
        result[s] = static_cast<std::int64_t>(score.coins[s]) - static_cast<std::int64_t>(kPlenty);
    return result;
}

}  // namespace vantry::server

/*
 * Runs the declarations as a state machine over DeclarationRound, then the tricks over TrickState.
 * OpenStage fills a stage's offers, and TakeNextOffer makes the next offer current. AdvanceOffers
 * follows StageAfter's order and skips stages with no offers until only the play is left.
 * ApplyDeclaration records an answer and returns what the caller must do next, such as opening
 * GiveUp or Challenge after a contract. The play functions read hands through spans, so played
 * cards must already have left the hand before RecordPlay runs.
 */
#include "game_rules.h"

#include <algorithm>

#include "messages.h"

namespace vantry::server {

namespace {

void AddOffer(DeclarationRound& round, int seat, std::uint16_t options) {
    // There is no bound check: each stage opened here adds at most four offers, which fits the
    // array.
    round.offers[static_cast<std::size_t>(round.count++)] = {seat, options};
}

void OpenStage(DeclarationRound& round, DealStage stage, const DealTerms& terms,
               const HandViews& hands) {
    // Resets the offer queue but keeps challenger and the marks, because Follow needs the
    // challenger chosen during Challenge.
    round.stage = stage;
    round.count = 0;
    round.next = 0;
    round.current = {-1, 0};
    const int leader = terms.leader;
    const int declarer = terms.declarer;
    switch (stage) {
        case DealStage::Contract:
            // Asks all four seats, starting at the leader; with leader 2 the order is 2, 3, 0, 1.
            for (int k = 0; k < 4; ++k)
                AddOffer(round, (leader + k) % 4, round.contractOptions);
            break;
        case DealStage::GiveUp:
            AddOffer(round, declarer, code::kGiveUp | code::kSayNothing);
            break;
        case DealStage::Challenge:
            for (int k = 1; k < 4; ++k)
                AddOffer(round, (declarer + k) % 4, options::kHold);
            break;
        case DealStage::CounterHold:
            AddOffer(round, declarer, options::kCounterHold);
            break;
        case DealStage::Follow:
            for (int k = 1; k < 4; ++k)
                if ((declarer + k) % 4 != round.challenger)
                    AddOffer(round, (declarer + k) % 4, options::kFollow);
            break;
        case DealStage::Subsidy:
            OfferSubsidy(round, leader, hands, 0);
            break;
        case DealStage::FindFriend:
            AddOffer(round, leader, options::kFindFriend);
            break;
        case DealStage::FollowShow:
            AddOffer(round, terms.friendSeat, options::kFollowShow);
            break;
        case DealStage::Play:
        case DealStage::Over:
            break;
    }
}

bool TakeNextOffer(DeclarationRound& round) {
    // Once a stage is exhausted, no offer is current.
    if (round.next >= round.count) {
        round.current = {-1, 0};
        return false;
    }
    round.current = round.offers[static_cast<std::size_t>(round.next++)];
    return true;
}

DealStage StageAfter(const DeclarationRound& round, const DealTerms& terms) {
    switch (round.stage) {
        // Only an unanswered contract reaches the subsidy. A taken contract opens GiveUp or
        // Challenge through ApplyDeclaration's step, and that path reaches CounterHold and Follow
        // only when someone held.
        case DealStage::Contract:
            return DealStage::Subsidy;
        case DealStage::GiveUp:
            return DealStage::Challenge;
        case DealStage::Challenge:
            return round.challenger >= 0 ? DealStage::CounterHold : DealStage::Play;
        case DealStage::CounterHold:
            return DealStage::Follow;
        case DealStage::Subsidy:
            return DealStage::FindFriend;
        case DealStage::FindFriend:
            return terms.findFriend ? DealStage::FollowShow : DealStage::Play;
        case DealStage::Follow:
        case DealStage::FollowShow:
            return DealStage::Play;
        case DealStage::Play:
        case DealStage::Over:
            break;
    }
    return DealStage::Over;
}

}  // namespace

bool BelowAce(std::span<const Card> hand) {
    return std::all_of(hand.begin(), hand.end(), [](const Card& c) { return c.rank <= 13; });
}

int TopKey(std::span<const Card> hand) {
    // Uses the hand sort's key, rank times 256 plus suit, so the front card of a hand sorted
    // highest first is its top.
    return hand.empty() ? -1 : hand.front().rank * 256 + hand.front().suit;
}

void OfferSubsidy(DeclarationRound& round, int leader, const HandViews& hands, int from) {
    for (int k = from; k < 4; ++k)
        if (BelowAce(hands[static_cast<std::size_t>((leader + k) % 4)]))
            AddOffer(round, (leader + k) % 4, options::kTakeSubsidy);
}

bool AdvanceOffers(DeclarationRound& round, const DealTerms& terms, const HandViews& hands,
                   std::optional<DealStage> open) {
    if (open)
        OpenStage(round, *open, terms, hands);
    // A stage with no offers is passed over at once, for example a subsidy when every hand holds
    // an ace or higher. When the function returns false, round.stage stays on the last stage that
    // ran.
    while (!TakeNextOffer(round)) {
        const DealStage next = StageAfter(round, terms);
        if (next == DealStage::Play || next == DealStage::Over)
            return false;
        OpenStage(round, next, terms, hands);
    }
    return true;
}

int ReadGiveUp(std::span<const Card> hand, std::span<const Card> named, std::vector<Card>& cards) {
    std::array<std::uint8_t, kMaxCards> ids{};
    cards.clear();
    // Naming more cards than the id buffer holds is refused before any lookup.
    if (named.empty() || named.size() > ids.size())
        return 0;
    for (std::size_t i = 0; i < named.size(); ++i)
        ids[i] = named[i].id;
    const int kind = TakeByIds(hand, std::span(ids.data(), named.size()), cards)
                         ? ClassifyGiveUp(hand, cards)
                         : 0;
    // A refused give-up leaves cards empty even when some of its ids were found.
    if (kind == 0)
        cards.clear();
    return kind;
}

DeclarationStep ApplyDeclaration(DeclarationRound& round, DealTerms& terms, int seat,
                                 std::uint16_t declared, int givenUp, const HandViews& hands) {
    DeclarationStep step;
    // Cleared first, so no offer waits while the caller acts on the step.
    round.current = {-1, 0};
    switch (declared) {
        case code::kDeclare:
        case code::kSpread:
        case code::kSpreadReport:
            terms.declarer = seat;
            terms.contract = declared;
            step.reveal = declared != code::kDeclare;
            step.opens = DealStage::GiveUp;
            break;
        case code::kReport:
            terms.declarer = seat;
            terms.contract = declared;
            step.opens = DealStage::Challenge;
            break;
        case code::kGiveUp:
            terms.givenUp = givenUp;
            step.givesUp = true;
            break;
        case code::kHold:
            round.challenger = seat;
            round.holds[static_cast<std::size_t>(seat)] = 1;
            // Moving next to count ends Challenge after the first hold; StageAfter then sees
            // challenger >= 0 and opens CounterHold.
            round.next = round.count;  // one challenger is enough
            break;
        case code::kCounterHold:
            terms.counterHold = true;
            break;
        case code::kFollow:
            round.holds[static_cast<std::size_t>(seat)] = 1;
            break;
        case code::kTakeSubsidy:
            round.tookSubsidy[static_cast<std::size_t>(seat)] = true;
            break;
        case code::kFindFriend: {
            terms.findFriend = true;
            // The friend is whoever of the other three holds the highest card.
            int best = -1;
            // Only a strictly higher key wins, so a tie keeps the earlier seat after the finder.
            // An empty hand's key of -1 never beats a hand holding cards.
            for (int k = 1; k < 4; ++k) {
                const int s = (seat + k) % 4;
                if (best < 0 || TopKey(hands[static_cast<std::size_t>(s)]) >
                                    TopKey(hands[static_cast<std::size_t>(best)]))
                    best = s;
            }
            terms.friendSeat = best;
            break;
        }
        case code::kFollowShow:
            terms.followShow = true;
            step.reveal = true;
            break;
        default:
            break;
    }
    return step;
}

int NextActive(const HandViews& hands, int seat) {
    // k runs to 4, so the seat itself is the last candidate; it is also returned when nobody holds
    // cards.
    for (int k = 1; k <= 4; ++k) {
        const int s = (seat + k) % 4;
        if (!hands[static_cast<std::size_t>(s)].empty())
            return s;
    }
    return seat;
}

TrickState OpenPlay(const HandViews& hands, int leader, std::array<int, 4>& places) {
    TrickState trick;
    // Hands emptied by give-ups take places 1, 2 and so on, in seat order.
    for (std::size_t s = 0; s < 4; ++s)
        if (hands[s].empty())
            places[s] = ++trick.finished;
    trick.turn =
        hands[static_cast<std::size_t>(leader)].empty() ? NextActive(hands, leader) : leader;
    return trick;
}

PlayStep RecordPlay(TrickState& trick, int seat, std::span<const Card> cards,
                    const HandViews& hands) {
    PlayStep step;
    if (!cards.empty()) {
        trick.onTable = {ClassifyPlay(cards), cards.front().rank};
        trick.lastPlayer = seat;
        trick.passes = 0;
        if (hands[static_cast<std::size_t>(seat)].empty())
            step.place = ++trick.finished;
    } else {
        ++trick.passes;
    }
    // Three players out ends the deal at once, before the trick is examined.
    if (trick.finished >= 3) {
        step.dealOver = true;
        trick.turn = -1;
        return step;
    }
    // Counted after the play, so a player who has just gone out is not waited on. For example, if
    // seat 1 plays its last card while seats 0, 2 and 3 hold cards, three passes close the trick.
    int othersActive = 0;
    for (int s = 0; s < 4; ++s)
        if (s != trick.lastPlayer && !hands[static_cast<std::size_t>(s)].empty())
            ++othersActive;
    if (trick.lastPlayer >= 0 && trick.passes >= othersActive) {
        const int last = trick.lastPlayer;
        // When the trick's winner is out, the lead goes to the next seat holding cards; in that
        // example, seat 2.
        trick.turn = hands[static_cast<std::size_t>(last)].empty() ? NextActive(hands, last) : last;
        trick.onTable = {};
        trick.lastPlayer = -1;
        trick.passes = 0;
        step.newTrick = true;
    } else {
        trick.turn = NextActive(hands, seat);
    }
    return step;
}

}  // namespace vantry::server

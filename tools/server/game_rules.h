#pragma once
// The rules of one deal that the table and the bots' deal simulator both
// follow, written once as plain functions over plain data: who is offered
// which declaration next, what an answer settles and when a stage ends; who
// leads, when a trick closes, who is out and when the deal ends. The table
// adds the frames and the clocks around them; the simulator plays thousands
// of deals a decision with them, so nothing here allocates.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cards.h"
#include "scoring.h"

namespace vantry::server {

// ---- declarations -----------------------------------------------------------

// The stages of the declarations, in the order they run, then the play.
enum class DealStage : std::uint8_t {
    Contract,
    GiveUp,
    Challenge,
    CounterHold,
    Follow,
    Subsidy,
    FindFriend,
    FollowShow,
    Play,
    Over
};

struct DealOffer {
    int seat = 0;
    std::uint16_t options = 0;
};

// The declarations under way: the stage, the offers still to make and the
// one waiting for its answer.
struct DeclarationRound {
    std::uint16_t contractOptions = 0;  // what the first stage offers (宣 报 摊报 or 宣 摊)
    DealStage stage = DealStage::Over;
    std::array<DealOffer, 4> offers{};
    int count = 0;
    int next = 0;
    DealOffer current{-1, 0};  // seat -1: no offer waits for an answer
    int challenger = -1;
    // What the answers marked on each seat, for the settlement.
    std::array<int, 4> holds{};
    std::array<bool, 4> tookSubsidy{};
};

// The four hands, by seat, as the rules read them.
using HandViews = std::array<std::span<const Card>, 4>;

// A hand holding nothing above the king may take the subsidy.
bool BelowAce(std::span<const Card> hand);
// The highest card of a sorted hand as one number (rank, then suit); -1 when empty.
int TopKey(std::span<const Card> hand);

// Makes the next offer the current one (`open`: this stage starts first),
// starting the stages that follow as each runs out of offers. False when the
// declarations are over and the play begins.
bool AdvanceOffers(DeclarationRound& round, const DealTerms& terms, const HandViews& hands,
                   std::optional<DealStage> open = std::nullopt);
// The subsidy's offers, from the leader on, skipping the first `from` seats.
void OfferSubsidy(DeclarationRound& round, int leader, const HandViews& hands, int from);

// The cards a give-up names (only their ids are believed), taken from the
// hand into `cards`, and the kind of the give-up; 0, with no cards, when the
// rules refuse it.
int ReadGiveUp(std::span<const Card> hand, std::span<const Card> named, std::vector<Card>& cards);

// What an answer does beyond the terms and the round.
struct DeclarationStep {
    std::optional<DealStage> opens;  // a contract was taken: this stage starts at once
    bool reveal = false;             // the seat's hand is shown face up
    bool givesUp = false;            // the cards given up leave the hand
};
// The answer `code` (one offered, or 不说话) of the seat whose offer it was;
// `givenUp` cards for 舍.
DeclarationStep ApplyDeclaration(DeclarationRound& round, DealTerms& terms, int seat,
                                 std::uint16_t code, int givenUp, const HandViews& hands);

// ---- play -----------------------------------------------------------------

// The play under way.
struct TrickState {
    int turn = -1;  // -1 once the deal is over
    TablePlay onTable;
    int lastPlayer = -1;
    int passes = 0;
    int finished = 0;  // players out of cards
};

// The place of everyone still holding cards when the deal ends.
inline constexpr int kLastPlace = 4;

// The next seat after `seat` that still holds cards (`seat` itself when none does).
int NextActive(const HandViews& hands, int seat);

// The play starts: a player who gave up every card is out before the first
// trick (`places` gets their place, others keep theirs), and the leader
// leads, or the next player holding cards.
TrickState OpenPlay(const HandViews& hands, int leader, std::array<int, 4>& places);

// What a play or a pass led to.
struct PlayStep {
    int place = 0;          // the player's finishing place when this play emptied the hand
    bool dealOver = false;  // three players are out
    bool newTrick = false;  // everyone else passed: the trick closed
};

// A play (`cards`) or a pass (none) by the seat whose turn it is; `hands`
// are read after the cards left the hand. Moves the turn on (-1 when the deal
// is over).
PlayStep RecordPlay(TrickState& trick, int seat, std::span<const Card> cards,
                    const HandViews& hands);

}  // namespace vantry::server

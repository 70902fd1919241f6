#pragma once
// One deal as plain data, from the dealt hands to the settlement: whose turn
// it is, what they may answer and what each answer changes, by the rules it
// shares with the table (game_rules.h). The table keeps one
// beside its own state so that a bot can be shown what its seat has seen;
// the search plays sampled deals out with it, and the tournament plays whole
// deals with it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cards.h"
#include "game_rules.h"
#include "messages.h"
#include "scoring.h"

namespace vantry::server {

// One thing that happened, as every seat saw it.
struct DealEvent {
    int seat = 0;
    DealStage stage = DealStage::Play;
    std::uint16_t code = 0;  // a declaration's code; 0 for a play or a pass
    TablePlay before;        // a play or a pass: the play it answered
    std::uint8_t count = 0;  // cards played or given up
    std::array<Card, kMaxCards> cards{};
    std::span<const Card> Cards() const { return {cards.data(), count}; }
};

// Whose turn it is: a declaration with these options, or a play (options 0).
// Seat -1 when the deal is over.
struct DealTurn {
    int seat = -1;
    std::uint16_t options = 0;
};

class DealGame {
  public:
    DealGame() = default;
    // `contractOptions` is what the first stage offers (宣 报 摊报 or 宣 摊).
    DealGame(const std::array<std::vector<Card>, 4>& hands, int leader,
             std::uint16_t contractOptions);

    DealTurn Turn() const;
    bool Over() const { return round_.stage == DealStage::Over; }
    DealStage Stage() const { return round_.stage; }

    // The answer of the seat whose turn it is. A code that was not offered
    // counts as 不说话; a give-up the rules refuse counts as no give-up.
    void Declare(int seat, std::uint16_t code, std::span<const Card> givenUp = {});
    // A play (cards) or a pass (none). Cards not in the hand are ignored.
    void Play(int seat, std::span<const Card> cards);

    // ---- what every seat sees ----
    int Leader() const { return terms_.leader; }
    const DealTerms& Terms() const { return terms_; }
    int Holds(int seat) const { return round_.holds[Index(seat)]; }
    bool TookSubsidy(int seat) const { return round_.tookSubsidy[Index(seat)]; }
    int Place(int seat) const { return seats_[Index(seat)].place; }
    int HandSize(int seat) const { return static_cast<int>(seats_[Index(seat)].hand.size()); }
    bool Shown(int seat) const { return seats_[Index(seat)].shown; }
    TablePlay OnTable() const { return trick_.onTable; }
    int LastPlayer() const { return trick_.lastPlayer; }
    int Finished() const { return trick_.finished; }
    std::span<const DealEvent> History() const { return history_; }
    // The friend of the leader after 找朋友, once the friend's answer to 跟亮 was heard.
    int PublicFriend() const;
    // True when a and b play on the same side (as far as `viewer` can know it).
    bool SameSide(int a, int b) const;

    // The hand of a seat: the caller's own, a hand shown face up, or, in a
    // game the caller owns (a sample, the tournament), any.
    const std::vector<Card>& Hand(int seat) const { return seats_[Index(seat)].hand; }

    // ---- for the bots' view and the search ----
    // A copy in which every hand but the viewer's own and those shown face
    // up is replaced by as many unknown cards (rank 0); the leader's friend is
    // known only to the friend until the 跟亮 answer.
    DealGame MaskedFor(int viewer) const;
    // Puts another hand in a seat (a sampled one of the same size), and
    // redoes the offers still to come that depend on hands.
    void ReplaceHand(int seat, std::vector<Card> hand);
    void RedoPendingOffers();

    // The coins each seat wins (+) or loses (-) at a base stake of 1, no
    // wealth multiplier and no fee. Only when Over().
    std::array<std::int64_t, 4> CoinResults() const;
    DealOutcome Outcome(const std::array<std::uint64_t, 4>& coins) const;

  private:
    struct Seat {
        std::vector<Card> hand;
        int place = 0;
        bool shown = false;
    };

    static std::size_t Index(int seat) { return static_cast<std::size_t>(seat & 3); }
    Seat& At(int seat) { return seats_[Index(seat)]; }
    void NextOffer(std::optional<DealStage> open = std::nullopt);
    void BeginPlay();
    HandViews Hands() const;
    void Record(int seat, std::uint16_t code, std::span<const Card> cards);

    std::array<Seat, 4> seats_{};
    DeclarationRound round_;
    DealTerms terms_;
    TrickState trick_;
    std::vector<DealEvent> history_;
};

// The deal a table deals for this deal number: its hands, its leader and its
// contract options, as the table draws them.
std::array<std::vector<Card>, 4> DealHands(Random& rng);
inline int DealLeader(int dealNumber) {
    return dealNumber % 4;
}
inline std::uint16_t ContractOptions(int dealNumber) {
    return dealNumber % 2 ? options::kDeclareReport : options::kDeclareSpread;
}

}  // namespace vantry::server

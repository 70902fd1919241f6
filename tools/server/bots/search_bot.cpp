// Level 3: a search over sampled deals. The hidden hands are drawn again and
// again from the cards the seat has not seen, kept only when they agree with
// what the seat saw (who played alone or said nothing when a contract was
// offered, judged by level 2's chance of going out first; who was offered the
// subsidy, who turned out the friend, who passed on an opponent's play when
// they could have beaten it); each
// sample is played out once after every move by the level-2 rules, and the
// move with the best average result for the seat's side is chosen (a won deal
// first, then its coins). The same
// samples serve every move, so that the moves are compared on the same cards.
// Everything is drawn from the situation's seed: the same situation and seed
// give the same move.

#include <algorithm>
#include <array>

#include "bots/strategy.h"

namespace vantry::server {

namespace {

// Play-outs per decision, shared among the moves; a decision with few moves
// samples more deals. Sized for 20 ms of CPU at the 99th percentile in
// Release on the 2-core development machine, busy with other work: 1,200
// measured 11 ms once the play-outs stopped allocating, 1,800 up to 18 ms in
// short runs; 1,500 keeps a margin for a busier machine.
constexpr int kPlayouts = 1500;
constexpr int kMinSamples = 24;
constexpr int kMaxSamples = 400;
constexpr int kAttempts = 24;         // draws per sample before the best so far is taken
constexpr int kDeclarationFault = 3;  // a contract declared against the hand's chance

int TopKey(std::span<const Card> hand) {
    int top = -1;
    for (const Card& c : hand)
        top = std::max(top, c.rank * 256 + c.suit);
    return top;
}

bool CanBeat(std::span<const Card> hand, const TablePlay& play) {
    for (std::uint8_t r = static_cast<std::uint8_t>(play.rank + 1); r <= kBigJoker; ++r)
        if (CountRank(hand, r) >= play.size)
            return true;
    return play.size == 2 && play.rank < kBigJoker && CountRank(hand, kBigJoker) >= 1 &&
           CountRank(hand, kSmallJoker) >= 1;
}

// What the seat knows, gathered once per decision.
class Sampler {
  public:
    explicit Sampler(const Situation& s) : s_(s), g_(s.game) {
        std::vector<std::uint8_t> known;
        for (const Card& c : s.Hand())
            known.push_back(c.id);
        for (int seat = 0; seat < 4; ++seat) {
            if (seat != s.seat && g_.Shown(seat))
                for (const Card& c : g_.Hand(seat))
                    known.push_back(c.id);
            if (seat != s.seat && !g_.Shown(seat) && g_.HandSize(seat) > 0)
                hidden_.push_back(seat);
        }
        const auto history = g_.History();
        for (const DealEvent& e : history)
            for (const Card& c : e.Cards()) {
                known.push_back(c.id);
                played_[Idx(e.seat)].push_back(c);
            }
        for (const Card& c : PracticePack())
            if (std::find(known.begin(), known.end(), c.id) == known.end())
                pool_.push_back(c);
        ReadSubsidy();
    }

    // A deal consistent with what the seat saw, as far as the draws allow.
    // The draws are judged as bare hands; only the one kept becomes a game.
    DealGame Draw(Random& rng) {
        Hands best;
        int bestFaults = -1;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            Hands hands;
            std::size_t next = 0;
            for (int seat : hidden_) {
                const auto size = static_cast<std::size_t>(g_.HandSize(seat));
                std::vector<Card>& hand = hands[Idx(seat)];
                for (std::size_t k = 0; k < size && next < pool_.size(); ++k, ++next) {
                    const std::size_t pick =
                        next + rng.Below(static_cast<std::uint32_t>(pool_.size() - next));
                    std::swap(pool_[next], pool_[pick]);
                    hand.push_back(pool_[next]);
                }
                std::sort(hand.begin(), hand.end(), HigherFirst);
            }
            const int faults = Faults(hands);
            if (bestFaults < 0 || faults < bestFaults) {
                best = std::move(hands);
                bestFaults = faults;
            }
            if (faults == 0)
                break;
        }
        DealGame sample = g_;
        for (int seat : hidden_)
            sample.ReplaceHand(seat, std::move(best[Idx(seat)]));
        sample.RedoPendingOffers();
        return sample;
    }

  private:
    static std::size_t Idx(int seat) { return static_cast<std::size_t>(seat & 3); }

    // The subsidy is offered only to hands without an ace, a two or a joker,
    // and everyone hears the answer.
    void ReadSubsidy() {
        const DealStage stage = g_.Stage();
        const bool reached =
            g_.Terms().declarer < 0 && stage != DealStage::Contract && stage != DealStage::Over;
        if (!reached)
            return;
        const auto history = g_.History();
        for (int k = 0; k < 4; ++k) {
            const int seat = (g_.Leader() + k) % 4;
            const bool answered =
                std::any_of(history.begin(), history.end(), [&](const DealEvent& e) {
                    return e.stage == DealStage::Subsidy && e.seat == seat;
                });
            // While the subsidy is being offered, the seats after this one are still to hear.
            if (stage == DealStage::Subsidy && k > (s_.seat - g_.Leader() + 4) % 4)
                break;
            if (seat != s_.seat)
                subsidy_[Idx(seat)] = answered ? 1 : -1;
        }
    }

    using Hands = std::array<std::vector<Card>, 4>;

    static bool HigherFirst(const Card& a, const Card& b) { return a.rank > b.rank; }

    // A drawn hand with the cards its seat has played or given up.
    std::vector<Card> Original(const Hands& hands, int seat) const {
        const bool drawn = std::find(hidden_.begin(), hidden_.end(), seat) != hidden_.end();
        std::vector<Card> hand = drawn ? hands[Idx(seat)] : g_.Hand(seat);
        hand.insert(hand.end(), played_[Idx(seat)].begin(), played_[Idx(seat)].end());
        std::sort(hand.begin(), hand.end(), HigherFirst);
        return hand;
    }

    // Hard faults (a wrong subsidy offer or friend) weigh more than a pass
    // that would have been a beat: people and bots pass for their partner.
    int Faults(const Hands& hands) const {
        int faults = 0;
        for (int seat : hidden_) {
            if (subsidy_[Idx(seat)] == 0)
                continue;
            const std::vector<Card> hand = Original(hands, seat);
            const bool low =
                std::all_of(hand.begin(), hand.end(), [](const Card& c) { return c.rank <= 13; });
            if (low != (subsidy_[Idx(seat)] > 0))
                faults += 100;
        }
        const DealTerms& t = g_.Terms();
        if (t.findFriend && t.friendSeat >= 0) {
            int best = -1;
            int bestKey = -1;
            for (int k = 1; k < 4; ++k) {
                const int seat = (t.leader + k) % 4;
                const int key = TopKey(Original(hands, seat));
                if (key > bestKey) {
                    best = seat;
                    bestKey = key;
                }
            }
            if (best != t.friendSeat)
                faults += 100;
        }
        // What each hidden seat declared, as the rules would have from its hand.
        for (const DealEvent& e : g_.History()) {
            if (e.stage != DealStage::Contract ||
                std::find(hidden_.begin(), hidden_.end(), e.seat) == hidden_.end())
                continue;
            const std::vector<Card> hand = Original(hands, e.seat);
            const bool alone = HandGoOutChance(hand, e.seat == g_.Leader()) >= kPlayAloneChance;
            if (alone != (e.code != code::kSayNothing))
                faults += kDeclarationFault;
        }
        // Passes on an opponent's play with a hand that could beat it.
        const auto history = g_.History();
        int lastPlayer = -1;
        for (std::size_t i = 0; i < history.size(); ++i) {
            const DealEvent& e = history[i];
            if (e.stage != DealStage::Play)
                continue;
            if (e.before.size == 0)
                lastPlayer = -1;
            if (e.count > 0) {
                lastPlayer = e.seat;
                continue;
            }
            if (lastPlayer < 0 || g_.SameSide(lastPlayer, e.seat) ||
                std::find(hidden_.begin(), hidden_.end(), e.seat) == hidden_.end())
                continue;
            // The hand then: what it holds now and what it played afterwards.
            std::vector<Card> then = hands[Idx(e.seat)];
            for (std::size_t j = i + 1; j < history.size(); ++j)
                if (history[j].seat == e.seat && history[j].stage == DealStage::Play)
                    then.insert(then.end(), history[j].Cards().begin(), history[j].Cards().end());
            if (CanBeat(then, e.before))
                ++faults;
        }
        return faults;
    }

    const Situation& s_;
    const DealGame& g_;
    std::vector<int> hidden_;
    std::vector<Card> pool_;
    std::array<std::vector<Card>, 4> played_;
    std::array<int, 4> subsidy_{};  // +1 offered, -1 passed over, 0 unknown
};

// What a played-out deal is worth to the seat's side: above all whether the
// side won it, then its coins (base stake 1). By coins alone the search chased
// the rare deal at a high multiplier that the play-outs judged too kindly (the
// others do not play as level 2 plays), and lost more deals, and even coins,
// to level 1; a win weighed as 125 stakes keeps the coins to choose between
// moves that win as often.
constexpr std::int64_t kWinWeight = 125;

std::int64_t SideValue(const DealGame& finished, int seat) {
    const std::array<std::int64_t, 4> coins = finished.CoinResults();
    std::int64_t sum = 0;
    for (int s = 0; s < 4; ++s)
        if (finished.SameSide(s, seat))
            sum += coins[static_cast<std::size_t>(s)];
    return sum + (sum > 0 ? kWinWeight : sum < 0 ? -kWinWeight : 0);
}

void PlayOut(DealGame& game) {
    for (int guard = 0; guard < 400 && !game.Over(); ++guard) {
        const DealTurn turn = game.Turn();
        ApplyMove(game, turn.seat, RulesMove({game, turn.seat, turn.options, 0}));
    }
}

}  // namespace

BotMove SearchMove(const Situation& s) {
    const std::vector<BotMove> moves = LegalMoves(s.Hand(), s.options, s.game.OnTable());
    if (moves.empty())
        return s.options ? BotMove{code::kSayNothing, {}} : BotMove{};
    if (moves.size() == 1)
        return moves.front();
    const int samples =
        std::clamp(kPlayouts / static_cast<int>(moves.size()), kMinSamples, kMaxSamples);
    Random rng(s.seed ^ 0x5EA2C4B07ull);
    Sampler sampler(s);
    std::vector<std::int64_t> total(moves.size(), 0);
    for (int k = 0; k < samples; ++k) {
        const DealGame sample = sampler.Draw(rng);
        for (std::size_t m = 0; m < moves.size(); ++m) {
            DealGame game = sample;
            ApplyMove(game, s.seat, moves[m]);
            PlayOut(game);
            total[m] += SideValue(game, s.seat);
        }
    }
    const auto best = std::max_element(total.begin(), total.end());
    return moves[static_cast<std::size_t>(best - total.begin())];
}

}  // namespace vantry::server

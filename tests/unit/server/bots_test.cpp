// The bots' strategies: level 2's rules as a table of situations, level 3's
// search legal and repeatable, and the table's choice of level.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bots/strategy.h"
#include "hall_fixture.h"

namespace vantry::server {
namespace {

using Ranks = std::vector<int>;

// Cards of these ranks, with ids no other card of the test uses.
std::vector<Card> MakeCards(const Ranks& ranks, int& nextId) {
    // Each card takes the next id, so ids stay unique across calls that share nextId; cards at or
    // above kSmallJoker get suit 0.
    std::vector<Card> cards;
    for (int r : ranks) {
        const auto rank = static_cast<std::uint8_t>(r);
        // The suit flag 1 << (id % 4) cycles 1, 2, 4, 8; e.g. id 5 gets flag 2.
        const std::uint8_t suit =
            rank >= kSmallJoker ? 0 : static_cast<std::uint8_t>(1 << (nextId % 4));
        cards.push_back({suit, rank, static_cast<std::uint8_t>(nextId++), 0});
    }
    // Sorted as a hand, so the order in which the ranks are listed does not matter.
    SortHand(cards);
    return cards;
}

// The ranks in card order, for comparing a move with the expected ranks.
Ranks RanksOf(const std::vector<Card>& cards) {
    Ranks out;
    for (const Card& c : cards)
        out.push_back(c.rank);
    return out;
}

// A deal whose declarations all said nothing, then these hands in the seats
// and these plays (by rank, an empty list a pass) from the leader, seat 0.
DealGame Situated(const std::array<Ranks, 4>& hands, const std::vector<Ranks>& plays) {
    // All four seats are dealt 3..8 and every declaration says nothing until the deal reaches the
    // play stage; only then are the case's hands put in, and the ids continue from the first deal
    // so no card repeats.
    int id = 0;
    std::array<std::vector<Card>, 4> dealt;
    for (auto& h : dealt)
        h = MakeCards({3, 4, 5, 6, 7, 8}, id);  // all low: the subsidy is offered to everyone
    DealGame game(dealt, 0, options::kDeclareSpread);
    // Declares for whichever seat is on turn, however many rounds that takes, until the stage
    // changes to Play.
    while (game.Stage() != DealStage::Play)
        game.Declare(game.Turn().seat, code::kSayNothing);
    for (int s = 0; s < 4; ++s)
        game.ReplaceHand(s, MakeCards(hands[static_cast<std::size_t>(s)], id));
    // Each play is turned into real cards from the seat's hand, one per listed rank, skipping
    // cards already picked so that a pair takes two different cards; an empty list plays nothing,
    // which is a pass.
    for (const Ranks& play : plays) {
        const int seat = game.Turn().seat;
        std::vector<Card> cards;
        for (int r : play)
            for (const Card& c : game.Hand(seat))
                if (c.rank == r && std::find(cards.begin(), cards.end(), c) == cards.end()) {
                    cards.push_back(c);
                    break;
                }
        game.Play(seat, cards);
    }
    return game;
}

struct PlayCase {
    const char* name;
    std::array<Ranks, 4> hands;
    std::vector<Ranks> plays;
    Ranks expected;  // empty: a pass
};

// The seat to move gets a view masked for it, RulesMove's ranks must match the expected ones, and
// the move must be legal.
TEST(RulesBot, PlaysAsAPartnerWould) {
    constexpr int A = 14, Two = 15, BJ = 17, K = 13, Q = 12, J = 11;
    const Ranks six = {3, 4, 6, 7, 9, 10};
    const std::vector<PlayCase> cases = {
        {"lets the partner's winning play through", {{{9, 3}, six, {K, 5, 5}, six}}, {{9}, {}}, {}},
        {"overtakes the partner when that plays its last card",
         {{{9, 3}, six, {K}, six}},
         {{9}, {}},
         {K}},
        {"answers an opponent with a whole group rather than a split pair",
         {{{5, 3, 3, 10, 10}, {8, 7, 7, 3}, six, six}},
         {{5}},
         {8}},
        {"splits a pair when the opponent is one card from going out",
         {{{5, Q}, {8, 7, 7, 3}, six, six}},
         {{5}},
         {7}},
        {"leads a pair when an opponent holds a single card",
         {{{9, 6, 6, 4}, {A}, six, six}},
         {},
         {6, 6}},
        {"leads the lowest card and keeps its two to win the lead back",
         {{{Two, 9, 4}, six, six, six}},
         {},
         {4}},
        {"cashes a sure winner and keeps the last card for last",
         {{{BJ, 4}, six, six, six}},
         {},
         {BJ}},
        {"leads a single the partner can follow when the partner has one card left",
         {{{9, 4, 4}, six, {Q}, six}},
         {},
         {9}},
        {"beats an opponent's play with nothing to spare in a two-card race",
         {{{J, 3, 3}, {Q, 4}, six, six}},
         {{J}},
         {Q}},
    };
    for (const PlayCase& c : cases) {
        const DealGame game = Situated(c.hands, c.plays);
        const int seat = game.Turn().seat;
        const DealGame view = game.MaskedFor(seat);
        // No options and a fixed seed of 1.
        const BotMove move = RulesMove({view, seat, 0, 1});
        EXPECT_EQ(RanksOf(move.cards), c.expected) << c.name;
        // Legality is checked against the real game's hand and table, not the masked view.
        EXPECT_TRUE(IsLegalMove(move, game.Hand(seat), 0, game.OnTable())) << c.name;
    }
}

struct DeclarationCase {
    const char* name;
    Ranks hand;
    std::uint16_t options;
    std::uint16_t expected;
};

// Seat 0 holds the case's hand and the others hold 3..8; the deal is the same for every row, and
// only the options passed to RulesMove change what may be declared.
TEST(RulesBot, DeclaresFromTheChanceOfGoingOutFirst) {
    constexpr int A = 14, Two = 15, SJ = 16, BJ = 17, K = 13, J = 11;
    const std::vector<DeclarationCase> cases = {
        {"a scattered low hand says nothing",
         {3, 5, 7, 9, J, K},
         options::kDeclareReport,
         code::kSayNothing},
        {"a hand of winners plays alone for the most it is offered",
         {BJ, BJ, SJ, Two, Two, A},
         options::kDeclareReport,
         code::kSpreadReport},
        {"a hand first out two times in three shows itself for the higher stake",
         {BJ, Two, 9, 9, 6, 4},
         options::kDeclareReport,
         code::kSpreadReport},
        {"a hand just worth playing alone does so without showing itself",
         {BJ, Two, 9, 7, 6, 4},
         options::kDeclareReport,
         code::kReport},
        {"the same hand declares 宣 when 报 is not offered",
         {BJ, Two, 9, 7, 6, 4},
         options::kDeclareSpread,
         code::kDeclare},
        {"one high card in six groups is not enough to play alone",
         {A, 3, 5, 7, 9, J},
         options::kDeclareReport,
         code::kSayNothing},
        {"the subsidy only ever covers a loss",
         {3, 5, 7, 9, J, K},
         options::kTakeSubsidy,
         code::kTakeSubsidy},
        {"the leader looks for the friend who holds the top card even with a poor hand",
         {3, 4, 6, 8, 10, 12},
         options::kFindFriend,
         code::kFindFriend},
        {"a poor hand leaves a hidden declarer alone",
         {3, 4, 6, 8, 10, 12},
         options::kHold,
         code::kSayNothing},
    };
    for (const DeclarationCase& c : cases) {
        int id = 0;
        std::array<std::vector<Card>, 4> hands;
        hands[0] = MakeCards(c.hand, id);
        for (std::size_t s = 1; s < 4; ++s)
            hands[s] = MakeCards({3, 4, 5, 6, 7, 8}, id);
        const DealGame game(hands, 0, options::kDeclareReport);
        const BotMove move = RulesMove({game.MaskedFor(0), 0, c.options, 1});
        EXPECT_EQ(move.code, c.expected) << c.name;
    }
}

// Seat 0 declares kSpread and then says nothing to the give-up, so seat 1, holding a big joker,
// two 2s, an ace and two 10s, is next, and with kHold offered it holds.
TEST(RulesBot, HoldsAgainstAShownHandThatCannotGoOutFirst) {
    int id = 0;
    std::array<std::vector<Card>, 4> hands;
    hands[0] = MakeCards({3, 5, 7, 9, 11, 13}, id);  // a poor declarer, shown face up
    hands[1] = MakeCards({17, 15, 15, 14, 10, 10}, id);
    hands[2] = MakeCards({3, 4, 5, 6, 7, 8}, id);
    hands[3] = MakeCards({3, 4, 5, 6, 7, 8}, id);
    DealGame game(hands, 0, options::kDeclareSpread);
    game.Declare(0, code::kSpread);
    game.Declare(0, code::kSayNothing);  // no give-up
    ASSERT_EQ(game.Turn().seat, 1);
    const BotMove move = RulesMove({game.MaskedFor(1), 1, options::kHold, 1});
    EXPECT_EQ(move.code, code::kHold);
}

// Whole deals with level 3 in one seat: every decision it makes is legal and
// the same when asked again with the same seed.
TEST(SearchBot, EveryDecisionIsLegalAndRepeatableForItsSeed) {
    // Counts the level-3 decisions, so the end can require that at least five were checked.
    int decisions = 0;
    for (int deal = 1; deal <= 2; ++deal) {
        // Seeds 31 and 62 make both deals reproducible.
        Random rng(static_cast<std::uint64_t>(deal) * 31);
        DealGame game(DealHands(rng), DealLeader(deal), ContractOptions(deal));
        while (!game.Over()) {
            const DealTurn turn = game.Turn();
            const DealGame view = game.MaskedFor(turn.seat);
            // Each decision gets its own seed, deal * 100 + decisions, e.g. 102 when two level-3
            // decisions came before it in deal 1.
            const Situation situation{view, turn.seat, turn.options,
                                      static_cast<std::uint64_t>(deal * 100 + decisions)};
            BotMove move;
            if (turn.seat == 0) {
                move = SearchMove(situation);
                ++decisions;
                EXPECT_TRUE(IsLegalMove(move, game.Hand(turn.seat), turn.options, game.OnTable()));
                // Asking again with the same situation must return the same move, so the search
                // depends only on the situation and its seed.
                EXPECT_EQ(SearchMove(situation), move);
            } else {
                // The other three seats play by the rules, which carries the deal through to its
                // end.
                move = RulesMove(situation);
            }
            ApplyMove(game, turn.seat, move);
        }
    }
    EXPECT_GT(decisions, 4);
}

// Built from (0.0, 0 ms) the budget never allows a search; built from (0.5, 50 ms) it allows one
// at first, but right after a ten-second Spend it refuses, since no time has passed to refill it.
TEST(SearchBudget, RunsOutWhenSpentAndRefillsOnlyWithTime) {
    SearchBudget none(0.0, std::chrono::milliseconds(0));
    EXPECT_FALSE(none.Allow());
    SearchBudget half(0.5, std::chrono::milliseconds(50));
    EXPECT_TRUE(half.Allow());
    half.Spend(std::chrono::seconds(10));  // a long search: ten seconds of time to earn back
    EXPECT_FALSE(half.Allow());
}

// A trailing @1 or @3 splits off as the level; @4, a bare @ and @12 leave the key whole and give
// no level.
TEST(BotLevel, ALoginKeyMayEndInTheLevelOfItsTable) {
    const std::vector<std::pair<std::string, std::pair<std::string, std::optional<int>>>> cases = {
        {"practice-key", {"practice-key", std::nullopt}},
        {"practice-key@3", {"practice-key", 3}},
        {"table:friends@1", {"table:friends", 1}},
        {"table:friends@4", {"table:friends@4", std::nullopt}},
        {"key@", {"key@", std::nullopt}},
        {"key@12", {"key@12", std::nullopt}},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(SplitBotLevel(key), expected) << key;
}

using BotTable = PracticeHall;

// Alice logs in with @3 and Bob with no level, both play until each has finished a deal within 600
// seconds, and then the bot titles in the PlayerJoin frames each connection received are compared.
TEST_F(BotTable, TheFirstLoginChoosesTheLevelAndTheBotsTitlesShowIt) {
    Open();
    ProtocolPlayer alice("alice", 3);
    hall->Received(1, alice.Login("practice-key@3"));
    ProtocolPlayer bob("bob", 4);
    hall->Received(2, bob.Login("practice-key"));
    ASSERT_TRUE(RunUntil(
        {{1, &alice}, {2, &bob}},
        [&] { return alice.DealsFinished() >= 1 && bob.DealsFinished() >= 1; }, 600s));
    auto botTitles = [&](ConnectionId id) {
        std::set<std::string> titles;
        // Only joins whose account starts with "bot" count, and each distinct title is collected
        // once.
        for (const GameFrame& f : FramesOfType(id, MessageType::PlayerJoin)) {
            const PlayerJoin join = ReadPlayerJoin(f).value();
            if (join.player.account.starts_with("bot"))
                titles.insert(join.player.title);
        }
        return titles;
    };
    EXPECT_EQ(botTitles(1), std::set<std::string>{"高手"});
    EXPECT_EQ(botTitles(2), std::set<std::string>{"熟手"});  // the server's default
    EXPECT_EQ(alice.DealsFinished(), 1);
    // The message's complaints.front() is evaluated only when the expectation fails, that is, only
    // when there is a complaint to show.
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// Level-3 bots out of search time play exactly as level 2 would on the same
// deals, and the table goes on without a complaint.
TEST_F(BotTable, Level3WithoutSearchTimePlaysTheRulesMoves) {
    // Plays the same two deals twice, first with level 2 and no budget, then with level 3 and a
    // budget that never allows search, and keeps the Play frames alice received each time.
    std::vector<std::vector<GameFrame>> plays;
    for (const bool exhausted : {false, true}) {
        config.botLevel = exhausted ? 3 : 2;
        config.searchBudget =
            exhausted ? std::make_shared<SearchBudget>(0.0, std::chrono::milliseconds(0)) : nullptr;
        Open();
        seen.clear();
        ProtocolPlayer alice("alice", 5);
        hall->Received(1, alice.Login());
        PlayDeals(1, alice, 2);
        EXPECT_EQ(alice.DealsFinished(), 2);
        plays.push_back(FramesOfType(1, MessageType::Play));
    }
    // Identical Play frames show that the level-3 bots, with no search time, made exactly the
    // level-2 moves.
    EXPECT_EQ(plays[0], plays[1]);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

}  // namespace
}  // namespace vantry::server

/*
 * Builds the frames that seat a fuzzed client at a full table with a dealt hand, and the seed
 * inputs for a step-driven fuzzer. SeatingFrames yields a login result, four player joins and a
 * deal start in that order. SeedInputs combines these and other lobby frames into lists of Step
 * through At, and Encode serializes each list as a ticks byte, an input byte and the frame's bytes
 * per step. Decode reads arbitrary bytes back into steps at a fixed stride of kStepSize, and
 * TicksAfter turns a step's ticks byte into main-loop ticks.
 */
#include "seated_client.h"

#include <algorithm>
#include <cstring>

#include "wire/messages.h"

namespace vantry::fuzz {
namespace {

using wire::Card;

// The local hand: the five of hearts up to the king of spades.
const std::vector<Card> kHand = {{4, 5, 11}, {8, 6, 12},  {2, 6, 13},
                                 {1, 9, 14}, {4, 12, 15}, {8, 13, 16}};

// Every field except account and nickname is fixed, so all joined players carry the same profile.
wire::PlayerInfo Player(const std::string& account, const std::string& nickname) {
    wire::PlayerInfo p;
    p.account = account;
    p.nickname = nickname;
    p.avatar = "m3";
    p.location = "北京";
    p.score = 1200;
    p.credit = 100;
    p.coins = 5000;
    p.levelName = "第三级";
    p.title = "新手";
    p.voiceSet = "27";
    p.voiceVariant = "20";
    return p;
}

net::GameFrame Join(std::uint8_t seat, const std::string& account, const std::string& nickname) {
    wire::PlayerJoin join;
    join.receiverSeat = kOwnSeat;
    join.player = Player(account, nickname);
    // Every other seat joins ready; the local seat does not.
    join.ready = seat != kOwnSeat;
    join.seat = seat;
    join.wealthMultiplier = 2;
    return wire::BuildPlayerJoin(join);
}

net::GameFrame Play(std::uint8_t seat, std::uint8_t next, std::uint8_t subCode,
                    std::vector<Card> cards, std::uint8_t seconds = 3) {
    wire::PlayBroadcast play;
    play.seat = seat;
    play.next = next;
    play.subCode = subCode;
    // Size is taken before the cards are moved out below, so this order must stay.
    play.size = static_cast<std::uint8_t>(cards.size());
    play.cards = std::move(cards);
    play.seconds = seconds;
    return wire::BuildPlayBroadcast(play);
}

net::GameFrame Settlement(std::uint8_t seat, std::uint8_t place, bool winner) {
    wire::Settlement s;
    s.seat = seat;
    s.baseStake = 100;
    // A loser keeps two cards; a winner keeps none.
    s.remaining = winner ? std::vector<Card>{} : std::vector<Card>{{1, 7, 40}, {2, 3, 41}};
    s.place = place;
    s.winner = winner;
    s.subtotal = 200;
    s.coinResult = winner ? 1 : 0;
    s.finalAmount = 200;
    s.level = 3;
    s.friendSeat = 4;
    // Only seat 2 is marked as having declared and given up.
    s.declared = seat == 2;
    s.givenUp = seat == 2 ? 2 : 0;
    s.feePercent = 5;
    return wire::BuildSettlement(s);
}

// By default a step only dispatches its frame and gives no input.
Step At(net::GameFrame frame, std::uint8_t ticks = kJustDispatch, std::uint8_t input = kNoInput) {
    return {ticks, input, frame};
}

}  // namespace

std::vector<net::GameFrame> SeatingFrames() {
    wire::LoginResult login;
    login.turnSeconds = 10;
    login.adAddress = "http://127.0.0.1/ad";
    wire::DealStart deal;
    deal.seat = kOwnSeat;
    deal.cards = kHand;
    deal.feeLabel = "服务费";
    deal.dealKey = 0x01020304;
    // SeedInputs relies on this order: index 0 is the login result and back() is the deal start.
    return {wire::BuildLoginResult(login), Join(1, "alice", "爱丽丝"), Join(2, "bot1", "左"),
            Join(4, "bot2", "上"),         Join(8, "bot3", "右"),      wire::BuildDealStart(deal)};
}

int TicksAfter(std::uint8_t ticksByte) {
    const int n = ticksByte & 0x1F;
    // The low five bits give n, and the top bit makes each count worth 21 ticks; bits 5 and 6 are
    // ignored. For example, 0x05 gives 2 + 5 = 7 ticks and 0x85 gives 2 + 21 × 5 = 107.
    return 2 + ((ticksByte & 0x80) != 0 ? 21 * n : n);
}

std::vector<std::uint8_t> Encode(const std::vector<Step>& steps) {
    std::vector<std::uint8_t> bytes;
    for (const Step& step : steps) {
        bytes.push_back(step.ticks);
        bytes.push_back(step.input);
        bytes.insert(bytes.end(), step.frame.bytes.begin(), step.frame.bytes.end());
    }
    return bytes;
}

std::vector<Step> Decode(std::span<const std::uint8_t> input) {
    std::vector<Step> steps;
    // Empty input gives no steps, and a short tail still becomes one step.
    for (std::size_t at = 0; at < input.size(); at += kStepSize) {
        const std::span<const std::uint8_t> rest = input.subspan(at);
        Step step;
        step.ticks = rest[0];
        // A missing input byte becomes kNoInput, and frame bytes past the end keep the Step's
        // defaults.
        step.input = rest.size() > 1 ? rest[1] : kNoInput;
        if (rest.size() > 2) {
            // At most one frame's bytes are copied, however much input remains.
            const std::size_t n = std::min(net::kFrameSize, rest.size() - 2);
            std::memcpy(step.frame.bytes.data(), rest.data() + 2, n);
        }
        steps.push_back(step);
    }
    return steps;
}

std::vector<Seed> SeedInputs() {
    std::vector<Seed> seeds;
    auto add = [&](std::string name, std::vector<Step> steps) {
        // Each seed is encoded at once, so a seed's bytes are its steps in the order listed.
        seeds.push_back({std::move(name), Encode(steps)});
    };
    const std::vector<net::GameFrame> seating = SeatingFrames();

    add("login_result", {At(seating[0])});
    // A second join at an occupied seat, followed by ten ticks.
    add("join_again", {At(Join(2, "bot4", "新"), TicksByte(10))});
    add("deal_start", {At(seating.back(), TicksByte(5))});
    {
        wire::DealStart shown;
        shown.seat = 4;
        shown.shownHand = true;
        shown.cards = {{8, 14, 60}, {4, 14, 61}, {2, 10, 62}, {1, 10, 63}, {0, 16, 64}, {8, 3, 65}};
        add("hand_shown", {At(wire::BuildDealStart(shown))});
    }
    // A declaration turn for the local player left to run out: 8 steps of 21 ticks.
    add("declaration_turn_timeout",
        {At(wire::BuildDeclarationTurn({kOwnSeat, wire::options::kDeclareSpread, 1}),
            CountdownSteps(9))});
    add("declaration_turn_clicked",
        {At(wire::BuildDeclarationTurn({kOwnSeat, wire::options::kDeclareReport, 5}), TicksByte(3),
            kDeclare0)});
    {
        wire::Declaration declare{2, wire::code::kDeclare, 0, {}};
        wire::Declaration giveUp{2, wire::code::kGiveUp, 1, {{1, 3, 70}, {2, 4, 71}}};
        add("declaration_give_up", {At(wire::BuildDeclaration(declare), TicksByte(25)),
                                    At(wire::BuildDeclaration(giveUp), TicksByte(25))});
    }
    add("play_lead_timeout", {At(Play(8, kOwnSeat, 1, {}, 2), CountdownSteps(4))});
    add("play_pass_timeout", {At(Play(8, kOwnSeat, 2, {{1, 4, 80}}, 2), CountdownSteps(4))});
    // The first step raises the third card; the second presses play on the same broadcast.
    add("play_clicked", {At(Play(8, kOwnSeat, 2, {{1, 4, 80}}), TicksByte(1), kRaiseCard0 + 2),
                         At(Play(8, kOwnSeat, 2, {{1, 4, 80}}), TicksByte(1), kPlayButton)});
    // One trick around the table that returns to the local player, who then uses the hint and pass
    // buttons.
    add("trick_round", {At(Play(8, 2, 1, {}), TicksByte(4)),
                        At(Play(2, 4, 2, {{1, 7, 81}, {4, 7, 82}}), TicksByte(4)),
                        At(Play(4, 8, 2, {}), TicksByte(4)),
                        At(Play(8, kOwnSeat, 2, {}), TicksByte(2), kHintButton),
                        At(Play(1, 2, 1, {}), TicksByte(2), kPassButton)});
    // All four seats settle in place order, and the last step leaves twenty ticks for the result
    // to show.
    add("settlement", {At(Settlement(1, 1, true)), At(Settlement(2, 2, false)),
                       At(Settlement(4, 3, true)), At(Settlement(8, 4, false), TicksByte(20))});
    add("table_status",
        {At(wire::BuildTableStatus({false, false, 3}), TicksByte(10), kStartButton)});
    add("out_of_coins", {At(wire::BuildOutOfCoins({2, 0, 3}), TicksByte(4))});
    return seeds;
}

}  // namespace vantry::fuzz

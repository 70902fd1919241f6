#pragma once
// One practice table: one to four people and bots in the other seats, from the
// first login to the end of the table. A lone table seats one person with
// three bots at once; a shared table (named by the login key) gathers people
// for a while and gives the seats still empty to bots when the wait ends or
// every person seated is ready. The table keeps the phases and the turns, by
// the rules of a deal it shares with the bots' deal simulator (game_rules.h); the scoring
// (scoring.h), the bots' choices (bots.h) and the queue of timed events
// (scheduler.h) are apart; its own work is split by phase over table.cpp
// (frames, reconnections), table_gathering.cpp, table_declarations.cpp,
// table_play.cpp and table_settlement.cpp. Plain C++: time comes in through Advance, frames
// go out through a callback, so tests run whole deals in-process and instantly.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bots.h"
#include "bots/search_budget.h"
#include "bots/strategy.h"
#include "cards.h"
#include "game_rules.h"
#include "messages.h"
#include "scheduler.h"
#include "scoring.h"

namespace vantry::server {

struct TableConfig {
    std::uint64_t seed = 1;
    int turnSeconds = 15;                // declaration and play turns
    int botDelayMs = 800;                // how long a bot thinks before it acts
    std::uint32_t wealthMultiplier = 0;  // 0: the room has none
    int unattendedLimit = 3;             // sent in the login result
    std::string adAddress;               // sent in the login result when not empty
    std::string badKey;                  // a login with this key is refused (when not empty)
    int readySeconds = 15;       // a deal starts this long after the table status at the latest
    int graceSeconds = 5;        // the server acts for a silent human this long after the turn time
    int reconnectSeconds = 120;  // a dropped person keeps the seat this long
    int gatherSeconds = 60;      // a shared table waits this long for more people
    std::uint32_t baseStake = 100;
    std::uint64_t humanCoins = 100000;
    std::uint64_t botCoinsMin = 3000;
    std::uint64_t botCoinsMax = 30000;
    int feePercent = 0;  // winners' fee; 0 sends no fee label
    int maxDeals = 0;    // the table closes after this many deals (0: never)
    // Props for the demo plugin: joins allow the plugin, each deal ends with
    // props results (type 46) and the next deal starts with the coin changes
    // they bring (types 91 and 92).
    bool props = false;
    int botLevel = kDefaultBotLevel;  // 1..3, see bots/strategy.h
    // The time level-3 bots of all tables may search; none: no limit.
    std::shared_ptr<SearchBudget> searchBudget;
};

// What happens to frames that the table cannot use.
enum class Complaint { Malformed, Unexpected, Rejected };
const char* ComplaintName(Complaint c);

// What a table is at the moment, for the status query.
enum class Occupant { Empty, Bot, Person };
struct SeatSummary {
    Occupant occupant = Occupant::Empty;
    std::string nickname;
    bool away = false;  // a person whose connection dropped, kept for the reconnection
};

class Table {
  public:
    using Send = std::function<void(const GameFrame&)>;
    using Log = std::function<void(Complaint, const std::string&)>;
    enum class Kind { Lone, Shared };

    // A seat whose person has gone from the table: the hall closes the
    // connection now, or (`waitForLeave`) once the person has read the notice
    // and left or hung up. A seat given up while its person was away has no
    // connection left to close.
    struct Departure {
        int seat = 0;
        bool waitForLeave = false;
    };

    Table(const TableConfig& config, std::uint64_t seed, Log log, Kind kind = Kind::Lone);

    // The answer to a login the hall refuses before any table hears of it
    // (empty account, the refused key), or nothing when the login may go on.
    static std::optional<GameFrame> Refusal(const TableConfig& config, const LoginRequest& login);
    // Whether one more person may sit down now.
    bool CanSeat(const std::string& account) const;
    // Seats a person (CanSeat must hold); returns the seat.
    int Login(const LoginRequest& login, Send send);
    // Every later frame of a person's connection.
    void Receive(int seat, const GameFrame& frame);
    // Time passes; due bot actions, time-outs and deal starts run in order.
    void Advance(Millis elapsed);
    std::optional<Millis> TimeToNextEvent() const;

    // The person's connection was lost: the seat is kept for the reconnection
    // wait. While every person is away the table pauses.
    void Detach(int seat);
    // The seat of an away person this reconnection names (account and deal key).
    std::optional<int> Matches(const ReconnectRequest& request) const;
    // `framesLost`: the old connection was still open (half-open, as after a
    // router dropped the client's side), so what was sent meanwhile may never
    // have arrived; the deal so far is sent again instead of the kept frames.
    void Reattach(int seat, Send send, bool framesLost = false);
    // The seat a person with this account holds, connected or away, when a
    // client starting afresh could take it back: not while more of the deal
    // has passed than could be replayed to it.
    std::optional<int> SeatOf(const std::string& account) const;
    // The person's client starts afresh (it ended and its person sat down
    // again): it is sent the table as a newcomer sees it and, during a deal,
    // the deal so far as it was sent to the seat (the hand as dealt, then
    // every declaration and play), so that the client ends up with the hand
    // the seat holds now; a running turn of the seat is offered again with
    // its full time.
    void Resit(int seat, Send send);
    // The seats whose person has gone since the last call.
    std::vector<Departure> TakeDepartures() { return std::exchange(departures_, {}); }

    bool Ended() const { return phase_ == Phase::Ended; }
    int DealsPlayed() const { return dealNumber_; }
    std::uint32_t DealKey() const { return dealKey_; }
    bool InDeal() const { return phase_ == Phase::Declaring || phase_ == Phase::Playing; }
    bool Gathering() const { return phase_ == Phase::Gathering; }
    std::uint64_t Coins(int seat) const {
        return seats_[static_cast<std::size_t>(seat)].info.coins;
    }
    std::array<SeatSummary, 4> Summary() const;
    const std::vector<Card>& Hand(int seat) const { return At(seat).hand; }

  private:
    enum class Phase { Gathering, Seated, Declaring, Playing, Ended };

    // A person's side of a seat: the connection and what waits for it.
    struct Person {
        Send send;
        std::vector<GameFrame> held;  // frames kept while the connection is lost
        // What the seat was sent since the deal started, chat aside, for a
        // client that starts afresh mid-deal; bounded like `held`.
        std::vector<GameFrame> dealSoFar;
        bool dealSoFarOverflow = false;
        bool away = false;
        bool heldOverflow = false;  // more was missed than a reconnection could replay
        Millis awayFor{0};
        bool ready = false;
    };
    struct SeatState {
        Occupant occupant = Occupant::Empty;
        PlayerInfo info;
        Person person;
        std::vector<Card> hand;
        int place = 0;  // finishing place in this deal, 0 while playing
        bool lostLead = false;
        bool IsBot() const { return occupant == Occupant::Bot; }
        bool IsPerson() const { return occupant == Occupant::Person; }
    };

    static std::uint8_t SeatBit(int seat) { return static_cast<std::uint8_t>(1u << seat); }
    SeatState& At(int seat) { return seats_[static_cast<std::size_t>(seat)]; }
    const SeatState& At(int seat) const { return seats_[static_cast<std::size_t>(seat)]; }

    // A frame to one person (nothing for a bot or an empty seat), or to every person.
    void SendTo(int seat, GameFrame frame);
    void Broadcast(const GameFrame& frame);
    void Complain(Complaint c, const std::string& what);
    void Schedule(Millis delay, std::function<void()> run);
    Millis BotDelay() const { return Millis(config_.botDelayMs); }
    // How long a person's turn runs before the server acts for them: the turn
    // time and a grace, so the client's own countdown plays first; for a
    // person who is away, only the turn time, so the others do not wait longer.
    Millis PersonLimit(int seat) const {
        return std::chrono::seconds(config_.turnSeconds +
                                    (At(seat).person.away ? 0 : config_.graceSeconds));
    }
    bool Paused() const;
    int People() const;

    // The coins a seat needs to stay: one stake at the room's wealth multiplier.
    std::uint64_t MinimumCoins() const {
        return std::uint64_t{config_.baseStake} *
               (config_.wealthMultiplier ? config_.wealthMultiplier : 1);
    }
    PlayerInfo NewBot() {
        std::vector<std::string> names;
        for (const SeatState& seat : seats_)
            names.push_back(seat.info.nickname);
        PlayerInfo bot =
            MakeBot(rng_, config_.botCoinsMin, config_.botCoinsMax, ++botCounter_, names);
        bot.title = BotLevelName(config_.botLevel);  // the player sees how strong the bots are
        return bot;
    }
    // The frames of the people by kind, the table status, chat, and the
    // reconnections (table.cpp).
    void OnTableStatus(int seat, const GameFrame& frame);
    void OnChat(int seat, const GameFrame& frame);
    void BotChat();
    // Sends a client that lost track of the deal the deal so far as it was
    // sent to the seat, and the offer still open to it.
    void ReplayDeal(int seat);

    // Gathering (table_gathering.cpp).
    void SendJoinTo(int receiver, int seat);
    void SendJoin(int seat);  // to every person
    void SendBotReadyMarks();
    void AnnounceTableStatus(int receiver);
    void ArmReadyFallback();
    void FillWithBots();
    // The wait for people is over: bots take the empty seats, and the deal
    // starts when everyone is ready or the ready time has passed.
    void EndGathering();
    void StartDealWhenEveryoneIsReady();
    // The person at `seat` goes: a bot takes the seat (and the cards, mid-deal)
    // or, while the table gathers, the seat is empty again. Once no person is
    // left the table ends.
    void GiveUpSeat(int seat, std::optional<Departure> departure);
    void ReleaseLostSeats();

    // Declarations (table_declarations.cpp).
    void OnDeclaration(int seat, const GameFrame& frame);
    void SendPropsResults();
    void PayPropsBonuses();
    void StartDeal();
    // The next offer of the declarations (`open`: this stage starts first),
    // or the play once they are over.
    void NextOffer(std::optional<DealStage> open = std::nullopt);
    // Starts the clock of the turn under way for whoever holds its seat now.
    void ArmTurn();
    void ArmOffer();
    void Declared(int seat, std::uint16_t code, const std::vector<Card>& givenUp, int kind);
    void RevealHand(int seat);

    // Play (table_play.cpp).
    void OnLocalPlay(int seat, const GameFrame& frame);
    void BeginPlay();
    void StartTurn(int seat);
    // What the bot in `seat` answers to the turn under way (options 0: a play).
    BotMove BotDecision(int seat, std::uint16_t options);
    void Act(int seat, const std::vector<Card>& cards);
    void ActForSilentPlayer(int seat);
    HandViews Hands() const;

    // Settlement (table_settlement.cpp).
    void Settle();
    DealOutcome Outcome() const;
    void SendOffBrokePeople();
    void ReplaceBrokeBots();

    TableConfig config_;
    Kind kind_;
    Random rng_;
    Log log_;
    std::vector<Departure> departures_;

    Phase phase_ = Phase::Gathering;
    std::vector<SeatState> seats_ = std::vector<SeatState>(4);
    std::uint16_t linkToken_ = 0;
    int botCounter_ = 0;
    Millis now_{0};
    DueQueue<std::function<void()>> timed_;
    std::uint64_t turnSerial_ = 0;  // changes whenever a turn ends; stale events check it

    int dealNumber_ = 0;
    std::array<std::uint32_t, 4> propsBonus_{};  // by seat, paid at the next deal start
    std::uint32_t dealKey_ = 0;
    std::uint32_t previousDealKey_ = 0;
    DealTerms terms_;  // what the declarations have settled so far
    DealGame game_;    // the deal as the bots are shown it, kept in step with the turns
    DeclarationRound round_;
    TrickState trick_;
};

}  // namespace vantry::server

// The practice table, gathering: seating people and bots, the table status
// and ready marks before a deal, and giving seats up.

#include "table.h"

#include "text/gbk.h"

namespace vantry::server {

void Table::SendJoinTo(int receiver, int seat) {
    PlayerJoin join;
    join.receiverSeat = SeatBit(receiver);
    join.player = At(seat).info;
    join.player.levelName = LevelName(LevelFor(join.player.coins));
    // A bot is always shown as ready; a person is shown as ready only after marking it.
    join.ready = At(seat).IsBot() || At(seat).person.ready;
    join.seat = SeatBit(seat);
    join.wealthMultiplier = config_.wealthMultiplier;
    join.noPlugin = !config_.props;
    SendTo(receiver, BuildPlayerJoin(join));
}

void Table::SendJoin(int seat) {
    for (int r = 0; r < 4; ++r)
        SendJoinTo(r, seat);
}

// The marks are staggered, so seat 0 is marked after one bot delay and seat 3 after four. The
// account is copied so each callback names the bot that held the seat when it was armed. Once a
// deal has started the phase is no longer Seated, and late marks are dropped.
void Table::SendBotReadyMarks() {
    for (int s = 0; s < 4; ++s) {
        if (!At(s).IsBot())
            continue;
        const std::string account = At(s).info.account;
        Schedule(BotDelay() * (1 + s), [this, account] {
            if (phase_ == Phase::Seated)
                Broadcast(BuildPlayerReady({true, account}));
        });
    }
}

void Table::AnnounceTableStatus(int receiver) {
    TableStatus status;
    status.wealthMultiplier = config_.wealthMultiplier;
    const GameFrame frame = BuildTableStatus(status);
    // A negative receiver means everyone; Settle passes -1.
    if (receiver < 0)
        Broadcast(frame);
    else
        SendTo(receiver, frame);
}

void Table::ArmReadyFallback() {
    // StartDeal raises dealNumber_, so a fallback armed before a deal began finds a different
    // number and does nothing.
    const int deal = dealNumber_;
    Schedule(std::chrono::seconds(config_.readySeconds), [this, deal] {
        if (phase_ == Phase::Seated && dealNumber_ == deal)
            StartDeal();
    });
}

std::optional<GameFrame> Table::Refusal(const TableConfig& config, const LoginRequest& login) {
    // A login is accepted when it names an account and no bad key is configured, or when its key
    // differs from the configured one. Any other login gets a verification-failed result.
    if (!login.account.empty() && (config.badKey.empty() || login.key != config.badKey))
        return std::nullopt;
    LoginResult result;
    result.unattendedLimit = static_cast<std::uint8_t>(config.unattendedLimit);
    result.turnSeconds = static_cast<std::uint8_t>(config.turnSeconds);
    result.outcome = LoginOutcome::VerificationFailed;
    return BuildLoginResult(result);
}

bool Table::CanSeat(const std::string& account) const {
    // A table with no people takes a person only while it is still gathering. A lone table never
    // takes a second person, and neither kind takes anyone once a deal is under way.
    if (People() == 0)
        return phase_ == Phase::Gathering;  // a new table
    if (kind_ == Kind::Lone || (phase_ != Phase::Gathering && phase_ != Phase::Seated))
        return false;
    // One account sits once: a reconnection must know whose seat it takes back.
    const bool free =
        std::any_of(seats_.begin(), seats_.end(), [](const SeatState& s) { return !s.IsPerson(); });
    return free && std::none_of(seats_.begin(), seats_.end(), [&](const SeatState& s) {
               return s.IsPerson() && s.info.account == account;
           });
}

int Table::Login(const LoginRequest& login, Send send) {
    std::vector<int> free;
    for (int s = 0; s < 4; ++s)
        if (!At(s).IsPerson())
            free.push_back(s);
    // Relies on CanSeat having found a seat that no person holds. The newcomer takes one of the
    // empty or bot seats at random.
    const int seat = free[rng_.Below(static_cast<std::uint32_t>(free.size()))];
    const bool first = People() == 0;

    // A bot in the seat leaves it before the newcomer's join.
    if (At(seat).IsBot())
        Broadcast(BuildPlayerLeave({At(seat).info.account, false}));
    SeatState& me = At(seat);
    me.occupant = Occupant::Person;
    // Both person and info are reset, so nothing from the seat's last occupant carries over.
    me.person = {};
    me.person.send = std::move(send);
    me.info = {};
    // The account travels as the client's GBK bytes; the nickname is text.
    me.info.nickname = text::FromGbk(login.account);
    me.info.account = login.account;
    me.info.avatar = "m1";
    me.info.sex = 1;
    me.info.location = "本地";
    me.info.title = "练习生";
    me.info.credit = 100;
    me.info.coins = config_.humanCoins;
    me.info.logins = 1;
    me.info.voiceSet = "27";
    me.info.voiceVariant = "10";

    LoginResult result;
    result.unattendedLimit = static_cast<std::uint8_t>(config_.unattendedLimit);
    result.turnSeconds = static_cast<std::uint8_t>(config_.turnSeconds);
    result.adAddress = config_.adAddress;
    // The login result goes out before any join frame.
    SendTo(seat, BuildLoginResult(result));
    // A lone table is filled first, so the join loop below tells the newcomer about its bots.
    if (kind_ == Kind::Lone)
        FillWithBots();
    // The newcomer hears of its own seat first, then of the others clockwise;
    // the others hear of the newcomer.
    for (int k = 0; k < 4; ++k)
        if (At((seat + k) % 4).occupant != Occupant::Empty)
            SendJoinTo(seat, (seat + k) % 4);
    for (int r = 0; r < 4; ++r)
        if (r != seat)
            SendJoinTo(r, seat);
    // Only the newcomer hears the status; everyone else already has it.
    AnnounceTableStatus(seat);

    if (kind_ == Kind::Lone) {
        phase_ = Phase::Seated;
        SendBotReadyMarks();
        ArmReadyFallback();
    } else if (People() == 4) {
        EndGathering();  // nobody else can come: the deal starts as at any full table
    } else if (first) {
        // Only the first person starts the gathering timer. EndGathering ignores the timer if a
        // full table or an all-ready start has already moved the phase on.
        Schedule(std::chrono::seconds(config_.gatherSeconds), [this] { EndGathering(); });
    }
    return seat;
}

void Table::EndGathering() {
    if (phase_ != Phase::Gathering)
        return;
    FillWithBots();
    phase_ = Phase::Seated;
    SendBotReadyMarks();
    ArmReadyFallback();
}

void Table::FillWithBots() {
    for (int s = 0; s < 4; ++s) {
        if (At(s).occupant != Occupant::Empty)
            continue;
        At(s).occupant = Occupant::Bot;
        At(s).info = NewBot();
        // A lone table's joins go out with the login; a gathered table's now.
        if (People() > 0 && phase_ == Phase::Gathering && kind_ == Kind::Shared)
            SendJoin(s);
    }
}

void Table::StartDealWhenEveryoneIsReady() {
    if (phase_ != Phase::Gathering && phase_ != Phase::Seated)
        return;
    const bool allReady = std::all_of(seats_.begin(), seats_.end(), [](const SeatState& s) {
        // Empty and bot seats count as ready, so the deal waits only on the people.
        return !s.IsPerson() || s.person.ready;
    });
    if (!allReady || People() == 0)
        return;
    if (phase_ == Phase::Gathering)
        FillWithBots();
    StartDeal();
}

void Table::GiveUpSeat(int seat, std::optional<Departure> departure) {
    SeatState& gone = At(seat);
    // The account is copied before the reset, so the leave frame can still name the person who
    // left.
    const std::string account = gone.info.account;
    if (departure)
        departures_.push_back(*departure);
    gone.person = {};
    if (phase_ == Phase::Gathering) {
        gone.occupant = Occupant::Empty;
        gone.info = {};
    } else {
        gone.occupant = Occupant::Bot;
    }
    if (People() == 0) {
        // The last person leaving ends the table without any leave broadcast.
        phase_ = Phase::Ended;
        return;
    }
    Broadcast(BuildPlayerLeave({account, false}));
    if (phase_ == Phase::Gathering) {
        StartDealWhenEveryoneIsReady();
        return;
    }
    // A bot takes the seat with its cards and plays on from where the person was.
    const std::uint64_t coins = gone.info.coins;
    gone.info = NewBot();
    // The bot keeps the person's coins, raised to the minimum: 30 coins against a minimum of 100
    // gives 100.
    gone.info.coins = std::max(coins, MinimumCoins());
    SendJoin(seat);
    // ArmTurn raises the serial, voiding the departed person's timer, so the bot moves after one
    // bot delay.
    if (round_.current.seat == seat || trick_.turn == seat)
        ArmTurn();
    StartDealWhenEveryoneIsReady();
}

void Table::ReleaseLostSeats() {
    // The loop stops once the table has ended, since GiveUpSeat ends it when the last person goes.
    for (int s = 0; s < 4 && phase_ != Phase::Ended; ++s) {
        const Person& p = At(s).person;
        if (At(s).IsPerson() && p.away &&
            (p.heldOverflow || p.awayFor >= std::chrono::seconds(config_.reconnectSeconds)))
            GiveUpSeat(s, std::nullopt);
    }
}

}  // namespace vantry::server

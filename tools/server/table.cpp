#include "table.h"

#include "demo_plugin/demo_results.h"

#include <algorithm>
#include <array>

#include "text/gbk.h"
#include "wire/phrases.h"

namespace vantry::server {

namespace {

// A reconnecting client takes the frames it missed in one burst: kept well
// below its 128-frame receive ring. A person who misses more could not follow
// the deal any more and gives the seat up to a bot.
constexpr std::size_t kHeldLimit = 64;

bool IsSingleCode(std::uint16_t code) {
    return code != 0 && (code & (code - 1)) == 0;
}

}  // namespace

const char* ComplaintName(Complaint c) {
    switch (c) {
        case Complaint::Malformed:
            return "malformed";
        case Complaint::Unexpected:
            return "unexpected";
        case Complaint::Rejected:
            return "rejected";
    }
    return "?";
}

Table::Table(const TableConfig& config, std::uint64_t seed, Log log, Kind kind)
    : config_(config), kind_(kind), rng_(seed), log_(std::move(log)) {
    linkToken_ = static_cast<std::uint16_t>(1 + rng_.Below(0xFFFE));
}

void Table::SendTo(int seat, GameFrame frame) {
    Person& person = At(seat).person;
    if (!At(seat).IsPerson())
        return;
    SetLinkToken(frame, linkToken_);
    if (InDeal() && !frame.Is(MessageType::Chat)) {
        if (person.dealSoFar.size() < kHeldLimit)
            person.dealSoFar.push_back(frame);
        else
            person.dealSoFarOverflow = true;
    }
    if (!person.away) {
        person.send(frame);
        return;
    }
    if (person.held.size() < kHeldLimit)
        person.held.push_back(frame);
    else
        person.heldOverflow = true;
}

void Table::Broadcast(const GameFrame& frame) {
    for (int s = 0; s < 4; ++s)
        SendTo(s, frame);
}

void Table::Complain(Complaint c, const std::string& what) {
    if (log_)
        log_(c, what);
}

void Table::Schedule(Millis delay, std::function<void()> run) {
    timed_.Push(now_ + delay, std::move(run));
}

int Table::People() const {
    return static_cast<int>(std::count_if(seats_.begin(), seats_.end(),
                                          [](const SeatState& s) { return s.IsPerson(); }));
}

bool Table::Paused() const {
    return std::none_of(seats_.begin(), seats_.end(),
                        [](const SeatState& s) { return s.IsPerson() && !s.person.away; });
}

void Table::Advance(Millis elapsed) {
    if (phase_ == Phase::Ended)
        return;
    for (SeatState& seat : seats_)
        if (seat.IsPerson() && seat.person.away)
            seat.person.awayFor += elapsed;
    if (!Paused()) {
        const Millis target = now_ + elapsed;
        while (phase_ != Phase::Ended) {
            auto event = timed_.TakeDue(target);
            if (!event)
                break;
            now_ = std::max(now_, event->due);
            event->value();
        }
        now_ = target;
    }
    ReleaseLostSeats();
}

std::optional<Millis> Table::TimeToNextEvent() const {
    if (phase_ == Phase::Ended)
        return std::nullopt;
    std::optional<Millis> next;
    if (!Paused())
        if (const auto due = timed_.NextDue())
            next = std::max(Millis(0), *due - now_);
    for (const SeatState& seat : seats_) {
        if (!seat.IsPerson() || !seat.person.away)
            continue;
        const Millis left = std::max(
            Millis(0), std::chrono::seconds(config_.reconnectSeconds) - seat.person.awayFor);
        next = next ? std::min(*next, left) : left;
    }
    return next;
}

std::array<SeatSummary, 4> Table::Summary() const {
    std::array<SeatSummary, 4> out;
    for (int s = 0; s < 4; ++s)
        out[static_cast<std::size_t>(s)] = {At(s).occupant, At(s).info.nickname,
                                            At(s).IsPerson() && At(s).person.away};
    return out;
}

// ---- seats ---------------------------------------------------------------

void Table::SendJoinTo(int receiver, int seat) {
    PlayerJoin join;
    join.receiverSeat = SeatBit(receiver);
    join.player = At(seat).info;
    join.player.levelName = LevelName(LevelFor(join.player.coins));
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
    if (receiver < 0)
        Broadcast(frame);
    else
        SendTo(receiver, frame);
}

void Table::ArmReadyFallback() {
    const int deal = dealNumber_;
    Schedule(std::chrono::seconds(config_.readySeconds), [this, deal] {
        if (phase_ == Phase::Seated && dealNumber_ == deal)
            StartDeal();
    });
}

std::optional<GameFrame> Table::Refusal(const TableConfig& config, const LoginRequest& login) {
    if (!login.account.empty() && (config.badKey.empty() || login.key != config.badKey))
        return std::nullopt;
    LoginResult result;
    result.unattendedLimit = static_cast<std::uint8_t>(config.unattendedLimit);
    result.turnSeconds = static_cast<std::uint8_t>(config.turnSeconds);
    result.outcome = LoginOutcome::VerificationFailed;
    return BuildLoginResult(result);
}

bool Table::CanSeat(const std::string& account) const {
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
    const int seat = free[rng_.Below(static_cast<std::uint32_t>(free.size()))];
    const bool first = People() == 0;

    // A bot in the seat leaves it before the newcomer's join.
    if (At(seat).IsBot())
        Broadcast(BuildPlayerLeave({At(seat).info.account, false}));
    SeatState& me = At(seat);
    me.occupant = Occupant::Person;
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
    SendTo(seat, BuildLoginResult(result));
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
    AnnounceTableStatus(seat);

    if (kind_ == Kind::Lone) {
        phase_ = Phase::Seated;
        SendBotReadyMarks();
        ArmReadyFallback();
    } else if (People() == 4) {
        EndGathering();  // nobody else can come: the deal starts as at any full table
    } else if (first) {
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
    gone.info.coins = std::max(coins, MinimumCoins());
    SendJoin(seat);
    if ((round_.current && round_.current->seat == seat) || trick_.turn == seat)
        ArmTurn();
    StartDealWhenEveryoneIsReady();
}

void Table::ReleaseLostSeats() {
    for (int s = 0; s < 4 && phase_ != Phase::Ended; ++s) {
        const Person& p = At(s).person;
        if (At(s).IsPerson() && p.away &&
            (p.heldOverflow || p.awayFor >= std::chrono::seconds(config_.reconnectSeconds)))
            GiveUpSeat(s, std::nullopt);
    }
}

// ---- frames from the people ----------------------------------------------

void Table::Receive(int seat, const GameFrame& frame) {
    if (phase_ == Phase::Ended || !At(seat).IsPerson())
        return;
    switch (static_cast<MessageType>(frame.Type())) {
        case MessageType::Declaration:
            OnDeclaration(seat, frame);
            break;
        case MessageType::LocalPlay:
            OnLocalPlay(seat, frame);
            break;
        case MessageType::TableStatus:
            OnTableStatus(seat, frame);
            break;
        case MessageType::Chat:
            OnChat(seat, frame);
            break;
        case MessageType::KeepAlive:
            break;
        case MessageType::PluginData44:
        case MessageType::PluginData45:
            // The props plugin's own traffic for the platform's props service;
            // the practice table pays props by itself (--props) and has
            // nothing to answer.
            break;
        case MessageType::Login:
        case MessageType::Reconnect:
            Complain(Complaint::Unexpected, "a second login on a seated connection");
            break;
        default:
            Complain(Complaint::Malformed,
                     "a frame of type " + std::to_string(frame.Type()) + " the table does not use");
            break;
    }
}

void Table::OnDeclaration(int seat, const GameFrame& frame) {
    // A give-up that names more than six cards reads as one that names none,
    // which the rules refuse below.
    const Declaration d = ReadDeclaration(frame).value_or(Declaration{0, code::kGiveUp, 0, {}});
    if (!IsSingleCode(d.code)) {
        Complain(Complaint::Malformed, "declaration code " + std::to_string(d.code));
        return;
    }
    if (phase_ != Phase::Declaring || !round_.current || round_.current->seat != seat) {
        Complain(Complaint::Unexpected, "declaration " + std::to_string(d.code) + " out of turn");
        return;
    }
    if (!(round_.current->options & d.code)) {
        Complain(Complaint::Rejected, "declaration " + std::to_string(d.code) +
                                          " was not offered (options " +
                                          std::to_string(round_.current->options) + ")");
        return;
    }
    if (d.code != code::kGiveUp) {
        Declared(seat, d.code, {}, 0);
        return;
    }
    // A give-up names its cards by id; only the ids are believed.
    std::vector<std::uint8_t> ids;
    for (const Card& c : d.cards)
        ids.push_back(c.id);
    std::vector<Card> cards;
    const int kind = (!ids.empty() && TakeByIds(At(seat).hand, ids, cards))
                         ? ClassifyGiveUp(At(seat).hand, cards)
                         : 0;
    if (kind == 0) {
        Complain(Complaint::Rejected, "a give-up the rules do not allow; taken as no give-up");
        Declared(seat, code::kSayNothing, {}, 0);
        return;
    }
    Declared(seat, code::kGiveUp, cards, kind);
}

void Table::OnLocalPlay(int seat, const GameFrame& frame) {
    const LocalPlay p = ReadLocalPlay(frame).value_or(LocalPlay{});
    if (p.subCode != local_play::kPass && p.subCode != local_play::kPlay) {
        Complain(Complaint::Malformed, "play sub-code " + std::to_string(p.subCode));
        return;
    }
    if (phase_ != Phase::Playing || trick_.turn != seat) {
        Complain(Complaint::Unexpected, "a play or pass out of turn");
        return;
    }
    SeatState& me = At(seat);
    std::vector<Card> cards;
    bool legal = false;
    if (p.subCode == local_play::kPass) {
        legal = trick_.onTable.size != 0;
    } else {
        legal = !p.ids.empty() && p.ids.size() <= 6 && TakeByIds(me.hand, p.ids, cards) &&
                IsLegalPlay(cards, trick_.onTable);
    }
    if (!legal) {
        // The client has already shown the play; the server has the last word:
        // the turn is taken as a pass, or, when the player must lead, the
        // lowest card is led for them, and the player loses the right to lead.
        Complain(Complaint::Rejected,
                 "an illegal " + std::string(p.subCode == local_play::kPass ? "pass" : "play") +
                     "; the server acts for the player");
        me.lostLead = true;
        ActForSilentPlayer(seat);
        return;
    }
    Act(seat, cards);
}

void Table::OnTableStatus(int seat, const GameFrame& frame) {
    const std::optional<TableRequest> request = ReadTableRequest(frame);
    if (!request) {
        Complain(Complaint::Malformed, "a table status that is neither ready nor leave");
        return;
    }
    if (!request->ready) {
        GiveUpSeat(seat, Departure{seat, false});
        return;
    }
    if (phase_ != Phase::Seated && phase_ != Phase::Gathering) {
        Complain(Complaint::Unexpected, "ready during a deal");
        return;
    }
    Person& me = At(seat).person;
    if (me.ready)
        return;
    me.ready = true;
    for (int r = 0; r < 4; ++r)
        if (r != seat)
            SendTo(r, BuildPlayerReady({true, At(seat).info.account}));
    StartDealWhenEveryoneIsReady();
}

void Table::OnChat(int seat, const GameFrame& frame) {
    std::optional<Chat> chat = ReadChat(frame);
    if (!chat) {
        Complain(Complaint::Unexpected, "props data, but the practice table has no props");
        return;
    }
    // Relayed to everyone at the table as it came (text, addressee and
    // quick-phrase voice), from the sender's own seat whatever the frame claims.
    chat->seat = SeatBit(seat);
    Broadcast(BuildChat(*chat));
    if (rng_.Below(3) == 0)
        Schedule(BotDelay(), [this] { BotChat(); });
}

void Table::BotChat() {
    std::vector<int> bots;
    for (int s = 0; s < 4; ++s)
        if (At(s).IsBot())
            bots.push_back(s);
    if (phase_ == Phase::Ended || bots.empty())
        return;
    const int bot = bots[rng_.Below(static_cast<std::uint32_t>(bots.size()))];
    const auto v = static_cast<std::uint8_t>(1 + rng_.Below(wire::kVoicedPhrases.size()));
    Chat chat;
    chat.seat = SeatBit(bot);
    chat.voiceLetter = 'a';
    if (v < 4) {
        chat.voice = true;
        chat.voiceNumber = v == 3 ? 100 : static_cast<std::uint8_t>(v * (1 + rng_.Below(3)));
    }
    chat.text = At(bot).info.nickname + "说道： " + wire::kVoicedPhrases[v - 1u];
    Broadcast(BuildChat(chat));
}

// ---- declarations ---------------------------------------------------------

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

void Table::PayPropsBonuses() {
    for (int s = 0; s < 4; ++s) {
        const std::uint32_t bonus = propsBonus_[static_cast<std::size_t>(s)];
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
    ++dealNumber_;
    ++turnSerial_;
    previousDealKey_ = dealKey_;
    dealKey_ = static_cast<std::uint32_t>(1 + rng_.Below(0xFFFFFFFEu));
    terms_ = {};
    terms_.leader = dealNumber_ % 4;
    round_ = {};
    std::vector<Card> pack = PracticePack();
    rng_.Shuffle(pack);
    for (int s = 0; s < 4; ++s) {
        SeatState& seat = At(s);
        seat.person.dealSoFar.clear();
        seat.person.dealSoFarOverflow = false;
        seat.hand.assign(pack.begin() + 6 * s, pack.begin() + 6 * s + 6);
        SortHand(seat.hand);
        seat.place = 0;
        seat.tookSubsidy = false;
        seat.lostLead = false;
        seat.holds = 0;
        seat.person.ready = false;
    }
    std::array<std::vector<Card>, 4> hands;
    for (int s = 0; s < 4; ++s)
        hands[static_cast<std::size_t>(s)] = At(s).hand;
    game_ = DealGame(hands, terms_.leader, ContractOptions(dealNumber_));

    // Each person sees their own hand, never another's.
    for (int s = 0; s < 4; ++s) {
        DealStart deal;
        deal.seat = SeatBit(s);
        deal.cards = At(s).hand;
        if (config_.feePercent > 0)
            deal.feeLabel = "台费";
        deal.dealKey = dealKey_;
        SendTo(s, BuildDealStart(deal));
    }
    StartStage(Stage::Contract);
}

void Table::StartStage(Stage stage) {
    round_.stage = stage;
    round_.offers.clear();
    round_.current.reset();
    auto offerFrom = [&](int first, std::uint16_t options, auto include) {
        for (int k = 0; k < 4; ++k) {
            const int s = (first + k) % 4;
            if (include(s))
                round_.offers.push_back({s, options});
        }
    };
    switch (stage) {
        case Stage::Contract:
            offerFrom(terms_.leader,
                      dealNumber_ % 2 ? options::kDeclareReport : options::kDeclareSpread,
                      [](int) { return true; });
            break;
        case Stage::GiveUp:
            // No offer goes out: after 宣, 摊 or 摊报 the client offers 舍 and 过 by itself.
            round_.offers.push_back({terms_.declarer, code::kGiveUp | code::kSayNothing});
            break;
        case Stage::Challenge:
            offerFrom(terms_.declarer + 1, options::kHold,
                      [&](int s) { return s != terms_.declarer; });
            break;
        case Stage::CounterHold:
            round_.offers.push_back({terms_.declarer, options::kCounterHold});
            break;
        case Stage::Follow:
            offerFrom(terms_.declarer + 1, options::kFollow,
                      [&](int s) { return s != terms_.declarer && s != round_.challenger; });
            break;
        case Stage::Subsidy:
            offerFrom(terms_.leader, options::kTakeSubsidy, [&](int s) {
                return std::all_of(At(s).hand.begin(), At(s).hand.end(),
                                   [](const Card& c) { return c.rank <= 13; });
            });
            break;
        case Stage::FindFriend:
            round_.offers.push_back({terms_.leader, options::kFindFriend});
            break;
        case Stage::FollowShow:
            round_.offers.push_back({terms_.friendSeat, options::kFollowShow});
            break;
    }
    NextOffer();
}

void Table::NextOffer() {
    if (round_.offers.empty()) {
        FinishStage();
        return;
    }
    round_.current = round_.offers.front();
    round_.offers.pop_front();
    const int seat = round_.current->seat;
    // The offer goes to whoever's turn it is; the others see only the answer.
    if (round_.stage != Stage::GiveUp)
        SendTo(seat, BuildDeclarationTurn({SeatBit(seat), round_.current->options,
                                           static_cast<std::uint8_t>(config_.turnSeconds)}));
    ArmOffer();
}

void Table::ArmTurn() {
    if (phase_ == Phase::Declaring && round_.current)
        ArmOffer();
    else if (phase_ == Phase::Playing && trick_.turn >= 0)
        StartTurn(trick_.turn);
}

void Table::ArmOffer() {
    const std::uint64_t serial = ++turnSerial_;
    const int seat = round_.current->seat;
    const std::uint16_t options = round_.current->options;
    if (At(seat).IsBot()) {
        Schedule(BotDelay(), [this, serial, seat, options] {
            if (turnSerial_ != serial)
                return;
            const BotMove choice = BotDecision(seat, options);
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

void Table::FinishStage() {
    round_.current.reset();
    switch (round_.stage) {
        case Stage::Contract:
            StartStage(Stage::Subsidy);
            return;
        case Stage::GiveUp:
            StartStage(Stage::Challenge);
            return;
        case Stage::Challenge:
            if (round_.challenger >= 0)
                StartStage(Stage::CounterHold);
            else
                BeginPlay();
            return;
        case Stage::CounterHold:
            StartStage(Stage::Follow);
            return;
        case Stage::Subsidy:
            StartStage(Stage::FindFriend);
            return;
        case Stage::FindFriend:
            if (terms_.findFriend)
                StartStage(Stage::FollowShow);
            else
                BeginPlay();
            return;
        case Stage::Follow:
        case Stage::FollowShow:
            BeginPlay();
            return;
    }
}

void Table::Declared(int seat, std::uint16_t declared, const std::vector<Card>& givenUp, int kind) {
    ++turnSerial_;
    game_.Declare(seat, declared, givenUp);
    round_.current.reset();
    Declaration broadcast;
    broadcast.seat = SeatBit(seat);
    broadcast.code = declared;
    broadcast.giveUpKind = static_cast<std::uint8_t>(kind);
    broadcast.cards = givenUp;
    Broadcast(BuildDeclaration(broadcast));

    switch (declared) {
        case code::kDeclare:
        case code::kSpread:
        case code::kSpreadReport:
            terms_.declarer = seat;
            terms_.contract = declared;
            if (declared != code::kDeclare)
                RevealHand(seat);
            StartStage(Stage::GiveUp);
            return;
        case code::kReport:
            terms_.declarer = seat;
            terms_.contract = declared;
            StartStage(Stage::Challenge);
            return;
        case code::kGiveUp:
            terms_.givenUp = static_cast<int>(givenUp.size());
            RemoveCards(At(seat).hand, givenUp);
            break;
        case code::kHold:
            round_.challenger = seat;
            At(seat).holds = 1;
            round_.offers.clear();  // one challenger is enough
            break;
        case code::kCounterHold:
            terms_.counterHold = true;
            break;
        case code::kFollow:
            At(seat).holds = 1;
            break;
        case code::kTakeSubsidy:
            At(seat).tookSubsidy = true;
            break;
        case code::kFindFriend: {
            terms_.findFriend = true;
            // The friend is whoever of the other three holds the highest card.
            int best = -1;
            for (int k = 1; k < 4; ++k) {
                const int s = (seat + k) % 4;
                if (best < 0 || At(s).hand.front().rank * 256 + At(s).hand.front().suit >
                                    At(best).hand.front().rank * 256 + At(best).hand.front().suit)
                    best = s;
            }
            terms_.friendSeat = best;
            break;
        }
        case code::kFollowShow:
            terms_.followShow = true;
            RevealHand(seat);
            break;
        default:
            break;
    }
    NextOffer();
}

void Table::RevealHand(int seat) {
    DealStart shown;
    shown.seat = SeatBit(seat);
    shown.shownHand = true;
    shown.cards = At(seat).hand;
    shown.dealKey = dealKey_;
    Broadcast(BuildDealStart(shown));
}

// ---- play -----------------------------------------------------------------

void Table::BeginPlay() {
    phase_ = Phase::Playing;
    trick_ = {};
    // A player who gave up every card is out before the first trick.
    for (int s = 0; s < 4; ++s)
        if (At(s).hand.empty())
            At(s).place = ++trick_.finished;
    int first = At(terms_.leader).hand.empty() ? NextActive(terms_.leader) : terms_.leader;
    PlayBroadcast opening;
    opening.seat = SeatBit(first);
    opening.next = SeatBit(first);
    opening.subCode = play_sub::kNewTrick;
    opening.seconds = static_cast<std::uint8_t>(config_.turnSeconds);
    Broadcast(BuildPlayBroadcast(opening));
    StartTurn(first);
}

int Table::NextActive(int seat) const {
    for (int k = 1; k <= 4; ++k) {
        const int s = (seat + k) % 4;
        if (!seats_[static_cast<std::size_t>(s)].hand.empty())
            return s;
    }
    return seat;
}

void Table::StartTurn(int seat) {
    trick_.turn = seat;
    const std::uint64_t serial = ++turnSerial_;
    if (At(seat).IsBot()) {
        Schedule(BotDelay(), [this, serial, seat] {
            if (turnSerial_ == serial)
                Act(seat, BotDecision(seat, 0).cards);
        });
    } else {
        Schedule(PersonLimit(seat), [this, serial, seat] {
            if (turnSerial_ == serial)
                ActForSilentPlayer(seat);
        });
    }
}

BotMove Table::BotDecision(int seat, std::uint16_t options) {
    const std::span<const Card> hand = At(seat).hand;
    const DealTurn turn = game_.Turn();
    // The bot sees the deal as its seat does; should the kept deal ever
    // disagree with the table, it falls back on the first bots' choice, which
    // needs only the hand and the play on the table.
    if (turn.seat == seat && turn.options == options &&
        std::equal(hand.begin(), hand.end(), game_.Hand(seat).begin(), game_.Hand(seat).end())) {
        const DealGame view = game_.MaskedFor(seat);
        Random mix(config_.seed ^ (std::uint64_t{dealKey_} << 16) ^ game_.History().size());
        const Situation situation{view, seat, options, mix.Next()};
        // A searching bot falls back on the rules while the server is short of time.
        SearchBudget* budget = config_.searchBudget.get();
        const bool search = config_.botLevel >= 3 && (!budget || budget->Allow());
        const auto start = SearchBudget::Clock::now();
        BotMove move =
            StrategyFor(search ? config_.botLevel : std::min(config_.botLevel, 2))(situation);
        if (search && budget)
            budget->Spend(SearchBudget::Clock::now() - start);
        if (IsLegalMove(move, hand, options, trick_.onTable))
            return move;
        Complain(Complaint::Rejected, "a bot chose a move the rules do not allow");
    } else {
        Complain(Complaint::Unexpected, "the bots' view of the deal is out of step with the table");
    }
    if (options != 0) {
        const BotDeclaration d = ChooseBotDeclaration(hand, options);
        return {d.code, d.cards};
    }
    return {0, ChooseBotPlay(hand, trick_.onTable)};
}

void Table::ActForSilentPlayer(int seat) {
    if (trick_.onTable.size != 0) {
        Act(seat, {});
        return;
    }
    Act(seat, {At(seat).hand.back()});  // the lowest card
}

void Table::Act(int seat, const std::vector<Card>& cards) {
    ++turnSerial_;
    game_.Play(seat, cards);
    SeatState& player = At(seat);
    if (!cards.empty()) {
        RemoveCards(player.hand, cards);
        trick_.onTable = {ClassifyPlay(cards), cards.front().rank};
        trick_.lastPlayer = seat;
        trick_.passes = 0;
        if (player.hand.empty())
            player.place = ++trick_.finished;
    } else {
        ++trick_.passes;
    }

    PlayBroadcast b;
    b.seat = SeatBit(seat);
    b.cards = cards;
    b.size = static_cast<std::uint8_t>(cards.empty() ? 0 : ClassifyPlay(cards));
    b.seconds = static_cast<std::uint8_t>(config_.turnSeconds);

    if (trick_.finished >= 3) {
        for (int s = 0; s < 4; ++s)
            if (At(s).place == 0)
                At(s).place = 4;
        b.next = 0;
        b.subCode = play_sub::kNoButtons;
        Broadcast(BuildPlayBroadcast(b));
        Settle();
        return;
    }

    int othersActive = 0;
    for (int s = 0; s < 4; ++s)
        if (s != trick_.lastPlayer && !At(s).hand.empty())
            ++othersActive;
    int next = 0;
    if (trick_.lastPlayer >= 0 && trick_.passes >= othersActive) {
        next =
            At(trick_.lastPlayer).hand.empty() ? NextActive(trick_.lastPlayer) : trick_.lastPlayer;
        trick_.onTable = {};
        trick_.lastPlayer = -1;
        trick_.passes = 0;
        b.subCode = play_sub::kNewTrick;
    } else {
        next = NextActive(seat);
        b.subCode = play_sub::kOrdinary;
    }
    b.next = SeatBit(next);
    Broadcast(BuildPlayBroadcast(b));
    StartTurn(next);
}

// ---- settlement -----------------------------------------------------------

DealOutcome Table::Outcome() const {
    DealOutcome outcome;
    outcome.terms = terms_;
    for (std::size_t s = 0; s < 4; ++s) {
        const SeatState& seat = seats_[s];
        outcome.seats[s] = {seat.place,    seat.holds, seat.tookSubsidy,
                            seat.lostLead, seat.hand,  seat.info.coins};
    }
    return outcome;
}

void Table::Settle() {
    phase_ = Phase::Seated;
    trick_.turn = -1;
    const DealScore score =
        Score(Outcome(), {config_.baseStake, config_.wealthMultiplier, config_.feePercent});
    for (int s = 0; s < 4; ++s) {
        PlayerInfo& info = At(s).info;
        info.coins = score.coins[static_cast<std::size_t>(s)];
        const std::uint8_t result = score.records[static_cast<std::size_t>(s)].coinResult;
        if (result == 1)
            ++info.wins;
        else if (result == 0)
            ++info.losses;
    }
    // The props results go first: the client's plugin must have them when
    // the fourth record holds the board back for its show.
    if (config_.props)
        SendPropsResults();
    for (const Settlement& r : score.records)
        Broadcast(BuildSettlement(r));

    if (config_.maxDeals > 0 && dealNumber_ >= config_.maxDeals) {
        // Everyone reads the notice; each connection stays open until its
        // person leaves or hangs up, so the client does not take the hang-up
        // for a lost link and try to reconnect.
        Broadcast(BuildTableClosed({"练习结束，欢迎再来！"}));
        for (int s = 0; s < 4; ++s)
            if (At(s).IsPerson())
                departures_.push_back({s, !At(s).person.away});
        phase_ = Phase::Ended;
        return;
    }
    AnnounceTableStatus(-1);
    SendOffBrokePeople();
    if (phase_ == Phase::Ended)
        return;
    ReplaceBrokeBots();
    if (rng_.Below(6) == 0)
        Schedule(BotDelay(), [this] { BotChat(); });
    for (SeatState& seat : seats_)
        seat.person.ready = false;
    SendBotReadyMarks();
    ArmReadyFallback();
}

void Table::ReplaceBrokeBots() {
    const std::uint64_t minimum = MinimumCoins();
    std::uint8_t broke = 0;
    for (int s = 0; s < 4; ++s)
        if (At(s).IsBot() && At(s).info.coins < minimum)
            broke |= SeatBit(s);
    if (!broke)
        return;
    OutOfCoins out;
    out.seats = broke;
    Broadcast(BuildOutOfCoins(out));
    for (int s = 0; s < 4; ++s) {
        if (!(broke & SeatBit(s)))
            continue;
        Broadcast(BuildPlayerLeave({At(s).info.account, false}));
        At(s).info = NewBot();
        At(s).info.coins = std::max(At(s).info.coins, minimum * 10);
        SendJoin(s);
    }
}

void Table::SendOffBrokePeople() {
    // A person out of coins is told so (and sent to another room); a bot takes
    // the seat for the others, and the connection stays open until the person
    // leaves, as after the table closes.
    for (int s = 0; s < 4 && phase_ != Phase::Ended; ++s) {
        if (!At(s).IsPerson() || At(s).info.coins >= MinimumCoins())
            continue;
        OutOfCoins out;
        out.seats = SeatBit(s);
        out.roomChangeSeats = SeatBit(s);
        SendTo(s, BuildOutOfCoins(out));
        GiveUpSeat(s, Departure{s, !At(s).person.away});
    }
}

// ---- reconnection ---------------------------------------------------------

void Table::Detach(int seat) {
    Person& p = At(seat).person;
    if (!At(seat).IsPerson() || p.away)
        return;
    p.away = true;
    p.awayFor = Millis(0);
    p.send = nullptr;
}

std::optional<int> Table::Matches(const ReconnectRequest& request) const {
    // The key of the deal before also counts: a client whose link broke
    // as a deal started never saw the new key.
    if (phase_ == Phase::Ended || request.dealKey == 0 ||
        (request.dealKey != dealKey_ && request.dealKey != previousDealKey_))
        return std::nullopt;
    for (int s = 0; s < 4; ++s) {
        const SeatState& seat = At(s);
        if (seat.IsPerson() && !seat.person.heldOverflow && seat.info.account == request.account)
            return s;
    }
    return std::nullopt;
}

void Table::Reattach(int seat, Send send, bool framesLost) {
    Person& p = At(seat).person;
    p.send = std::move(send);
    p.away = false;
    std::vector<GameFrame> deal = std::exchange(p.dealSoFar, {});
    SendTo(seat, BuildReconnectResult({true}));
    p.dealSoFar = std::move(deal);
    if (framesLost) {
        p.held.clear();
        ReplayDeal(seat);
    } else {
        for (const GameFrame& f : std::exchange(p.held, {}))
            p.send(f);
    }
    // A turn of the person that was running gets its full time again.
    if ((phase_ == Phase::Declaring && round_.current && round_.current->seat == seat) ||
        (phase_ == Phase::Playing && trick_.turn == seat))
        ArmTurn();
}

void Table::ReplayDeal(int seat) {
    if (!InDeal())
        return;
    Person& p = At(seat).person;
    // Offers already answered are left out: the client would answer them
    // again. The one still open is made afresh.
    for (const GameFrame& f : p.dealSoFar)
        if (!f.Is(MessageType::Options))
            p.send(f);
    if (phase_ == Phase::Declaring && round_.current && round_.current->seat == seat &&
        round_.stage != Stage::GiveUp) {
        GameFrame offer = BuildDeclarationTurn({SeatBit(seat), round_.current->options,
                                                static_cast<std::uint8_t>(config_.turnSeconds)});
        SetLinkToken(offer, linkToken_);
        p.send(offer);
    }
}

std::optional<int> Table::SeatOf(const std::string& account) const {
    if (phase_ == Phase::Ended)
        return std::nullopt;
    for (int s = 0; s < 4; ++s) {
        const SeatState& seat = At(s);
        if (seat.IsPerson() && seat.info.account == account)
            return InDeal() && seat.person.dealSoFarOverflow ? std::nullopt : std::optional<int>(s);
    }
    return std::nullopt;
}

void Table::Resit(int seat, Send send) {
    Person& p = At(seat).person;
    p.send = std::move(send);
    p.away = false;
    p.awayFor = Millis(0);
    p.held.clear();
    p.heldOverflow = false;
    // What goes out now is the table as it stands, not part of the deal.
    std::vector<GameFrame> deal = std::exchange(p.dealSoFar, {});

    LoginResult result;
    result.unattendedLimit = static_cast<std::uint8_t>(config_.unattendedLimit);
    result.turnSeconds = static_cast<std::uint8_t>(config_.turnSeconds);
    result.adAddress = config_.adAddress;
    SendTo(seat, BuildLoginResult(result));
    for (int k = 0; k < 4; ++k)
        if (At((seat + k) % 4).occupant != Occupant::Empty)
            SendJoinTo(seat, (seat + k) % 4);
    AnnounceTableStatus(seat);
    p.dealSoFar = std::move(deal);
    ReplayDeal(seat);
    if ((phase_ == Phase::Declaring && round_.current && round_.current->seat == seat) ||
        (phase_ == Phase::Playing && trick_.turn == seat))
        ArmTurn();
}

}  // namespace vantry::server

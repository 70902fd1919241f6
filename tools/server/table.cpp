#include "table.h"

#include "demo_plugin/demo_results.h"

#include <algorithm>
#include <array>

#include "wire/phrases.h"

namespace vantry::server {

namespace {

constexpr std::size_t kHeldLimit = 64;  // well below the client's 128-frame receive ring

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

Table::Table(const TableConfig& config, std::uint64_t seed, Send send, Log log)
    : config_(config), rng_(seed), send_(std::move(send)), log_(std::move(log)) {
    linkToken_ = static_cast<std::uint16_t>(1 + rng_.Below(0xFFFE));
}

void Table::Out(GameFrame frame) {
    SetLinkToken(frame, linkToken_);
    if (detached_) {
        if (held_.size() < kHeldLimit)
            held_.push_back(frame);
        return;
    }
    send_(frame);
}

void Table::Complain(Complaint c, const std::string& what) {
    if (log_)
        log_(c, what);
}

void Table::Schedule(Millis delay, std::function<void()> run) {
    timed_.Push(now_ + delay, std::move(run));
}

void Table::Advance(Millis elapsed) {
    if (phase_ == Phase::Ended || phase_ == Phase::Closing)
        return;
    if (detached_) {
        detachedFor_ += elapsed;
        if (detachedFor_ >= std::chrono::seconds(config_.reconnectSeconds))
            phase_ = Phase::Ended;
        return;
    }
    const Millis target = now_ + elapsed;
    while (phase_ != Phase::Ended && phase_ != Phase::Closing) {
        auto event = timed_.TakeDue(target);
        if (!event)
            break;
        now_ = std::max(now_, event->due);
        event->value();
    }
    now_ = target;
}

std::optional<Millis> Table::TimeToNextEvent() const {
    if (phase_ == Phase::Ended || phase_ == Phase::Closing)
        return std::nullopt;
    if (detached_)
        return std::chrono::seconds(config_.reconnectSeconds) - detachedFor_;
    if (const auto due = timed_.NextDue())
        return std::max(Millis(0), *due - now_);
    return std::nullopt;
}

// ---- seats ---------------------------------------------------------------

void Table::SendJoin(int seat) {
    PlayerJoin join;
    join.receiverSeat = SeatBit(human_);
    join.player = At(seat).info;
    join.player.levelName = LevelName(LevelFor(join.player.coins));
    join.ready = At(seat).bot;
    join.seat = SeatBit(seat);
    join.wealthMultiplier = config_.wealthMultiplier;
    join.noPlugin = !config_.props;
    Out(BuildPlayerJoin(join));
}

void Table::SendBotReadyMarks() {
    for (int s = 0; s < 4; ++s) {
        if (s == human_)
            continue;
        const std::string account = At(s).info.account;
        Schedule(BotDelay() * (1 + (s + 4 - human_) % 4), [this, account] {
            if (phase_ == Phase::Seated)
                Out(BuildPlayerReady({true, account}));
        });
    }
}

void Table::AnnounceTableStatus() {
    TableStatus status;
    status.wealthMultiplier = config_.wealthMultiplier;
    Out(BuildTableStatus(status));
}

void Table::ArmReadyFallback() {
    const int deal = dealNumber_;
    Schedule(std::chrono::seconds(config_.readySeconds), [this, deal] {
        if (phase_ == Phase::Seated && dealNumber_ == deal)
            StartDeal();
    });
}

bool Table::Login(const LoginRequest& login) {
    LoginResult result;
    result.unattendedLimit = static_cast<std::uint8_t>(config_.unattendedLimit);
    result.turnSeconds = static_cast<std::uint8_t>(config_.turnSeconds);
    result.adAddress = config_.adAddress;
    if (login.account.empty() || (!config_.badKey.empty() && login.key == config_.badKey)) {
        result.outcome = LoginOutcome::VerificationFailed;
        Out(BuildLoginResult(result));
        phase_ = Phase::Ended;
        return false;
    }
    Out(BuildLoginResult(result));

    human_ = static_cast<int>(rng_.Below(4));
    for (int s = 0; s < 4; ++s)
        At(s).info = NewBot();
    SeatState& me = At(human_);
    me.bot = false;
    me.info = {};
    me.info.nickname = login.account;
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

    SendJoin(human_);
    for (int k = 1; k < 4; ++k)
        SendJoin((human_ + k) % 4);
    AnnounceTableStatus();
    phase_ = Phase::Seated;
    SendBotReadyMarks();
    ArmReadyFallback();
    return true;
}

// ---- frames from the player ---------------------------------------------

void Table::Receive(const GameFrame& frame) {
    if (phase_ == Phase::Closing) {
        // Only the player's leave matters now; keep-alives and the rest wait
        // with the table for it.
        const std::optional<TableRequest> request = ReadTableRequest(frame);
        if (request && !request->ready)
            phase_ = Phase::Ended;
        return;
    }
    switch (static_cast<MessageType>(frame.Type())) {
        case MessageType::Declaration:
            OnDeclaration(frame);
            break;
        case MessageType::LocalPlay:
            OnLocalPlay(frame);
            break;
        case MessageType::TableStatus:
            OnTableStatus(frame);
            break;
        case MessageType::Chat:
            OnChat(frame);
            break;
        case MessageType::KeepAlive:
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

void Table::OnDeclaration(const GameFrame& frame) {
    // A give-up that names more than six cards reads as one that names none,
    // which the rules refuse below.
    const Declaration d = ReadDeclaration(frame).value_or(Declaration{0, code::kGiveUp, 0, {}});
    if (!IsSingleCode(d.code)) {
        Complain(Complaint::Malformed, "declaration code " + std::to_string(d.code));
        return;
    }
    if (phase_ != Phase::Declaring || !round_.current || round_.current->seat != human_) {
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
        Declared(human_, d.code, {}, 0);
        return;
    }
    // A give-up names its cards by id; only the ids are believed.
    std::vector<std::uint8_t> ids;
    for (const Card& c : d.cards)
        ids.push_back(c.id);
    std::vector<Card> cards;
    const int kind = (!ids.empty() && TakeByIds(At(human_).hand, ids, cards))
                         ? ClassifyGiveUp(At(human_).hand, cards)
                         : 0;
    if (kind == 0) {
        Complain(Complaint::Rejected, "a give-up the rules do not allow; taken as no give-up");
        Declared(human_, code::kSayNothing, {}, 0);
        return;
    }
    Declared(human_, code::kGiveUp, cards, kind);
}

void Table::OnLocalPlay(const GameFrame& frame) {
    const LocalPlay p = ReadLocalPlay(frame).value_or(LocalPlay{});
    if (p.subCode != local_play::kPass && p.subCode != local_play::kPlay) {
        Complain(Complaint::Malformed, "play sub-code " + std::to_string(p.subCode));
        return;
    }
    if (phase_ != Phase::Playing || trick_.turn != human_) {
        Complain(Complaint::Unexpected, "a play or pass out of turn");
        return;
    }
    SeatState& me = At(human_);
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
        Complain(Complaint::Rejected, "an illegal " +
                                          std::string(p.subCode == 1 ? "pass" : "play") +
                                          "; the server acts for the player");
        me.lostLead = true;
        ActForSilentPlayer(human_);
        return;
    }
    Act(human_, cards);
}

void Table::OnTableStatus(const GameFrame& frame) {
    const std::optional<TableRequest> request = ReadTableRequest(frame);
    if (!request) {
        Complain(Complaint::Malformed, "a table status that is neither ready nor leave");
        return;
    }
    if (!request->ready) {
        phase_ = Phase::Ended;  // the player leaves: the table is done
        return;
    }
    if (phase_ != Phase::Seated) {
        Complain(Complaint::Unexpected, "ready during a deal");
        return;
    }
    StartDeal();
}

void Table::OnChat(const GameFrame& frame) {
    std::optional<Chat> chat = ReadChat(frame);
    if (!chat) {
        Complain(Complaint::Unexpected, "props data, but the practice table has no props");
        return;
    }
    // Relayed as it came (text, addressee and quick-phrase voice), from the
    // player's own seat whatever the frame claims.
    chat->seat = SeatBit(human_);
    Out(BuildChat(*chat));
    if (rng_.Below(3) == 0)
        Schedule(BotDelay(), [this] { BotChat(); });
}

void Table::BotChat() {
    if (phase_ == Phase::Ended)
        return;
    int bot = static_cast<int>(rng_.Below(3));
    bot = (human_ + 1 + bot) % 4;
    const auto v = static_cast<std::uint8_t>(1 + rng_.Below(wire::kVoicedPhrases.size()));
    Chat chat;
    chat.seat = SeatBit(bot);
    chat.voiceLetter = 'a';
    if (v < 4) {
        chat.voice = true;
        chat.voiceNumber = v == 3 ? 100 : static_cast<std::uint8_t>(v * (1 + rng_.Below(3)));
    }
    chat.text = At(bot).info.nickname + "说道： " + wire::kVoicedPhrases[v - 1u];
    Out(BuildChat(chat));
}

// ---- declarations ---------------------------------------------------------

void Table::SendPropsResults() {
    GameFrame results = MakeFrame(MessageType::PluginData46);
    for (std::size_t s = 0; s < 4; ++s) {
        // Most deals bring somebody a few coins; some bring nothing.
        propsBonus_[s] =
            rng_.Below(3) == 0 ? 0 : 50 * static_cast<std::uint32_t>(1 + rng_.Below(10));
        results.PutU32Le(demo_props::kBonusOffset + demo_props::kBonusWidth * s, propsBonus_[s]);
    }
    Out(results);
}

void Table::PayPropsBonuses() {
    for (int s = 0; s < 4; ++s) {
        const std::uint32_t bonus = propsBonus_[static_cast<std::size_t>(s)];
        if (bonus == 0)
            continue;
        PlayerInfo& info = At(s).info;
        info.coins += bonus;
        if (s == human_)
            Out(BuildOwnCoinChange({.subtract = false, .amount = bonus}));
        else
            Out(BuildCoinChange({.subtract = false, .amount = bonus, .account = info.account}));
    }
    propsBonus_ = {};
}

void Table::StartDeal() {
    if (config_.props)
        PayPropsBonuses();
    phase_ = Phase::Declaring;
    ++dealNumber_;
    ++turnSerial_;
    dealKey_ = static_cast<std::uint32_t>(1 + rng_.Below(0xFFFFFFFEu));
    terms_ = {};
    terms_.leader = dealNumber_ % 4;
    round_ = {};
    std::vector<Card> pack = PracticePack();
    rng_.Shuffle(pack);
    for (int s = 0; s < 4; ++s) {
        SeatState& seat = At(s);
        seat.hand.assign(pack.begin() + 6 * s, pack.begin() + 6 * s + 6);
        SortHand(seat.hand);
        seat.place = 0;
        seat.tookSubsidy = false;
        seat.lostLead = false;
        seat.holds = 0;
    }

    DealStart deal;
    deal.seat = SeatBit(human_);
    deal.cards = At(human_).hand;
    if (config_.feePercent > 0)
        deal.feeLabel = "台费";
    deal.dealKey = dealKey_;
    Out(BuildDealStart(deal));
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
    const std::uint64_t serial = ++turnSerial_;
    const int seat = round_.current->seat;
    const std::uint16_t options = round_.current->options;
    if (round_.stage != Stage::GiveUp && seat == human_)
        Out(BuildDeclarationTurn(
            {SeatBit(seat), options, static_cast<std::uint8_t>(config_.turnSeconds)}));
    if (At(seat).bot) {
        Schedule(BotDelay(), [this, serial, seat, options] {
            if (turnSerial_ != serial)
                return;
            const BotDeclaration choice = ChooseBotDeclaration(At(seat).hand, options);
            Declared(seat, choice.code, choice.cards, choice.giveUpKind);
        });
    } else {
        Schedule(HumanLimit(), [this, serial, seat] {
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
    round_.current.reset();
    Declaration broadcast;
    broadcast.seat = SeatBit(seat);
    broadcast.code = declared;
    broadcast.giveUpKind = static_cast<std::uint8_t>(kind);
    broadcast.cards = givenUp;
    Out(BuildDeclaration(broadcast));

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
    Out(BuildDealStart(shown));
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
    Out(BuildPlayBroadcast(opening));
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
    if (At(seat).bot) {
        Schedule(BotDelay(), [this, serial, seat] {
            if (turnSerial_ == serial)
                Act(seat, ChooseBotPlay(At(seat).hand, trick_.onTable));
        });
    } else {
        Schedule(HumanLimit(), [this, serial, seat] {
            if (turnSerial_ == serial)
                ActForSilentPlayer(seat);
        });
    }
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
        Out(BuildPlayBroadcast(b));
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
    Out(BuildPlayBroadcast(b));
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
        Out(BuildSettlement(r));

    if (config_.maxDeals > 0 && dealNumber_ >= config_.maxDeals) {
        Out(BuildTableClosed({"练习结束，欢迎再来！"}));
        phase_ = Phase::Closing;
        return;
    }
    AnnounceTableStatus();

    if (At(human_).info.coins < MinimumCoins()) {
        OutOfCoins out;
        out.seats = SeatBit(human_);
        out.roomChangeSeats = SeatBit(human_);
        Out(BuildOutOfCoins(out));
        phase_ = Phase::Closing;
        return;
    }
    ReplaceBrokeBots();
    if (rng_.Below(6) == 0)
        Schedule(BotDelay(), [this] { BotChat(); });
    SendBotReadyMarks();
    ArmReadyFallback();
}

void Table::ReplaceBrokeBots() {
    const std::uint64_t minimum = MinimumCoins();
    std::uint8_t broke = 0;
    for (int s = 0; s < 4; ++s)
        if (s != human_ && At(s).info.coins < minimum)
            broke |= SeatBit(s);
    if (!broke)
        return;
    OutOfCoins out;
    out.seats = broke;
    Out(BuildOutOfCoins(out));
    for (int s = 0; s < 4; ++s) {
        if (!(broke & SeatBit(s)))
            continue;
        Out(BuildPlayerLeave({At(s).info.account, false}));
        At(s).info = NewBot();
        At(s).info.coins = std::max(At(s).info.coins, minimum * 10);
        SendJoin(s);
    }
}

// ---- reconnection ---------------------------------------------------------

void Table::Detach() {
    if (phase_ == Phase::Closing)
        phase_ = Phase::Ended;
    detached_ = true;
    detachedFor_ = Millis(0);
}

bool Table::Matches(const ReconnectRequest& request) const {
    return phase_ != Phase::Ended && phase_ != Phase::Closing && phase_ != Phase::AwaitLogin &&
           request.account == seats_[static_cast<std::size_t>(human_)].info.account &&
           request.dealKey == dealKey_;
}

void Table::Reattach(Send send) {
    send_ = std::move(send);
    detached_ = false;
    Out(BuildReconnectResult({true}));
    for (const GameFrame& f : held_)
        send_(f);
    held_.clear();
    // A turn of the player that was running gets its full time again.
    if (round_.current && round_.current->seat == human_) {
        const std::uint64_t serial = ++turnSerial_;
        Schedule(HumanLimit(), [this, serial] {
            if (turnSerial_ == serial)
                Declared(human_, code::kSayNothing, {}, 0);
        });
    } else if (phase_ == Phase::Playing && trick_.turn == human_) {
        StartTurn(human_);
    }
}

}  // namespace vantry::server

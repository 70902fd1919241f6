/*
 * Handles a table's traffic with its people and the passing of time: outgoing frames, incoming
 * frames by type, chat, and connections lost and regained. Every frame to a person goes through
 * SendTo. SendTo stamps the link token, records the frame in the seat's deal history during a
 * deal, and either sends it or keeps it while the person is away. Reattach, Resit and ReplayDeal
 * later draw on those two buffers. Advance is the table's only clock: it runs queued events in due
 * order unless the table is paused, and counts the reconnection wait of away people.
 */
#include "table.h"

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

}  // namespace

// A value outside the enum gives "?".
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
    // Chat stays out of the deal history, so a replay carries none; past kHeldLimit the history
    // stops growing, and the overflow flag makes SeatOf refuse a fresh start for the seat.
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
    // Overflowing here sets heldOverflow, after which Matches no longer offers the seat to a
    // reconnection.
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

// Due times are on the table's own clock now_, which only Advance moves.
void Table::Schedule(Millis delay, std::function<void()> run) {
    timed_.Push(now_ + delay, std::move(run));
}

int Table::People() const {
    return static_cast<int>(std::count_if(seats_.begin(), seats_.end(),
                                          [](const SeatState& s) { return s.IsPerson(); }));
}

// A table with no connected person, including one with no people at all, is paused.
bool Table::Paused() const {
    return std::none_of(seats_.begin(), seats_.end(),
                        [](const SeatState& s) { return s.IsPerson() && !s.person.away; });
}

void Table::Advance(Millis elapsed) {
    if (phase_ == Phase::Ended)
        return;
    // Away time is counted even while the table is paused, so the reconnection wait still runs out
    // when everyone is away.
    for (SeatState& seat : seats_)
        if (seat.IsPerson() && seat.person.away)
            seat.person.awayFor += elapsed;
    if (!Paused()) {
        const Millis target = now_ + elapsed;
        // An event may schedule more events or end the table, so the queue is read again after
        // each one; an event it schedules due before the target still runs in this call.
        while (phase_ != Phase::Ended) {
            auto event = timed_.TakeDue(target);
            if (!event)
                break;
            // The clock stands at each event's due time while it runs, so delays it schedules
            // count from then, not from the start of the step.
            now_ = std::max(now_, event->due);
            event->value();
        }
        // While paused, now_ does not move, so pending events keep the delay they had left.
        now_ = target;
    }
    ReleaseLostSeats();
}

std::optional<Millis> Table::TimeToNextEvent() const {
    if (phase_ == Phase::Ended)
        return std::nullopt;
    std::optional<Millis> next;
    // While paused, only the reconnection waits count toward the next wake-up.
    if (!Paused())
        if (const auto due = timed_.NextDue())
            next = std::max(Millis(0), *due - now_);
    for (const SeatState& seat : seats_) {
        if (!seat.IsPerson() || !seat.person.away)
            continue;
        // A wait already over is clamped to 0 rather than going negative.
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

// ---- frames from the people ----------------------------------------------

void Table::Receive(int seat, const GameFrame& frame) {
    // Frames for an ended table, or for a seat no longer held by a person, are dropped without a
    // complaint.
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

void Table::OnTableStatus(int seat, const GameFrame& frame) {
    const std::optional<TableRequest> request = ReadTableRequest(frame);
    if (!request) {
        Complain(Complaint::Malformed, "a table status that is neither ready nor leave");
        return;
    }
    // Anything but ready is a leave; waitForLeave is false, so the hall closes the connection at
    // once.
    if (!request->ready) {
        GiveUpSeat(seat, Departure{seat, false});
        return;
    }
    if (phase_ != Phase::Seated && phase_ != Phase::Gathering) {
        Complain(Complaint::Unexpected, "ready during a deal");
        return;
    }
    Person& me = At(seat).person;
    // A repeated ready is ignored, so the others get the notice only once.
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
    // When a draw below 3 comes out 0, a bot answers after the usual bot delay.
    if (rng_.Below(3) == 0)
        Schedule(BotDelay(), [this] { BotChat(); });
}

void Table::BotChat() {
    std::vector<int> bots;
    for (int s = 0; s < 4; ++s)
        if (At(s).IsBot())
            bots.push_back(s);
    // Checked when the event runs, since seats and phase may have changed since it was scheduled.
    if (phase_ == Phase::Ended || bots.empty())
        return;
    const int bot = bots[rng_.Below(static_cast<std::uint32_t>(bots.size()))];
    // v counts from 1, so the phrase list is indexed with v - 1.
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

// ---- reconnection ---------------------------------------------------------

void Table::Detach(int seat) {
    Person& p = At(seat).person;
    // Detaching an already-away seat again is skipped, so its wait is not reset.
    if (!At(seat).IsPerson() || p.away)
        return;
    p.away = true;
    p.awayFor = Millis(0);
    // With send cleared, later frames to this seat go into held through SendTo.
    p.send = nullptr;
}

std::optional<int> Table::Matches(const ReconnectRequest& request) const {
    // The key of the deal before also counts: a client whose link broke
    // as a deal started never saw the new key.
    if (phase_ == Phase::Ended || request.dealKey == 0 ||
        (request.dealKey != dealKey_ && request.dealKey != previousDealKey_))
        return std::nullopt;
    // A seat whose kept frames overflowed is never matched: it could not be brought up to date
    // from them.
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
    // The history is set aside while the reconnection result goes out, so the result is not
    // recorded and a later replay will not resend it.
    std::vector<GameFrame> deal = std::exchange(p.dealSoFar, {});
    SendTo(seat, BuildReconnectResult({true}));
    p.dealSoFar = std::move(deal);
    // With frames lost, the kept frames may not match what arrived, so the whole deal is replayed
    // instead.
    if (framesLost) {
        p.held.clear();
        ReplayDeal(seat);
    } else {
        // The kept frames already carry the token and are sent directly, not through SendTo, so
        // they are not recorded a second time.
        for (const GameFrame& f : std::exchange(p.held, {}))
            p.send(f);
    }
    // A turn of the person that was running gets its full time again.
    if ((phase_ == Phase::Declaring && round_.current.seat == seat) ||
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
    if (phase_ == Phase::Declaring && round_.current.seat == seat &&
        round_.stage != DealStage::GiveUp) {
        GameFrame offer = BuildDeclarationTurn({SeatBit(seat), round_.current.options,
                                                static_cast<std::uint8_t>(config_.turnSeconds)});
        // Sent with p.send directly, so the rebuilt offer goes into neither held nor dealSoFar.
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
    // Frames kept for a reconnection are dropped, since the fresh client gets the whole table
    // instead.
    p.heldOverflow = false;
    // What goes out now is the table as it stands, not part of the deal.
    std::vector<GameFrame> deal = std::exchange(p.dealSoFar, {});

    LoginResult result;
    result.unattendedLimit = static_cast<std::uint8_t>(config_.unattendedLimit);
    result.turnSeconds = static_cast<std::uint8_t>(config_.turnSeconds);
    result.adAddress = config_.adAddress;
    SendTo(seat, BuildLoginResult(result));
    // Joins go out from the seat itself round the table, skipping empty seats.
    for (int k = 0; k < 4; ++k)
        if (At((seat + k) % 4).occupant != Occupant::Empty)
            SendJoinTo(seat, (seat + k) % 4);
    AnnounceTableStatus(seat);
    // The history is put back before ReplayDeal, which sends it directly, so nothing is recorded
    // twice.
    p.dealSoFar = std::move(deal);
    ReplayDeal(seat);
    // As in Reattach, a running turn of this seat starts its clock again.
    if ((phase_ == Phase::Declaring && round_.current.seat == seat) ||
        (phase_ == Phase::Playing && trick_.turn == seat))
        ArmTurn();
}

}  // namespace vantry::server

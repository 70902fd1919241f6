/*
 * Keeps every table of the server, maps connections to seats and turns transport events into table
 * calls, sending frames and closing connections through the callbacks. Received, OnLogin,
 * OnReconnect, Closed and Advance all follow the same order: CatchUp brings a table's clock to the
 * hall's time, the table is told what happened, and Settle then handles departures, removes an
 * ended table or arms its next wake-up. seated_, names_ and lone_ index into tables_, and Settle
 * keeps them pointing only at live tables. Stale entries in the wake-up queue are skipped, not
 * removed.
 */
#include "hall.h"

#include <algorithm>

namespace vantry::server {

namespace {

// Stale wake-ups are dropped when they come up; should they pile up (tables
// rescheduled far ahead again and again) the queue is cleaned past this many
// entries per table.
constexpr std::size_t kStaleWakesPerTable = 4;

constexpr std::string_view kTableKeyPrefix = "table:";
constexpr std::size_t kTableNameMax = 24;

}  // namespace

// The level must be the one character after the last '@'. "table:x@3" gives {"table:x", 3} when 3
// is in the level range. "a@12" and "a@" come back whole, with no level.
std::pair<std::string, std::optional<int>> SplitBotLevel(const std::string& key) {
    const std::size_t at = key.rfind('@');
    if (at == std::string::npos || at + 2 != key.size())
        return {key, std::nullopt};
    const int level = key.back() - '0';
    if (level < kMinBotLevel || level > kMaxBotLevel)
        return {key, std::nullopt};
    return {key.substr(0, at), level};
}

// "table:club-7" gives "club-7". "table:" alone, a name of 25 characters, or one with a space or
// non-ASCII byte gives nothing.
std::optional<std::string> TableNameFromKey(const std::string& key) {
    if (!key.starts_with(kTableKeyPrefix))
        return std::nullopt;
    const std::string name = key.substr(kTableKeyPrefix.size());
    const bool usable = !name.empty() && name.size() <= kTableNameMax &&
                        std::all_of(name.begin(), name.end(), [](char c) {
                            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                   (c >= '0' && c <= '9') || c == '-' || c == '_';
                        });
    if (!usable)
        return std::nullopt;
    return name;
}

Hall::Hall(const TableConfig& config, HallCallbacks callbacks)
    : config_(config), callbacks_(std::move(callbacks)) {}

// The table keeps this lambda, which captures the hall, so a table must not outlive the hall that
// owns it through tables_.
Table::Send Hall::SenderFor(ConnectionId connection) {
    return [this, connection](const GameFrame& f) { callbacks_.send(connection, f); };
}

Table::Log Hall::Logger() {
    // A table complains only about a frame it is handling, so the connection
    // named is the one that sent it.
    return [this](Complaint c, const std::string& what) {
        if (callbacks_.log)
            callbacks_.log(speaking_, c, what);
    };
}

// Relies on every seated_ entry naming a live table; Settle erases a table's seated_ entries
// before it erases the table.
const Table* Hall::TableOf(ConnectionId connection) const {
    const auto it = seated_.find(connection);
    return it == seated_.end() ? nullptr : tables_.at(it->second.table).table.get();
}

void Hall::ForEachTable(
    const std::function<void(const Table&, const std::array<ConnectionId, 4>&)>& visit) const {
    for (const auto& [number, seating] : tables_)
        visit(*seating.table, seating.connections);
}

std::vector<TableListing> Hall::SharedTables() const {
    std::vector<TableListing> out;
    // names_ is unordered, so the list is sorted by name afterwards to give the status query a
    // stable order. open comes from CanSeat with no account given.
    for (const auto& [name, number] : names_) {
        const Table& table = *tables_.at(number).table;
        out.push_back({name, table.Gathering(), table.InDeal(), table.CanSeat(""),
                       table.DealsPlayed(), table.Summary()});
    }
    std::sort(out.begin(), out.end(),
              [](const TableListing& a, const TableListing& b) { return a.name < b.name; });
    return out;
}

// Advances the table by the gap since its last catch-up. A second call at the same hall time
// advances it by zero, so callers may catch up freely before touching a table.
void Hall::CatchUp(Seating& seating) {
    seating.table->Advance(now_ - seating.clock);
    seating.clock = now_;
}

// Settle may erase the table, so callers must not use `it` afterwards.
void Hall::Settle(Tables::iterator it) {
    Seating& seating = it->second;
    for (const Table::Departure& gone : seating.table->TakeDepartures()) {
        ConnectionId& connection = seating.connections[static_cast<std::size_t>(gone.seat)];
        // A seat with no connection (a bot or a person away) has nothing to release.
        if (connection == 0)
            continue;
        // Erased from seated_ first, so a later Closed for this connection finds no seat and does
        // nothing more.
        seated_.erase(connection);
        if (gone.waitForLeave)
            departing_.insert(connection);
        else
            callbacks_.close(connection);
        connection = 0;
    }
    if (seating.table->Ended()) {
        for (const ConnectionId connection : seating.connections) {
            if (connection == 0)
                continue;
            seated_.erase(connection);
            callbacks_.close(connection);
        }
        if (!seating.name.empty())
            names_.erase(seating.name);
        // OnLogin points lone_ at a newer table when the same account opens another, so the entry
        // is erased only while it still names this table.
        if (const auto lone = lone_.find(seating.account);
            lone != lone_.end() && lone->second == it->first)
            lone_.erase(lone);
        tables_.erase(it);
        return;
    }
    const std::optional<Millis> next = seating.table->TimeToNextEvent();
    // With no timed event left, the table is idle. Any queued entry for it becomes stale, because
    // wake no longer equals its due time.
    if (!next) {
        seating.wake.reset();
        return;
    }
    const Millis due = now_ + *next;
    // An unchanged due time already has its entry in the queue, so a second one is not pushed.
    if (seating.wake == due)
        return;
    seating.wake = due;
    wakes_.Push(due, it->first);
    // With 10 tables the queue is cleaned once it passes 4 * 10 + 64 = 104 entries, keeping only
    // entries whose table exists and whose due time still equals its wake.
    if (wakes_.Size() > kStaleWakesPerTable * tables_.size() + 64)
        wakes_.EraseIf([this](const DueQueue<std::uint64_t>::Entry& e) {
            const auto t = tables_.find(e.value);
            return t == tables_.end() || t->second.wake != e.due;
        });
}

void Hall::Received(ConnectionId connection, const GameFrame& frame) {
    if (departing_.count(connection)) {
        // Only the leave matters now; keep-alives and the rest wait for it.
        const std::optional<TableRequest> request = ReadTableRequest(frame);
        // A request that is not ready is a leave. Any other frame from a departing connection is
        // ignored.
        if (request && !request->ready) {
            departing_.erase(connection);
            callbacks_.close(connection);
        }
        return;
    }
    const auto it = seated_.find(connection);
    if (it != seated_.end()) {
        const auto table = tables_.find(it->second.table);
        // Catching up before Receive lets timed events that fell due before the frame arrived run
        // first.
        CatchUp(table->second);
        // Read by Logger, so any complaint the table raises while handling this frame names this
        // connection.
        speaking_ = connection;
        table->second.table->Receive(it->second.seat, frame);
        Settle(table);
        return;
    }
    if (frame.Is(MessageType::Login))
        OnLogin(connection, frame);
    else if (frame.Is(MessageType::Reconnect))
        OnReconnect(connection, frame);
    else if (callbacks_.log)
        callbacks_.log(connection, Complaint::Unexpected,
                       "a frame of type " + std::to_string(frame.Type()) + " before the login");
}

// The answer is sent before the close so the client receives the reason.
void Hall::Refuse(ConnectionId connection, const GameFrame& answer, const std::string& why) {
    callbacks_.send(connection, answer);
    if (callbacks_.log)
        callbacks_.log(connection, Complaint::Rejected, why);
    callbacks_.close(connection);
}

void Hall::OnLogin(ConnectionId connection, const GameFrame& frame) {
    // An unreadable login becomes a default LoginRequest and is left to Table::Refusal to judge.
    const LoginRequest login = ReadLoginRequest(frame).value_or(LoginRequest{});
    if (const std::optional<GameFrame> refusal = Table::Refusal(config_, login)) {
        Refuse(connection, *refusal, "login refused");
        return;
    }
    // The level suffix is cut off first, so "table:x@3" names the table "x".
    const auto [key, botLevel] = SplitBotLevel(login.key);
    const std::optional<std::string> name = TableNameFromKey(key);
    if (ResitIfSeated(connection, login, name))
        return;
    // Table numbers start at 1, so looking up 0 finds nothing. The count check keeps operator[]
    // from inserting an unknown name.
    auto it = name ? tables_.find(names_.count(*name) ? names_[*name] : 0) : tables_.end();
    if (it != tables_.end()) {
        CatchUp(it->second);
        if (it->second.table->Ended()) {  // its last person was away too long: a new table
            // Settle erases the ended table and its name, so a fresh table with the same name is
            // opened below.
            Settle(it);
            it = tables_.end();
        }
    }
    if (it != tables_.end()) {
        if (!it->second.table->CanSeat(login.account)) {
            LoginResult busy;
            busy.turnSeconds = static_cast<std::uint8_t>(config_.turnSeconds);
            busy.outcome = LoginOutcome::StartRefused;
            Refuse(connection, BuildLoginResult(busy),
                   "login refused: table " + *name + " is full, in a deal, or has this account");
            return;
        }
    } else {
        // Numbers are pre-incremented, so the first table is 1 and 0 is never used.
        const std::uint64_t number = ++tablesOpened_;
        // Each table draws from its own sequence, so one seed repeats every table.
        const std::uint64_t seed = config_.seed + number * 0x9E3779B97F4A7C15ull;
        TableConfig config = config_;
        config.botLevel = botLevel.value_or(config_.botLevel);  // the first login chooses
        auto table = std::make_unique<Table>(config, seed, Logger(),
                                             name ? Table::Kind::Shared : Table::Kind::Lone);
        // The clock starts at the current hall time, so the new table does not replay time from
        // before it opened.
        it = tables_
                 .emplace(number, Seating{std::move(table),
                                          {},
                                          name.value_or(""),
                                          name ? "" : login.account,
                                          now_,
                                          {}})
                 .first;
        if (name)
            names_[*name] = number;
        else
            lone_[login.account] = number;
    }
    const int seat = it->second.table->Login(login, SenderFor(connection));
    it->second.connections[static_cast<std::size_t>(seat)] = connection;
    seated_[connection] = {it->first, seat};
    // Arms the first wake-up, for example a gathering or bot timer the login started.
    Settle(it);
}

bool Hall::ResitIfSeated(ConnectionId connection, const LoginRequest& login,
                         const std::optional<std::string>& name) {
    // The table that would hold the account: the one the key names, or the
    // person's own lone table.
    const auto& index = name ? names_ : lone_;
    // A lone table is found by account and a shared table by name.
    const auto found = index.find(name ? *name : login.account);
    if (found == index.end())
        return false;
    const auto it = tables_.find(found->second);
    if (it == tables_.end())
        return false;
    Seating& seating = it->second;
    CatchUp(seating);
    const std::optional<int> seat = seating.table->SeatOf(login.account);
    // Catching up may have given the seat away or ended the table. Settle cleans that up before a
    // new table is sought.
    if (!seat) {
        Settle(it);
        return false;
    }
    ConnectionId& held = seating.connections[static_cast<std::size_t>(*seat)];
    // The old connection is removed from seated_ before it is closed, so its later Closed event
    // does not detach the seat the new connection now holds.
    if (held != 0) {
        // The old connection is still open on this side (a power cut leaves
        // it so): the new one takes over.
        seated_.erase(held);
        callbacks_.close(held);
    }
    held = connection;
    seated_[connection] = {it->first, *seat};
    seating.table->Resit(*seat, SenderFor(connection));
    Settle(it);
    return true;
}

void Hall::OnReconnect(ConnectionId connection, const GameFrame& frame) {
    // A walk over the tables, but only for a reconnection, which comes once
    // per lost link and not with every frame.
    const ReconnectRequest request = ReadReconnectRequest(frame).value_or(ReconnectRequest{});
    // Matches is tried first without catching up, so tables that cannot match are not advanced.
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        Seating& seating = it->second;
        if (!seating.table->Matches(request))
            continue;
        // The table's clock may be behind: the seat may have gone to a bot meanwhile.
        CatchUp(seating);
        // Checked again after the catch-up. A seat that has gone ends the search, and the
        // reconnection is refused below.
        const std::optional<int> seat = seating.table->Matches(request);
        if (!seat) {
            Settle(it);
            break;
        }
        ConnectionId& held = seating.connections[static_cast<std::size_t>(*seat)];
        const bool takeover = held != 0;
        if (takeover) {
            // The old connection is still open on this side: the new one takes over.
            seated_.erase(held);
            callbacks_.close(held);
            // The seat is detached from the old connection before it is reattached, and the
            // takeover flag tells the table this happened.
            seating.table->Detach(*seat);
        }
        held = connection;
        seated_[connection] = {it->first, *seat};
        seating.table->Reattach(*seat, SenderFor(connection), takeover);
        Settle(it);
        return;
    }
    Refuse(connection, BuildReconnectResult({false}), "reconnection refused: no table for it");
}

void Hall::Closed(ConnectionId connection) {
    departing_.erase(connection);
    const auto it = seated_.find(connection);
    if (it == seated_.end())
        return;
    const Place place = it->second;
    seated_.erase(it);
    const auto table = tables_.find(place.table);
    Seating& seating = table->second;
    // The slot is cleared before Detach and Settle, so Settle does not close this connection a
    // second time.
    seating.connections[static_cast<std::size_t>(place.seat)] = 0;
    CatchUp(seating);
    seating.table->Detach(place.seat);
    Settle(table);
}

void Hall::Advance(Millis elapsed) {
    // Zero or negative steps are ignored, so hall time never runs backwards.
    if (elapsed <= Millis(0))
        return;
    now_ += elapsed;
    while (const auto wake = wakes_.TakeDue(now_)) {
        const auto it = tables_.find(wake->value);
        if (it == tables_.end() || it->second.wake != wake->due)
            continue;  // the table has gone or was rescheduled
        // The popped entry has left the queue. Clearing wake makes Settle push a fresh one even
        // when the new due time equals the old one.
        it->second.wake.reset();
        CatchUp(it->second);
        Settle(it);
    }
}

std::optional<Millis> Hall::TimeToNextEvent() const {
    // A stale wake-up on top only wakes the hall early, for nothing.
    if (const auto due = wakes_.NextDue())
        return std::max(Millis(0), *due - now_);
    return std::nullopt;
}

}  // namespace vantry::server

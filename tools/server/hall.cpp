#include "hall.h"

namespace vantry::server {

namespace {

// Stale wake-ups are dropped when they come up; should they pile up (tables
// rescheduled far ahead again and again) the queue is cleaned past this many
// entries per table.
constexpr std::size_t kStaleWakesPerTable = 4;

}  // namespace

Hall::Hall(const TableConfig& config, HallCallbacks callbacks)
    : config_(config), callbacks_(std::move(callbacks)) {}

Table::Send Hall::SenderFor(ConnectionId connection) {
    return [this, connection](const GameFrame& f) { callbacks_.send(connection, f); };
}

Table::Log Hall::LoggerFor(ConnectionId connection) {
    return [this, connection](Complaint c, const std::string& what) {
        if (callbacks_.log)
            callbacks_.log(connection, c, what);
    };
}

const Table* Hall::TableOf(ConnectionId connection) const {
    const auto it = seated_.find(connection);
    return it == seated_.end() ? nullptr : tables_.at(it->second).table.get();
}

void Hall::CatchUp(Seating& seating) {
    seating.table->Advance(now_ - seating.clock);
    seating.clock = now_;
}

void Hall::Settle(Tables::iterator it) {
    Seating& seating = it->second;
    if (seating.table->Ended()) {
        if (seating.connection != 0) {
            seated_.erase(seating.connection);
            callbacks_.close(seating.connection);
        }
        tables_.erase(it);
        return;
    }
    const std::optional<Millis> next = seating.table->TimeToNextEvent();
    if (!next) {
        seating.wake.reset();
        return;
    }
    const Millis due = now_ + *next;
    if (seating.wake == due)
        return;
    seating.wake = due;
    wakes_.Push(due, it->first);
    if (wakes_.Size() > kStaleWakesPerTable * tables_.size() + 64)
        wakes_.EraseIf([this](const DueQueue<std::uint64_t>::Entry& e) {
            const auto t = tables_.find(e.value);
            return t == tables_.end() || t->second.wake != e.due;
        });
}

void Hall::Received(ConnectionId connection, const GameFrame& frame) {
    const auto it = seated_.find(connection);
    if (it != seated_.end()) {
        const auto table = tables_.find(it->second);
        CatchUp(table->second);
        if (!table->second.table->Ended())
            table->second.table->Receive(frame);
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

void Hall::OnLogin(ConnectionId connection, const GameFrame& frame) {
    const std::uint64_t number = ++tablesOpened_;
    // Each table draws from its own sequence, so one seed repeats every table.
    const std::uint64_t seed = config_.seed + number * 0x9E3779B97F4A7C15ull;
    auto table =
        std::make_unique<Table>(config_, seed, SenderFor(connection), LoggerFor(connection));
    const std::optional<LoginRequest> login = ReadLoginRequest(frame);
    if (!login || !table->Login(*login)) {
        if (callbacks_.log)
            callbacks_.log(connection, Complaint::Rejected, "login refused");
        callbacks_.close(connection);
        return;
    }
    const auto [it, added] =
        tables_.emplace(number, Seating{std::move(table), connection, now_, std::nullopt});
    seated_[connection] = number;
    Settle(it);
}

void Hall::OnReconnect(ConnectionId connection, const GameFrame& frame) {
    // A walk over the tables, but only for a reconnection, which comes once
    // per lost link and not with every frame.
    const ReconnectRequest request = ReadReconnectRequest(frame).value_or(ReconnectRequest{});
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        Seating& seating = it->second;
        if (!seating.table->Matches(request))
            continue;
        CatchUp(seating);
        if (seating.connection != 0) {
            // The old connection is still open on this side: the new one takes over.
            seated_.erase(seating.connection);
            callbacks_.close(seating.connection);
            seating.table->Detach();
        }
        seating.connection = connection;
        seated_[connection] = it->first;
        seating.table->Reattach(SenderFor(connection));
        Settle(it);
        return;
    }
    GameFrame refused = BuildReconnectResult({false});
    callbacks_.send(connection, refused);
    if (callbacks_.log)
        callbacks_.log(connection, Complaint::Rejected, "reconnection refused: no table for it");
    callbacks_.close(connection);
}

void Hall::Closed(ConnectionId connection) {
    const auto it = seated_.find(connection);
    if (it == seated_.end())
        return;
    const auto table = tables_.find(it->second);
    seated_.erase(it);
    Seating& seating = table->second;
    seating.connection = 0;
    CatchUp(seating);
    seating.table->Detach();
    Settle(table);
}

void Hall::Advance(Millis elapsed) {
    if (elapsed <= Millis(0))
        return;
    now_ += elapsed;
    while (const auto wake = wakes_.TakeDue(now_)) {
        const auto it = tables_.find(wake->value);
        if (it == tables_.end() || it->second.wake != wake->due)
            continue;  // the table has gone or was rescheduled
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

#pragma once
// All tables of the practice server and the connections they belong to. The
// transport tells the hall about connections and frames; the hall answers with
// frames to send and connections to close. No sockets here.
//
// The work of a frame or a timer does not grow with the number of tables: a
// frame touches only its own table, and one queue keyed by due time says which
// table needs waking next. A table's clock is brought up to the hall's only
// when it is touched; a table that has ended goes at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "scheduler.h"
#include "table.h"

namespace vantry::server {

using ConnectionId = std::uint64_t;

struct HallCallbacks {
    std::function<void(ConnectionId, const GameFrame&)> send;
    std::function<void(ConnectionId)> close;  // the server is done with this connection
    std::function<void(ConnectionId, Complaint, const std::string&)> log;
};

class Hall {
  public:
    Hall(const TableConfig& config, HallCallbacks callbacks);

    void Received(ConnectionId connection, const GameFrame& frame);
    // The peer went away (or the transport dropped it).
    void Closed(ConnectionId connection);
    void Advance(Millis elapsed);
    std::optional<Millis> TimeToNextEvent() const;

    std::size_t TableCount() const { return tables_.size(); }
    // The table of a connection, for tests; null when it has none.
    const Table* TableOf(ConnectionId connection) const;

  private:
    struct Seating {
        std::unique_ptr<Table> table;
        ConnectionId connection = 0;  // 0 while the player is away
        Millis clock{0};              // the hall time the table's clock has reached
        std::optional<Millis> wake;   // when the hall wakes the table next; none: idle
    };
    using Tables = std::unordered_map<std::uint64_t, Seating>;

    Table::Send SenderFor(ConnectionId connection);
    Table::Log LoggerFor(ConnectionId connection);
    void OnLogin(ConnectionId connection, const GameFrame& frame);
    void OnReconnect(ConnectionId connection, const GameFrame& frame);
    // Brings the table's clock up to the hall's, running what fell due.
    void CatchUp(Seating& seating);
    // After anything happened at a table: closes it when it has ended,
    // otherwise arms its next wake-up.
    void Settle(Tables::iterator it);

    TableConfig config_;
    HallCallbacks callbacks_;
    Millis now_{0};
    std::uint64_t tablesOpened_ = 0;
    Tables tables_;                                           // by table number
    std::unordered_map<ConnectionId, std::uint64_t> seated_;  // connection -> table number
    // Wake-ups by table number. An entry whose table has gone or whose time is
    // no longer the table's `wake` is stale and skipped.
    DueQueue<std::uint64_t> wakes_;
};

}  // namespace vantry::server

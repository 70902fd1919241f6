#pragma once
// All tables of the practice server and the connections they belong to. The
// transport tells the hall about connections and frames; the hall answers with
// frames to send and connections to close. No sockets here.
//
// The work of a frame or a timer does not grow with the number of tables: a
// frame touches only its own table, and one queue keyed by due time says which
// table needs waking next. A table's clock is brought up to the hall's only
// when it is touched; a table that has ended goes at once.
//
// A login key of the form "table:NAME" names a shared table: the people who
// name it sit together, bots in the other seats. Any other key gives the
// person a table of their own with three bots.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "scheduler.h"
#include "table.h"

namespace vantry::server {

using ConnectionId = std::uint64_t;

// A login key may end in "@1", "@2" or "@3": the level of the bots at the
// table it opens. The key without it, and the level when there is one.
std::pair<std::string, std::optional<int>> SplitBotLevel(const std::string& key);

// The table a login key names, or nothing: "table:" and 1 to 24 letters,
// digits, '-' or '_'.
std::optional<std::string> TableNameFromKey(const std::string& key);

// A shared table as the status query shows it.
struct TableListing {
    std::string name;
    bool gathering = false;  // still waiting for people; no bot has sat down yet
    bool inDeal = false;
    bool open = false;  // a login naming it would sit down now
    int deals = 0;
    std::array<SeatSummary, 4> seats;
};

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
    // The shared tables by name, and how many lone tables are open.
    std::vector<TableListing> SharedTables() const;
    std::size_t LoneTables() const { return tables_.size() - names_.size(); }
    // The table of a connection, for tests; null when it has none.
    const Table* TableOf(ConnectionId connection) const;
    // Every table with the connections of its seats (0 for none), for the
    // checks of tests and fuzzing.
    void ForEachTable(
        const std::function<void(const Table&, const std::array<ConnectionId, 4>&)>& visit) const;

  private:
    struct Seating {
        std::unique_ptr<Table> table;
        std::array<ConnectionId, 4> connections{};  // by seat; 0 for a bot or a person away
        std::string name;                           // empty for a lone table
        std::string account;                        // a lone table's person
        Millis clock{0};                            // the hall time the table's clock has reached
        std::optional<Millis> wake;  // when the hall wakes the table next; none: idle
    };
    using Tables = std::unordered_map<std::uint64_t, Seating>;
    struct Place {
        std::uint64_t table = 0;
        int seat = 0;
    };

    Table::Send SenderFor(ConnectionId connection);
    Table::Log Logger();
    void OnLogin(ConnectionId connection, const GameFrame& frame);
    void Refuse(ConnectionId connection, const GameFrame& answer, const std::string& why);
    void OnReconnect(ConnectionId connection, const GameFrame& frame);
    // A login of a person who holds a seat already (their client ended and
    // they sat down again): the new connection takes the seat over. False
    // when the account holds no seat that a fresh client could take back.
    bool ResitIfSeated(ConnectionId connection, const LoginRequest& login,
                       const std::optional<std::string>& name);
    // Brings the table's clock up to the hall's, running what fell due.
    void CatchUp(Seating& seating);
    // After anything happened at a table: lets go of the connections of the
    // people who have gone, closes the table when it has ended, otherwise arms
    // its next wake-up.
    void Settle(Tables::iterator it);

    TableConfig config_;
    HallCallbacks callbacks_;
    Millis now_{0};
    std::uint64_t tablesOpened_ = 0;
    Tables tables_;  // by table number
    std::unordered_map<ConnectionId, Place> seated_;
    std::unordered_map<std::string, std::uint64_t> names_;  // shared tables by name
    std::unordered_map<std::string, std::uint64_t> lone_;   // lone tables by account
    // Connections whose person has been told the table is closed or their
    // coins ran out: they stay open until the person leaves or hangs up.
    std::set<ConnectionId> departing_;
    ConnectionId speaking_ = 0;  // the connection whose frame is being handled
    // Wake-ups by table number. An entry whose table has gone or whose time is
    // no longer the table's `wake` is stale and skipped.
    DueQueue<std::uint64_t> wakes_;
};

}  // namespace vantry::server

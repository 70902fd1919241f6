#pragma once
// The practice server on TCP: accepts connections, cuts the byte stream into
// 272-byte frames, hands them to the hall and writes the hall's frames back.
// The hall's clock is driven by one single-shot timer.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "hall.h"

class QTcpSocket;

namespace vantry::server {

// What one client may cost the server. Each is enforced with a line on
// standard error naming the connection.
struct TransportLimits {
    // Bytes written to a client but not yet taken by it: a client that never
    // reads is closed once it holds this much, rather than growing the server.
    qint64 maxQueuedBytes = 1 << 20;
    // A connection that has not logged in after this long is closed.
    int loginTimeoutMs = 30'000;
    // Connections beyond this many are closed as soon as they are accepted.
    std::size_t maxConnections = 10'000;
    // What one address (one device on the network) may open, so that it
    // cannot take the server's connections or tables from the others: open
    // connections at a time, new connections a minute and logins (and
    // reconnections) a minute. Over one, the connection is closed at once.
    std::size_t maxConnectionsPerAddress = 64;
    int connectionsPerMinute = 120;
    int loginsPerMinute = 30;
};

class TcpTransport : public QObject {
  public:
    TcpTransport(const TableConfig& config, const TransportLimits& limits, bool verbose);
    bool Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return server_.serverPort(); }
    // The status query on a port of its own: a client sends one line and gets
    // the tables as JSON (as an HTTP/1.0 answer when the line is a GET), then
    // the server closes the connection.
    bool ListenStatus(const QHostAddress& address, quint16 port);
    quint16 StatusPort() const { return statusServer_.serverPort(); }

  private:
    struct Connection {
        QTcpSocket* socket = nullptr;
        QByteArray pending;        // bytes of a frame not yet complete
        bool dropping = false;     // over a limit; dropped once the hall is done with it
        qint64 loginDeadline = 0;  // on clock_; past it without a table, it is closed
        std::string address;       // the peer's, for the per-address limits
    };
    // One address's use in the current minute, and its open connections.
    struct AddressUse {
        std::size_t open = 0;
        qint64 windowStart = 0;        // on clock_
        int connections = 0;           // opened in this window
        int logins = 0;                // logins and reconnections in this window
        int refused = 0;               // closed for a limit in this window
        std::set<std::string> logged;  // the limits whose first closing was logged
    };

    void OnNewConnection();
    void OnReadyRead(ConnectionId id);
    void OnDisconnected(ConnectionId id);
    void Send(ConnectionId id, const GameFrame& frame);
    void CloseConnection(ConnectionId id);
    void DropLateLogins();
    // Ends a connection over a limit at once, discarding what it was not sent,
    // with a line saying why (none when `why` is null: the caller said it).
    // The hall hears of it from the event loop, never while it is sending.
    void Drop(ConnectionId id, const char* why);
    void Pump();
    void OnStatusConnection();
    // The address's use, its window moved on when the minute has passed.
    AddressUse& UseOf(const std::string& address);
    // Logs the first refusal of an address for each limit in each minute
    // (and how many there were in the last one), not every one of a flood.
    void LogRefusal(ConnectionId id, const std::string& address, AddressUse& use, const char* why);
    void Forget(ConnectionId id);

    Hall hall_;
    TransportLimits limits_;
    bool verbose_;
    QTcpServer server_;
    QTcpServer statusServer_;
    int statusQuestions_ = 0;  // status connections open
    QTimer timer_;
    // One slow sweep for the login time-outs: a timer per connection would put
    // thousands of timers in Qt's sorted list, which every restart of timer_
    // walks.
    QTimer loginSweep_;
    QElapsedTimer clock_;
    qint64 lastPump_ = 0;
    ConnectionId nextId_ = 1;
    std::map<ConnectionId, Connection> connections_;
    std::unordered_map<std::string, AddressUse> addresses_;
};

}  // namespace vantry::server

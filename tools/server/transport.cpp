/*
 * Connects the hall to TCP. It accepts game connections, cuts each one's byte stream into
 * fixed-size frames for hall_, and writes the hall's frames back, under per-connection and
 * per-address limits. A second port answers one status line per connection. Pump moves the hall
 * forward by the time elapsed on clock_ and rearms the single-shot timer for the hall's next
 * event; it runs around each batch of input and after each closing. A connection ends when the
 * peer closes it (OnDisconnected), when the hall closes it (CloseConnection) or when a limit is
 * hit (Drop), and Forget keeps each address's open count in step with connections_.
 */
#include "transport.h"

#include <QTcpSocket>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "status.h"

namespace vantry::server {

// The hall gets three callbacks: its outgoing frames go to Send, its closings go to
// CloseConnection, and its complaints about a bad frame go to standard error with the connection
// id.
TcpTransport::TcpTransport(const TableConfig& config, const TransportLimits& limits, bool verbose)
    : hall_(config, {
                        [this](ConnectionId id, const GameFrame& f) { Send(id, f); },
                        [this](ConnectionId id) { CloseConnection(id); },
                        [](ConnectionId id, Complaint c, const std::string& what) {
                            std::fprintf(stderr, "connection %llu: %s frame: %s\n",
                                         static_cast<unsigned long long>(id), ComplaintName(c),
                                         what.c_str());
                        },
                    }),
      limits_(limits),
      verbose_(verbose) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Pump(); });
    connect(&server_, &QTcpServer::newConnection, this, [this] { OnNewConnection(); });
    connect(&loginSweep_, &QTimer::timeout, this, [this] { DropLateLogins(); });
    // The sweep runs every tenth of the login timeout, clamped to 50–1000 ms; the default 30000 ms
    // gives 3000, clamped to 1000, so a late connection is closed at most about a second after its
    // deadline.
    loginSweep_.start(std::clamp(limits_.loginTimeoutMs / 10, 50, 1000));
    // lastPump_ starts at 0, so the first Pump moves the hall forward by the time since this
    // point.
    clock_.start();
}

bool TcpTransport::Listen(const QHostAddress& address, quint16 port) {
    // Thousands of players may connect at once (the load test does); with the
    // default backlog of 50 the rest would wait for their SYN to be retried.
    server_.setListenBacklogSize(4096);
    return server_.listen(address, port);
}

bool TcpTransport::ListenStatus(const QHostAddress& address, quint16 port) {
    connect(&statusServer_, &QTcpServer::newConnection, this, [this] { OnStatusConnection(); });
    return statusServer_.listen(address, port);
}

void TcpTransport::OnStatusConnection() {
    // A client that sends nothing for a while is closed without an answer.
    constexpr int kQuestionTimeoutMs = 5000;
    // Questions at a time; more are closed at once, so the status port cannot
    // hold the server's memory or descriptors hostage.
    constexpr int kQuestionsMax = 64;
    // One newConnection signal can stand for several pending sockets, so the loop drains them all.
    while (QTcpSocket* socket = statusServer_.nextPendingConnection()) {
        socket->setParent(this);
        if (statusQuestions_ >= kQuestionsMax) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++statusQuestions_;
        // Only admitted sockets are counted, and the count drops when the socket is destroyed,
        // whichever way it ends.
        connect(socket, &QObject::destroyed, this, [this] { --statusQuestions_; });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so the abort cannot run on a socket already deleted.
        QTimer::singleShot(kQuestionTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Only the first line counts; peek leaves the bytes until it is whole.
            const QByteArray received = socket->peek(qint64(kStatusLineMax) + 1);
            const StatusReply reply = AnswerStatus(
                std::string_view(received.constData(), static_cast<std::size_t>(received.size())),
                hall_);
            switch (reply.action) {
                case StatusReply::Action::Wait:
                    return;
                case StatusReply::Action::Refuse:
                    socket->abort();
                    return;
                case StatusReply::Action::Answer:
                    // The handler is removed before the write, so bytes that arrive later get no
                    // second answer.
                    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                    socket->write(reply.bytes.data(), static_cast<qint64>(reply.bytes.size()));
                    // disconnectFromHost sends the answer first; the disconnected connection above
                    // then deletes the socket.
                    socket->disconnectFromHost();
                    return;
            }
        });
    }
}

void TcpTransport::OnNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Ids are taken for refused sockets too, so each line in the log names a distinct socket.
        const ConnectionId id = nextId_++;
        socket->setParent(this);
        // This cap is checked before the address is counted, so a refusal here costs its address
        // nothing.
        if (connections_.size() >= limits_.maxConnections) {
            std::fprintf(stderr, "connection %llu: closed: already %zu connections\n",
                         static_cast<unsigned long long>(id), connections_.size());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const std::string address = socket->peerAddress().toString().toStdString();
        AddressUse& use = UseOf(address);
        // Attempts are counted before the check, so refused attempts also use up the minute: with
        // 120 allowed, the 121st and every later attempt in that window are refused.
        ++use.connections;
        // open is the count before this connection, so with 64 allowed the 65th open connection is
        // refused.
        if (use.open >= limits_.maxConnectionsPerAddress ||
            use.connections > limits_.connectionsPerMinute) {
            LogRefusal(id, address, use,
                       use.open >= limits_.maxConnectionsPerAddress
                           ? "too many connections open"
                           : "too many connections in a minute");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++use.open;
        connections_[id] = {.socket = socket,
                            .pending = {},
                            .loginDeadline = clock_.elapsed() + limits_.loginTimeoutMs,
                            .address = address};
        // Frames are whole messages: each goes out at once, not held back to
        // fill a segment while the previous one waits for its delayed ACK.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { OnReadyRead(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { OnDisconnected(id); });
        if (verbose_)
            std::printf("connection %llu: opened from %s\n", static_cast<unsigned long long>(id),
                        socket->peerAddress().toString().toUtf8().constData());
    }
}

void TcpTransport::OnReadyRead(ConnectionId id) {
    // Timed hall events that fell due before this input are applied before the frame.
    Pump();  // the tables' clocks catch up before the frame is handled
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    // A trailing partial frame stays in pending until more bytes complete it.
    it->second.pending += it->second.socket->readAll();
    while (true) {
        // hall_.Received can call CloseConnection, which erases the entry, or Drop, which marks
        // it, so the iterator is looked up again each time.
        it = connections_.find(id);  // a handled frame may close this connection
        if (it == connections_.end() || it->second.dropping ||
            it->second.pending.size() < qsizetype(wire::kFrameSize))
            break;
        const QByteArray bytes = it->second.pending.left(wire::kFrameSize);
        it->second.pending.remove(0, wire::kFrameSize);
        const GameFrame frame = wire::FrameFrom(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), wire::kFrameSize));
        const bool login = frame.Is(MessageType::Login) || frame.Is(MessageType::Reconnect);
        // Only a login or reconnect from a connection without a table counts against
        // loginsPerMinute.
        if (login && hall_.TableOf(id) == nullptr) {
            AddressUse& use = UseOf(it->second.address);
            if (++use.logins > limits_.loginsPerMinute) {
                LogRefusal(id, it->second.address, use, "too many logins in a minute");
                // LogRefusal has already logged this, or stayed silent on purpose, so no reason is
                // passed. The rest of pending is not processed.
                Drop(id, nullptr);
                break;
            }
        }
        if (verbose_)
            std::printf("connection %llu: in  %s\n", static_cast<unsigned long long>(id),
                        Describe(frame).c_str());
        hall_.Received(id, frame);
    }
    // Rearms the timer for anything the handled frames scheduled.
    Pump();
}

void TcpTransport::OnDisconnected(ConnectionId id) {
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    if (verbose_)
        std::printf("connection %llu: closed by the peer\n", static_cast<unsigned long long>(id));
    it->second.socket->deleteLater();
    // The address slot is freed before the hall is told, so a reconnection that follows at once is
    // not refused for it.
    Forget(id);
    hall_.Closed(id);
    Pump();
}

TcpTransport::AddressUse& TcpTransport::UseOf(const std::string& address) {
    AddressUse& use = addresses_[address];
    const qint64 now = clock_.elapsed();
    // A new entry has windowStart 0, so during the server's first minute it shares the window that
    // began at clock start. After that, the first use once 60 s have passed starts a new window.
    if (now - use.windowStart >= 60'000) {
        // A single refusal was already logged by LogRefusal, so a summary is printed only for more
        // than one.
        if (use.refused > 1)
            std::fprintf(stderr, "address %s: %d connections closed for the limits in a minute\n",
                         address.c_str(), use.refused);
        use.windowStart = now;
        use.connections = use.logins = use.refused = 0;
        use.logged.clear();
    }
    return use;
}

void TcpTransport::LogRefusal(ConnectionId id, const std::string& address, AddressUse& use,
                              const char* why) {
    ++use.refused;
    // The insert succeeds only the first time this reason appears in the window. The set stores
    // the text, so reasons are compared by content.
    if (use.logged.insert(why).second)
        std::fprintf(stderr,
                     "connection %llu: closed: %s from %s (at most %zu open, %d connections and "
                     "%d logins a minute; more this minute are counted, not logged)\n",
                     static_cast<unsigned long long>(id), why, address.c_str(),
                     limits_.maxConnectionsPerAddress, limits_.connectionsPerMinute,
                     limits_.loginsPerMinute);
}

void TcpTransport::Forget(ConnectionId id) {
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    const auto use = addresses_.find(it->second.address);
    // The guard keeps the unsigned count from wrapping below zero.
    if (use != addresses_.end() && use->second.open > 0)
        --use->second.open;
    connections_.erase(it);
}

void TcpTransport::Send(ConnectionId id, const GameFrame& frame) {
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second.dropping)
        return;
    if (verbose_)
        std::printf("connection %llu: out %s\n", static_cast<unsigned long long>(id),
                    Describe(frame).c_str());
    QTcpSocket* socket = it->second.socket;
    // With the defaults, 1 MiB and 272-byte frames, the connection is dropped once more than
    // 1048304 bytes are still queued.
    if (socket->bytesToWrite() + qint64(wire::kFrameSize) > limits_.maxQueuedBytes) {
        Drop(id, "the client does not read what it is sent");
        return;
    }
    socket->write(reinterpret_cast<const char*>(frame.bytes.data()), wire::kFrameSize);
}

void TcpTransport::DropLateLogins() {
    const qint64 now = clock_.elapsed();
    std::vector<ConnectionId> late;
    for (auto& [id, c] : connections_) {
        if (c.dropping || now < c.loginDeadline)
            continue;
        if (hall_.TableOf(id) == nullptr)
            late.push_back(id);
        else
            c.loginDeadline = std::numeric_limits<qint64>::max();  // logged in: never again
    }
    for (const ConnectionId id : late)
        Drop(id, "no login in time");
    // Addresses with nothing open and a minute gone by are forgotten.
    std::erase_if(addresses_, [now](const auto& entry) {
        return entry.second.open == 0 && now - entry.second.windowStart >= 60'000;
    });
}

void TcpTransport::Drop(ConnectionId id, const char* why) {
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second.dropping)
        return;
    if (why)  // else the caller has said why
        std::fprintf(stderr, "connection %llu: closed: %s (%lld bytes unsent)\n",
                     static_cast<unsigned long long>(id), why,
                     static_cast<long long>(it->second.socket->bytesToWrite()));
    // The entry stays in connections_ until the queued call runs. Until then Send and OnReadyRead
    // ignore it, and a second Drop does nothing.
    it->second.dropping = true;
    QTcpSocket* socket = it->second.socket;
    // This removes the readyRead and disconnected handlers, so OnDisconnected never runs for this
    // id; the queued lambda does its work instead.
    socket->disconnect(this);
    socket->abort();  // frees the queued output now, not when the peer reads it
    socket->deleteLater();
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            Forget(id);
            hall_.Closed(id);
            Pump();
        },
        Qt::QueuedConnection);
}

void TcpTransport::CloseConnection(ConnectionId id) {
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    // A connection that is already dropping has its Forget and Closed queued.
    if (it->second.dropping)
        return;  // already gone; the hall hears of it from the event loop
    QTcpSocket* socket = it->second.socket;
    // Forget comes before the socket closes, so Send and OnReadyRead ignore this id from now on.
    // The hall is not told through Closed, because it asked for the close.
    Forget(id);
    if (verbose_)
        std::printf("connection %llu: closed by the server\n", static_cast<unsigned long long>(id));
    socket->disconnect(this);
    // What was written still goes out first; the socket goes once it is closed.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

void TcpTransport::Pump() {
    const qint64 now = clock_.elapsed();
    // The hall moves by the milliseconds since the last Pump, whether the timer, input or a
    // closing called it.
    hall_.Advance(Millis(now - lastPump_));
    lastPump_ = now;
    if (verbose_)
        std::fflush(stdout);
    // The wait is capped at 60 s, which also keeps the int conversion in range. A next event 90000
    // ms away arms the timer for 60000 ms, and that Pump arms it again.
    if (const auto next = hall_.TimeToNextEvent())
        timer_.start(static_cast<int>(std::min<qint64>(next->count(), 60'000)));
    else
        timer_.stop();
}

}  // namespace vantry::server

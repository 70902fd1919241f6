#include "transport.h"

#include <QTcpSocket>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "status.h"

namespace vantry::server {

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
    loginSweep_.start(std::clamp(limits_.loginTimeoutMs / 10, 50, 1000));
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
    // A question is one line of at most this many bytes; a client that sends
    // more, or nothing for a while, is closed without an answer.
    constexpr qsizetype kLineMax = 1024;
    constexpr int kQuestionTimeoutMs = 5000;
    // Questions at a time; more are closed at once, so the status port cannot
    // hold the server's memory or descriptors hostage.
    constexpr int kQuestionsMax = 64;
    while (QTcpSocket* socket = statusServer_.nextPendingConnection()) {
        socket->setParent(this);
        if (statusQuestions_ >= kQuestionsMax) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++statusQuestions_;
        connect(socket, &QObject::destroyed, this, [this] { --statusQuestions_; });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kQuestionTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLineMax)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kLineMax);
            QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            const QByteArray body = QByteArray::fromStdString(StatusJson(hall_)) + "\n";
            if (line.startsWith("GET "))
                socket->write(
                    "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n"
                    "Cache-Control: no-store\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\n\r\n");
            socket->write(body);
            socket->disconnectFromHost();
        });
    }
}

void TcpTransport::OnNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const ConnectionId id = nextId_++;
        socket->setParent(this);
        if (connections_.size() >= limits_.maxConnections) {
            std::fprintf(stderr, "connection %llu: closed: already %zu connections\n",
                         static_cast<unsigned long long>(id), connections_.size());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connections_[id] = {.socket = socket,
                            .pending = {},
                            .loginDeadline = clock_.elapsed() + limits_.loginTimeoutMs};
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
    Pump();  // the tables' clocks catch up before the frame is handled
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    it->second.pending += it->second.socket->readAll();
    while (true) {
        it = connections_.find(id);  // a handled frame may close this connection
        if (it == connections_.end() || it->second.dropping ||
            it->second.pending.size() < qsizetype(wire::kFrameSize))
            break;
        const QByteArray bytes = it->second.pending.left(wire::kFrameSize);
        it->second.pending.remove(0, wire::kFrameSize);
        const GameFrame frame = wire::FrameFrom(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), wire::kFrameSize));
        if (verbose_)
            std::printf("connection %llu: in  %s\n", static_cast<unsigned long long>(id),
                        Describe(frame).c_str());
        hall_.Received(id, frame);
    }
    Pump();
}

void TcpTransport::OnDisconnected(ConnectionId id) {
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    if (verbose_)
        std::printf("connection %llu: closed by the peer\n", static_cast<unsigned long long>(id));
    it->second.socket->deleteLater();
    connections_.erase(it);
    hall_.Closed(id);
    Pump();
}

void TcpTransport::Send(ConnectionId id, const GameFrame& frame) {
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second.dropping)
        return;
    if (verbose_)
        std::printf("connection %llu: out %s\n", static_cast<unsigned long long>(id),
                    Describe(frame).c_str());
    QTcpSocket* socket = it->second.socket;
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
}

void TcpTransport::Drop(ConnectionId id, const char* why) {
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second.dropping)
        return;
    std::fprintf(stderr, "connection %llu: closed: %s (%lld bytes unsent)\n",
                 static_cast<unsigned long long>(id), why,
                 static_cast<long long>(it->second.socket->bytesToWrite()));
    it->second.dropping = true;
    QTcpSocket* socket = it->second.socket;
    socket->disconnect(this);
    socket->abort();  // frees the queued output now, not when the peer reads it
    socket->deleteLater();
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            connections_.erase(id);
            hall_.Closed(id);
            Pump();
        },
        Qt::QueuedConnection);
}

void TcpTransport::CloseConnection(ConnectionId id) {
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    if (it->second.dropping)
        return;  // already gone; the hall hears of it from the event loop
    QTcpSocket* socket = it->second.socket;
    connections_.erase(it);
    if (verbose_)
        std::printf("connection %llu: closed by the server\n", static_cast<unsigned long long>(id));
    socket->disconnect(this);
    // What was written still goes out first; the socket goes once it is closed.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

void TcpTransport::Pump() {
    const qint64 now = clock_.elapsed();
    hall_.Advance(Millis(now - lastPump_));
    lastPump_ = now;
    if (verbose_)
        std::fflush(stdout);
    if (const auto next = hall_.TimeToNextEvent())
        timer_.start(static_cast<int>(std::min<qint64>(next->count(), 60'000)));
    else
        timer_.stop();
}

}  // namespace vantry::server

// Load test of the practice server: many protocol players, each at its own
// table or in shared tables of up to four people, play deals at the same time
// against a real vantry-server on loopback.
// One of them, the probe, also sends a chat line every few hundred
// milliseconds and times its relay back: the server's response time under the
// load. Reports the deals played, the server's CPU time (in all and per frame),
// its memory and the probe's round trips; fails on any frame the server
// complained about, any error a player saw, a player that lost its connection
// or finished no deal, or a probe that never heard its chat back. The last
// line ("server_load: result ...") is for scripts.
//
//   server_load [--players 200] [--seconds 60] [--bot-delay 100] [--bot-level 2] [--server PATH]
//               [--probe-interval 250] [--table-size 1]
//
// With --connect PORT the players join a server that runs already (no
// measurements) at the shared table --table NAME, and the run ends once each
// has finished --deals deals: the people an end-to-end test seats beside
// the real client.

#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "protocol_player.h"

namespace {

using vantry::server::testing::ProtocolPlayer;
namespace wire = vantry::wire;

struct Seat {
    std::unique_ptr<ProtocolPlayer> player;
    QTcpSocket* socket = nullptr;
    QByteArray pending;
    bool lost = false;
    std::string key = "practice";  // the login key: a table of one, or a shared table
};

std::atomic<std::uint64_t> framesSent = 0;  // by all players
// How long a player thinks before its answers go out: people who answer at
// once would play hundreds of deals a minute at a table without bots.
int thinkMs = 0;

void Write(QTcpSocket* socket, const wire::GameFrame& f) {
    socket->write(reinterpret_cast<const char*>(f.bytes.data()), wire::kFrameSize);
    ++framesSent;
}

// The probe's chat lines and their round trips.
struct Probe {
    QElapsedTimer clock;
    int sent = 0;
    qint64 sentAt = -1;  // ns on `clock` of the line awaiting its relay; -1: none
    std::string awaiting;
    std::vector<double> roundTripsMs;

    // The next line, unless one is still out: a line that takes longer than
    // the interval counts at its full time when it does come back.
    void Send(const Seat& seat) {
        if (!seat.player->LoggedIn() || seat.player->Closed() || seat.lost || sentAt >= 0)
            return;
        awaiting = "probe " + std::to_string(++sent);
        wire::Chat chat;
        chat.seat = seat.player->Seat();
        chat.text = awaiting;
        sentAt = clock.nsecsElapsed();
        Write(seat.socket, wire::BuildChat(chat));
    }

    // A frame that came to the probe: the relay of its line ends a round trip.
    void Heard(const wire::GameFrame& f) {
        if (sentAt < 0)
            return;
        const std::optional<wire::Chat> chat = wire::ReadChat(f);
        if (chat && chat->text == awaiting) {
            roundTripsMs.push_back(static_cast<double>(clock.nsecsElapsed() - sentAt) / 1e6);
            sentAt = -1;
        }
    }
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

// User plus system CPU seconds of a process.
double CpuSeconds(qint64 pid) {
    QFile f(QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // After the name: state is field 3, utime field 14, stime field 15.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

QByteArray StatusLine(qint64 pid, const char* key) {
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed();
    return "?";
}

// A player's socket: logs in once connected and answers every whole frame.
void Connect(Seat& seat, quint16 port, Probe* probe) {
    QObject::connect(seat.socket, &QTcpSocket::connected, [&seat] {
        // The probe times the server, not Nagle's algorithm on this side.
        seat.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Write(seat.socket, seat.player->Login(seat.key));
    });
    QObject::connect(seat.socket, &QTcpSocket::readyRead, [&seat, probe] {
        seat.pending += seat.socket->readAll();
        while (seat.pending.size() >= qsizetype(wire::kFrameSize)) {
            const wire::GameFrame f = wire::FrameFrom(std::span(
                reinterpret_cast<const std::uint8_t*>(seat.pending.constData()), wire::kFrameSize));
            seat.pending.remove(0, wire::kFrameSize);
            if (probe)
                probe->Heard(f);
            std::vector<wire::GameFrame> answers = seat.player->Receive(f);
            if (answers.empty())
                continue;
            if (thinkMs == 0) {
                for (const wire::GameFrame& answer : answers)
                    Write(seat.socket, answer);
                continue;
            }
            // Timers of one delay fire in the order they were started.
            QTimer::singleShot(thinkMs, seat.socket, [socket = seat.socket, answers] {
                for (const wire::GameFrame& answer : answers)
                    Write(socket, answer);
            });
        }
    });
    QObject::connect(seat.socket, &QTcpSocket::disconnected, [&seat] { seat.lost = true; });
    seat.socket->connectToHost("127.0.0.1", port);
}

// The probe plays on a thread of its own, so that its round trips time the
// server and not the queue of thousands of other sockets in this process.
class ProbeThread : public QThread {
  public:
    ProbeThread(Seat& seat, Probe& probe, quint16 port, int intervalMs)
        : seat_(seat), probe_(probe), port_(port), intervalMs_(intervalMs) {}

  protected:
    void run() override {
        seat_.socket = new QTcpSocket;
        Connect(seat_, port_, &probe_);
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [this] { probe_.Send(seat_); });
        timer.start(intervalMs_);
        exec();
        seat_.socket->disconnect();
        seat_.socket->abort();
        delete seat_.socket;
        seat_.socket = nullptr;
    }

  private:
    Seat& seat_;
    Probe& probe_;
    quint16 port_;
    int intervalMs_;
};

// Players who join a running server at one shared table and play until each
// has finished `deals` deals (or `seconds` ran out). They say ready once the
// table is full, so a person who comes later still finds their seat.
int JoinRunningServer(QCoreApplication& app, quint16 port, int players, const std::string& table,
                      int deals, int seconds, int chatEveryMs) {
    std::vector<Seat> seats(static_cast<std::size_t>(std::clamp(players, 1, 4)));
    for (std::size_t i = 0; i < seats.size(); ++i) {
        seats[i].player = std::make_unique<ProtocolPlayer>("friend" + std::to_string(i + 1), i + 1);
        seats[i].player->readyAt = 4;
        seats[i].key = "table:" + table;
        seats[i].socket = new QTcpSocket(&app);
        Connect(seats[i], port, nullptr);
    }
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        const bool done = std::all_of(seats.begin(), seats.end(), [&](const Seat& s) {
            return s.player->DealsFinished() >= deals || s.lost || s.player->Refused();
        });
        if (done)
            QCoreApplication::quit();
    });
    check.start(100);
    // The first player talks now and then, so that a client beside them
    // receives chat all sitting long.
    QTimer chatter;
    int lines = 0;
    QObject::connect(&chatter, &QTimer::timeout, [&] {
        Seat& seat = seats.front();
        if (!seat.player->LoggedIn() || seat.player->Closed() || seat.lost)
            return;
        wire::Chat chat;
        chat.seat = seat.player->Seat();
        chat.text = "chat line " + std::to_string(++lines);
        Write(seat.socket, wire::BuildChat(chat));
    });
    if (chatEveryMs > 0)
        chatter.start(chatEveryMs);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    int failures = 0;
    for (const Seat& seat : seats) {
        const ProtocolPlayer& p = *seat.player;
        std::printf("server_load: %s seat %u: %d deals%s%s\n", p.Account().c_str(), p.Seat(),
                    p.DealsFinished(), seat.lost ? ", connection lost" : "",
                    p.Refused() ? ", refused" : "");
        for (const std::string& e : p.Errors())
            std::fprintf(stderr, "server_load: %s: %s\n", p.Account().c_str(), e.c_str());
        failures += p.DealsFinished() < deals || seat.lost || !p.Errors().empty();
    }
    for (Seat& seat : seats) {
        seat.socket->disconnect();
        seat.socket->abort();
    }
    std::printf("server_load: result joined=%zu failures=%d\n", seats.size(), failures);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"players", "simulated players, one table each", "n", "200"},
        {"seconds", "how long they play", "s", "60"},
        {"bot-delay", "the server's bot delay in ms", "ms", "100"},
        {"bot-level", "the server's bot level (1 to 3)", "level", "2"},
        {"server", "path of vantry-server", "path",
         QDir(QCoreApplication::applicationDirPath()).filePath("vantry-server")},
        {"probe-interval", "ms between the probe's chat lines", "ms", "250"},
        {"table-size", "people at each table (1 to 4); more than one share a named table", "n",
         "1"},
        {"think",
         "ms a player waits before answering; default: the bot delay when tables are "
         "shared, otherwise 0",
         "ms"},
        {"connect", "join the server running on this loopback port (no measurements)", "port"},
        {"table", "with --connect: the shared table to sit at", "name", "friends"},
        {"deals", "with --connect: end once every player has finished this many deals", "n", "1"},
        {"chat-every", "with --connect: ms between the first player's chat lines; 0: none", "ms",
         "0"},
    });
    parser.process(app);
    const int players = parser.value("players").toInt();
    const int seconds = parser.value("seconds").toInt();
    const int tableSize = std::clamp(parser.value("table-size").toInt(), 1, 4);
    thinkMs = parser.isSet("think") ? parser.value("think").toInt()
              : tableSize > 1       ? parser.value("bot-delay").toInt()
                                    : 0;
    if (parser.isSet("connect"))
        return JoinRunningServer(app, static_cast<quint16>(parser.value("connect").toUInt()),
                                 players, parser.value("table").toStdString(),
                                 parser.value("deals").toInt(), seconds,
                                 parser.value("chat-every").toInt());

    QProcess server;
    QByteArray serverErrors;
    server.setProgram(parser.value("server"));
    server.setArguments({"--port", "0", "--seed", "1", "--bot-delay", parser.value("bot-delay"),
                         "--turn-time", "15", "--gather-time", "30", "--bot-level",
                         parser.value("bot-level"),
                         // Every player comes from this one address.
                         "--max-per-address", "1000000", "--connections-per-minute", "1000000",
                         "--logins-per-minute", "1000000"});
    QObject::connect(&server, &QProcess::readyReadStandardError,
                     [&] { serverErrors += server.readAllStandardError(); });
    server.start();
    if (!server.waitForStarted(5000) || !server.waitForReadyRead(5000)) {
        std::fprintf(stderr, "server_load: vantry-server did not start\n");
        return 1;
    }
    const QByteArray banner = server.readAllStandardOutput();
    const int colon = banner.indexOf(':', banner.indexOf("listening on"));
    const quint16 port = static_cast<quint16>(banner.mid(colon + 1).split(' ').value(0).toUInt());
    std::printf("server_load: %s", banner.constData());

    // The first seat is the probe: it plays like the others, but its only chat
    // lines are the timed ones.
    Probe probe;
    probe.clock.start();
    std::vector<Seat> seats(static_cast<std::size_t>(std::max(players, 1)));
    for (std::size_t i = 0; i < seats.size(); ++i) {
        seats[i].player = std::make_unique<ProtocolPlayer>(
            i == 0 ? std::string("probe") : "load" + std::to_string(i), i + 1);
        seats[i].player->chatty = i != 0;
        if (tableSize > 1) {
            // The probe sits at the first table with the first players.
            seats[i].key = "table:t" + std::to_string(i / static_cast<std::size_t>(tableSize));
            seats[i].player->readyAt = static_cast<std::size_t>(tableSize);
        }
    }
    ProbeThread probeThread(seats[0], probe, port, parser.value("probe-interval").toInt());
    probeThread.start();
    for (std::size_t i = 1; i < seats.size(); ++i) {
        seats[i].socket = new QTcpSocket(&app);
        Connect(seats[i], port, nullptr);
    }

    QTimer keepAlive;
    QObject::connect(&keepAlive, &QTimer::timeout, [&] {
        for (Seat& seat : std::span(seats).subspan(1))  // the probe is on its own thread
            if (seat.player->LoggedIn() && !seat.player->InDeal() && !seat.lost)
                Write(seat.socket, seat.player->KeepAlive());
    });
    keepAlive.start(5000);

    const double cpuBefore = CpuSeconds(server.processId());
    const double ownCpuBefore = CpuSeconds(QCoreApplication::applicationPid());
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    probeThread.quit();
    probeThread.wait();
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
    const double cpu = CpuSeconds(server.processId()) - cpuBefore;
    // The players' side: when it is short of CPU, deals slow down whatever the server does.
    const double ownCpu = CpuSeconds(QCoreApplication::applicationPid()) - ownCpuBefore;
    const QByteArray rss = StatusLine(server.processId(), "VmRSS:");
    const QByteArray peak = StatusLine(server.processId(), "VmHWM:");

    int deals = 0, idle = 0, lost = 0, errors = 0;
    std::uint64_t frames = framesSent;
    for (const Seat& seat : seats) {
        deals += seat.player->DealsFinished();
        frames += seat.player->FramesReceived();
        idle += seat.player->DealsFinished() == 0;
        lost += seat.lost && !seat.player->Closed();
        for (const std::string& e : seat.player->Errors()) {
            if (errors++ < 10)
                std::fprintf(stderr, "server_load: player error: %s\n", e.c_str());
        }
    }
    std::vector<double>& rtts = probe.roundTripsMs;
    if (probe.sentAt >= 0)  // the last line is still out: it counts for what it has waited
        rtts.push_back(static_cast<double>(probe.clock.nsecsElapsed() - probe.sentAt) / 1e6);
    const double max = rtts.empty() ? 0 : *std::max_element(rtts.begin(), rtts.end());
    const double perFrameUs = frames ? 1e6 * cpu / static_cast<double>(frames) : 0;
    for (Seat& seat : std::span(seats).subspan(1)) {
        seat.socket->disconnect();  // the sockets outlive the seats their handlers use
        seat.socket->abort();
    }
    server.terminate();
    server.waitForFinished(3000);
    serverErrors += server.readAllStandardError();
    const int complaints = static_cast<int>(serverErrors.count('\n'));
    if (complaints)
        std::fprintf(stderr, "server_load: the server complained:\n%s",
                     serverErrors.left(2000).constData());

    std::printf(
        "server_load: %d players at tables of %d, %.1f s: %d deals finished, %llu frames in and "
        "out\n"
        "server_load: server CPU %.2f s (%.1f%% of one core, %.2f us a frame), memory now %s, "
        "peak %s\n"
        "server_load: the players' side used %.2f s of CPU (%.1f%% of one core)\n"
        "server_load: probe chat round trip over %zu lines: median %.2f ms, 95th percentile "
        "%.2f ms, max %.2f ms\n"
        "server_load: %d players without a finished deal, %d connections lost, %d player "
        "errors, %d server complaints\n",
        players, tableSize, elapsed, deals, static_cast<unsigned long long>(frames), cpu,
        100.0 * cpu / elapsed, perFrameUs, rss.constData(), peak.constData(), ownCpu,
        100.0 * ownCpu / elapsed, rtts.size(), Percentile(rtts, 0.5), Percentile(rtts, 0.95), max,
        idle, lost, errors, complaints);
    std::printf(
        "server_load: result players=%d seconds=%.1f deals=%d frames=%llu cpu=%.3f "
        "cpu_per_frame_us=%.3f load_cpu=%.3f chat_p50_ms=%.3f chat_p95_ms=%.3f chat_max_ms=%.3f "
        "idle=%d "
        "lost=%d errors=%d complaints=%d\n",
        players, elapsed, deals, static_cast<unsigned long long>(frames), cpu, perFrameUs, ownCpu,
        Percentile(rtts, 0.5), Percentile(rtts, 0.95), max, idle, lost, errors, complaints);
    return (idle || lost || errors || complaints || rtts.empty()) ? 1 : 0;
}

// What the table client costs against an empty Qt Widgets window (1024 x 768,
// a 50 ms timer: empty_window, beside this program), in the same run:
//
// - idle: the client seated at a full table of the practice server, no deal
//   yet (the server's ready time is longer than the run);
// - deal: the client at a table whose deals follow one another (short turns,
//   quick bots, the client's own countdowns act for the player);
// - peak RSS of each.
//
// The empty window runs for the whole run; while a client runs, measuring
// windows alternate between the two processes, so that the machine's load
// falls on both alike. CPU is on-CPU time from the scheduler, per window;
// the figures are medians. The client's single-instance lock is per network
// namespace, so run it in a namespace of its own when other clients run:
//
//   unshare -n bash -c 'ip link set lo up; build-release/bin/client_cost_bench'
//   client_cost_bench [--seconds 10] [--rounds 5] [--settle 5] [--client PATH]

#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

QString BinPath(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// CPU seconds of a process's live threads so far, in nanoseconds from the
// scheduler (the clock ticks of /proc/PID/stat are 10 ms, too coarse for a
// process that idles at a fraction of a percent).
double CpuSeconds(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double total = 0;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + "/" + task + "/schedstat");
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().split(' ').first().toDouble() / 1e9;
    }
    return total;
}

// Peak resident set of a process, in MB.
double PeakRssMb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The environment of a Qt program: the offscreen platform unless one is given.
QProcessEnvironment ScreenEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// A loopback port the launch argument can carry (16-bit signed).
int FreePort() {
    for (int port = 21000 + static_cast<int>(getpid() % 5000); port < 32767; ++port) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, static_cast<quint16>(port)))
            return port;
    }
    return 0;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// CPU in percent of a core over `seconds`.
double CpuPercentOver(qint64 pid, double seconds) {
    const double before = CpuSeconds(pid);
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    return 100.0 * (CpuSeconds(pid) - before) / seconds;
}

void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning)
        return;
    p.kill();
    p.waitForFinished(5000);
}

struct Phase {
    std::vector<double> client;
    std::vector<double> empty;
    double clientPeakMb = 0;
};

// Runs the client against a practice server started with `serverOptions` and
// alternates measuring windows between it and the empty window.
Phase RunPhase(const char* label, const QString& clientPath, const QStringList& serverOptions,
               qint64 emptyPid, double seconds, int rounds, double settle) {
    Phase phase;
    const int port = FreePort();
    QProcess server;
    server.setProgram(BinPath("vantry-server"));
    server.setArguments(QStringList{"--port", QString::number(port), "--seed", "7"} +
                        serverOptions);
    server.setStandardOutputFile(QProcess::nullDevice());
    server.start();
    server.waitForStarted();
    QThread::msleep(300);

    // The client ends when its lobby's window is gone: the stand-in lobby
    // starts it and names its process.
    QProcess lobby;
    lobby.setProcessEnvironment(ScreenEnvironment());
    lobby.setProgram(BinPath("vantry-lobby"));
    lobby.setArguments({"--headless", "--server", "127.0.0.1", "--port", QString::number(port),
                        "--account", "bench", "--client", clientPath});
    lobby.setStandardErrorFile(QProcess::nullDevice());
    lobby.start();
    qint64 clientPid = 0;
    while (clientPid == 0 && lobby.waitForReadyRead(10000))
        while (lobby.canReadLine()) {
            const QByteArray line = lobby.readLine().trimmed();
            if (line.startsWith("client pid "))
                clientPid = line.mid(11).toLongLong();
        }
    if (clientPid == 0) {
        std::fprintf(stderr, "%s: the client did not start\n", label);
        Stop(lobby);
        Stop(server);
        return phase;
    }
    auto running = [clientPid] { return QFile::exists(QStringLiteral("/proc/%1").arg(clientPid)); };
    QThread::msleep(static_cast<unsigned long>(settle * 1000));
    for (int r = 0; r < rounds && running(); ++r) {
        phase.empty.push_back(CpuPercentOver(emptyPid, seconds));
        phase.client.push_back(CpuPercentOver(clientPid, seconds));
        std::fprintf(stderr, "%s round %d: empty %.3f%%  client %.3f%%\n", label, r + 1,
                     phase.empty.back(), phase.client.back());
    }
    if (!running())
        std::fprintf(stderr, "%s: the client ended early\n", label);
    phase.clientPeakMb = PeakRssMb(clientPid);
    kill(static_cast<pid_t>(clientPid), SIGKILL);
    Stop(lobby);
    Stop(server);
    return phase;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"seconds", "length of each measuring window", "s", "10"},
        {"rounds", "windows per process and phase", "n", "5"},
        {"settle", "seconds the client runs before measuring", "s", "5"},
        {"client", "the client to measure (another build of it)", "path", BinPath("vantry")},
    });
    parser.process(app);
    const double seconds = std::max(0.5, parser.value("seconds").toDouble());
    const int rounds = std::max(1, parser.value("rounds").toInt());
    const double settle = std::max(0.0, parser.value("settle").toDouble());

    QProcess empty;
    empty.setProcessEnvironment(ScreenEnvironment());
    empty.setProgram(BinPath("empty_window"));
    empty.start();
    if (!empty.waitForStarted()) {
        std::fprintf(stderr, "empty_window did not start\n");
        return 1;
    }
    QThread::msleep(static_cast<unsigned long>(settle * 1000));

    const Phase idle = RunPhase("idle", parser.value("client"), {"--ready-time", "3600"},
                                empty.processId(), seconds, rounds, settle);
    const Phase deal =
        RunPhase("deal", parser.value("client"),
                 {"--ready-time", "1", "--turn-time", "2", "--grace", "1", "--bot-delay", "100"},
                 empty.processId(), seconds, rounds, settle);
    const double emptyPeakMb = PeakRssMb(empty.processId());
    Stop(empty);

    auto row = [](const char* what, double client, double reference, const char* unit) {
        std::printf("%-10s %10.3f %s %10.3f %s %8.2fx\n", what, client, unit, reference, unit,
                    reference > 0 ? client / reference : 0.0);
    };
    std::printf("%-10s %13s %13s %9s\n", "", "client", "empty window", "ratio");
    row("idle CPU", Median(idle.client), Median(idle.empty), "% ");
    row("deal CPU", Median(deal.client), Median(deal.empty), "% ");
    row("peak RSS", std::max(idle.clientPeakMb, deal.clientPeakMb), emptyPeakMb, "MB");
    const bool complete = static_cast<int>(idle.client.size()) == rounds &&
                          static_cast<int>(deal.client.size()) == rounds;
    return complete ? 0 : 1;
}

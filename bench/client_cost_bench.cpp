// What the table client costs against a window that draws what the table
// draws (table_window, beside this program: the table picture and a line of
// text in the client's font, 1024 x 768, a 50 ms timer), in the same run, on
// the offscreen platform and on a virtual X server (Xvfb, 1280 x 1024):
//
// - idle: the client seated at a full table of the practice server, no deal
//   yet (the server's ready time is longer than the run);
// - deal: the client at a table whose deals follow one another (short turns,
//   quick bots, the client's own countdowns act for the player);
// - pane: seated and idle with the advertisement panes showing a page served
//   here on loopback (the web helper and the engine's processes counted in,
//   CPU and memory);
// - peak and steady RSS of each; start-up: from the client's exec to its
//   login frame arriving at the server and to its first paint, against the
//   table window's first paint (both write the moment to the file named by
//   VANTRY_FIRST_PAINT_LOG).
//
// The table window runs for the whole of each screen's run; while a client
// runs, measuring windows alternate between the two processes, so that the
// machine's load falls on both alike. CPU is on-CPU time from the scheduler,
// per window; the figures are medians. The client's single-instance lock is
// per network namespace, so run it in a namespace of its own when other
// clients run:
//
//   unshare -n bash -c 'ip link set lo up; build-release/bin/client_cost_bench'
//   client_cost_bench [--seconds 10] [--rounds 5] [--settle 5] [--client PATH]
//                     [--screens offscreen,x]

#include <time.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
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

// A line of /proc/PID/status in MB (VmHWM: the peak, VmRSS: now).
double StatusMb(qint64 pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field)))
                       .trimmed()
                       .split(' ')
                       .first()
                       .toDouble() /
                   1024.0;
    return 0;
}

// The fields of /proc/PID/stat after the command's name.
QList<QByteArray> StatFields(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// A process and its descendants (the web helper runs the engine's own
// processes under it).
std::vector<qint64> Tree(qint64 pid) {
    std::multimap<qint64, qint64> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 p = entry.toLongLong(&ok);
        const QList<QByteArray> fields = ok ? StatFields(p) : QList<QByteArray>{};
        if (fields.size() > 1)
            children.emplace(fields[1].toLongLong(), p);
    }
    std::vector<qint64> tree{pid};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i]);
        for (auto it = first; it != last; ++it)
            tree.push_back(it->second);
    }
    return tree;
}

double TreeMb(qint64 pid, const char* field) {
    double total = 0;
    for (qint64 p : Tree(pid))
        total += StatusMb(p, field);
    return total;
}

double BootSeconds() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// When the process was started (exec'd by its lobby), in seconds since boot;
// the kernel counts in clock ticks.
double StartSeconds(qint64 pid) {
    const QList<QByteArray> fields = StatFields(pid);
    return fields.size() > 19 ? fields[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK))
                              : 0;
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

// Lets the event loop run (the page server answers from it) for `seconds`.
void Pass(double seconds) {
    const double end = BootSeconds() + seconds;
    while (BootSeconds() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// CPU of a process and its descendants in percent of a core over `seconds`.
double CpuPercentOver(qint64 pid, double seconds) {
    auto treeCpu = [pid] {
        double total = 0;
        for (qint64 p : Tree(pid))
            total += CpuSeconds(p);
        return total;
    };
    const double before = treeCpu();
    Pass(seconds);
    return 100.0 * (treeCpu() - before) / seconds;
}

void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning)
        return;
    p.kill();
    p.waitForFinished(5000);
}

// Answers every request with a small page, like an advertisement.
class PageServer {
  public:
    PageServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray body =
                        "<html><body style='margin:0;background:#2a6'>"
                        "<p style='font:bold 13px sans-serif;color:#fff'>广告 Ad</p></body></html>";
                    s->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                        "Connection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString Address() const {
        return QStringLiteral("http://127.0.0.1:%1/ad").arg(server_.serverPort());
    }

  private:
    QTcpServer server_;
};

struct Phase {
    std::vector<double> client;
    std::vector<double> window;
    double clientPeakMb = 0;
    double clientSteadyMb = 0;
    double startToLoginMs = 0;
    double startToPaintMs = 0;
};

// Milliseconds from the start of process `pid` to the first paint written
// to `log`, waiting for it up to `wait` seconds; 0 when none came.
double StartToPaintMs(qint64 pid, const QString& log, double wait) {
    const double started = StartSeconds(pid);
    for (double deadline = BootSeconds() + wait; BootSeconds() < deadline; Pass(0.1)) {
        QFile f(log);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray line = f.readLine().trimmed();
            if (!line.isEmpty())
                return line.toDouble() - 1000 * started;
        }
    }
    return 0;
}

// Runs the client against a practice server started with `serverOptions` and
// alternates measuring windows between it and the table window.
Phase RunPhase(const char* label, const QString& clientPath, const QStringList& serverOptions,
               QProcessEnvironment env, qint64 windowPid, double seconds, int rounds,
               double settle) {
    Phase phase;
    QTemporaryDir scratch;
    const QString paintLog = scratch.filePath("first-paint");
    env.insert("VANTRY_FIRST_PAINT_LOG", paintLog);
    const int port = FreePort();
    QProcess server;
    server.setProgram(BinPath("vantry-server"));
    server.setArguments(QStringList{"--port", QString::number(port), "--seed", "7", "--verbose"} +
                        serverOptions);
    // The server logs every frame: the login frame's line (type 18) is
    // timed, the rest read and let go.
    double loginAt = 0;
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&server, &loginAt] {
        while (server.canReadLine())
            if (server.readLine().contains("in  type 18 ") && loginAt == 0)
                loginAt = BootSeconds();
    });
    server.start();
    server.waitForStarted();
    Pass(0.3);

    // The client ends when its lobby's window is gone: the stand-in lobby
    // starts it and names its process.
    QProcess lobby;
    lobby.setProcessEnvironment(env);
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
    // What the lobby prints from now on is let go.
    QObject::connect(&lobby, &QProcess::readyReadStandardOutput, [&lobby] { lobby.readAll(); });
    for (double deadline = BootSeconds() + 20; loginAt == 0 && BootSeconds() < deadline;)
        Pass(0.02);
    if (loginAt > 0)
        phase.startToLoginMs = 1000 * (loginAt - StartSeconds(clientPid));
    phase.startToPaintMs = StartToPaintMs(clientPid, paintLog, 20);
    auto running = [clientPid] { return QFile::exists(QStringLiteral("/proc/%1").arg(clientPid)); };
    Pass(settle);
    for (int r = 0; r < rounds && running(); ++r) {
        phase.window.push_back(CpuPercentOver(windowPid, seconds));
        phase.client.push_back(CpuPercentOver(clientPid, seconds));
        std::fprintf(stderr, "%s round %d: window %.3f%%  client %.3f%%\n", label, r + 1,
                     phase.window.back(), phase.client.back());
    }
    if (!running())
        std::fprintf(stderr, "%s: the client ended early\n", label);
    phase.clientPeakMb = TreeMb(clientPid, "VmHWM:");
    phase.clientSteadyMb = TreeMb(clientPid, "VmRSS:");
    const std::vector<qint64> tree = Tree(clientPid);
    for (qint64 p : tree)
        kill(static_cast<pid_t>(p), SIGKILL);
    Stop(lobby);
    Stop(server);
    return phase;
}

// A virtual X server of its own (Xvfb picks a free display); empty when
// there is none.
QString StartXvfb(QProcess& xvfb) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    xvfb.setProgram("Xvfb");
    xvfb.setArguments({"-displayfd", QString::number(fds[1]), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp"});
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    xvfb.setChildProcessModifier([fd = fds[0]] { ::close(fd); });
    xvfb.start();
    ::close(fds[1]);
    QByteArray number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    ::close(fds[0]);
    return number.isEmpty() ? QString() : ":" + QString::fromLatin1(number);
}

bool RunScreen(const QString& screen, const QString& clientPath, double seconds, int rounds,
               double settle) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess xvfb;
    if (screen == "x") {
        const QString display = StartXvfb(xvfb);
        if (display.isEmpty()) {
            std::fprintf(stderr, "no virtual X server (Xvfb)\n");
            return false;
        }
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
    } else {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    // The web engine refuses its sandbox to root (CI containers).
    if (geteuid() == 0)
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QTemporaryDir scratch;
    QProcessEnvironment windowEnv = env;
    windowEnv.insert("VANTRY_FIRST_PAINT_LOG", scratch.filePath("first-paint"));
    QProcess window;
    window.setProcessEnvironment(windowEnv);
    window.setProgram(BinPath("table_window"));
    window.start();
    if (!window.waitForStarted()) {
        std::fprintf(stderr, "table_window did not start\n");
        return false;
    }
    const qint64 windowPid = window.processId();
    const double windowPaintMs = StartToPaintMs(windowPid, scratch.filePath("first-paint"), 20);
    Pass(settle);

    PageServer pages;
    const Phase idle = RunPhase("idle", clientPath, {"--ready-time", "3600"}, env, windowPid,
                                seconds, rounds, settle);
    const Phase deal =
        RunPhase("deal", clientPath,
                 {"--ready-time", "1", "--turn-time", "2", "--grace", "1", "--bot-delay", "100"},
                 env, windowPid, seconds, rounds, settle);
    const Phase pane =
        RunPhase("pane", clientPath, {"--ready-time", "3600", "--ad-address", pages.Address()}, env,
                 windowPid, seconds, rounds, settle);
    const double windowPeakMb = StatusMb(windowPid, "VmHWM:");
    const double windowSteadyMb = StatusMb(windowPid, "VmRSS:");
    Stop(window);
    Stop(xvfb);

    auto row = [](const char* what, double client, double reference, const char* unit) {
        std::printf("%-22s %10.3f %s %10.3f %s %8.2fx\n", what, client, unit, reference, unit,
                    reference > 0 ? client / reference : 0.0);
    };
    std::printf("screen: %s\n", screen == "x" ? "virtual X server (Xvfb 1280x1024)" : "offscreen");
    std::printf("%-22s %13s %13s %9s\n", "", "client", "table window", "ratio");
    row("idle CPU", Median(idle.client), Median(idle.window), "% ");
    row("deal CPU", Median(deal.client), Median(deal.window), "% ");
    row("peak RSS", std::max(idle.clientPeakMb, deal.clientPeakMb), windowPeakMb, "MB");
    row("steady RSS (idle)", idle.clientSteadyMb, windowSteadyMb, "MB");
    row("pane: idle CPU", Median(pane.client), Median(pane.window), "% ");
    row("pane: peak RSS", pane.clientPeakMb, windowPeakMb, "MB");
    row("pane: steady RSS", pane.clientSteadyMb, windowSteadyMb, "MB");
    std::printf("%-22s %10.0f ms\n", "exec to login frame", idle.startToLoginMs);
    row("exec to first paint", idle.startToPaintMs, windowPaintMs, "ms");
    std::printf("\n");
    std::fflush(stdout);
    return static_cast<int>(idle.client.size()) == rounds &&
           static_cast<int>(deal.client.size()) == rounds &&
           static_cast<int>(pane.client.size()) == rounds;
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
        {"screens", "offscreen, x (a virtual X server) or both", "list", "offscreen,x"},
    });
    parser.process(app);
    const double seconds = std::max(0.5, parser.value("seconds").toDouble());
    const int rounds = std::max(1, parser.value("rounds").toInt());
    const double settle = std::max(0.0, parser.value("settle").toDouble());
    bool complete = true;
    for (const QString& screen : parser.value("screens").split(','))
        complete = RunScreen(screen.trimmed(), parser.value("client"), seconds, rounds, settle) &&
                   complete;
    return complete ? 0 : 1;
}

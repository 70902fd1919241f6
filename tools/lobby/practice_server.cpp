/*
 * Runs vantry-server as a child process and learns its ports from what the child prints. Start
 * builds the arguments for the chosen reach and calls Launch. Launch starts the process, arranges
 * for the kernel to signal the child when the lobby dies, and reads lines until ListeningPort has
 * found the game port and, for friends, the status port. port_ and statusPort_ are reset at each
 * launch and filled only from those lines. The destructor asks a running child to end and kills it
 * if it is still running after two seconds.
 */
#include "practice_server.h"

#include <sys/prctl.h>
#include <csignal>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>

namespace vantry::lobby {

std::optional<quint16> ListeningPort(const QString& line, const QString& what) {
    const QRegularExpression pattern("^vantry-server " + QRegularExpression::escape(what) +
                                     " on \\S*:(\\d{1,5})\\b");
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    // Five digits reach 99999, so the range is checked again; port 0 names no listening port and
    // is refused as well.
    const uint port = m.captured(1).toUInt();
    if (port == 0 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

PracticeServer::~PracticeServer() {
    if (process_.state() == QProcess::NotRunning)
        return;
    // On Unix, terminate sends SIGTERM. The child then has two seconds to exit before it is
    // killed.
    process_.terminate();
    if (!process_.waitForFinished(2000))
        process_.kill();
}

namespace {

// A free loopback port the launch argument can carry (a 16-bit signed
// number); the server's own choice for port 0 comes from the kernel's
// ephemeral range, above that.
quint16 FreeLoopbackPort() {
    // Each attempt binds a throwaway loopback listener to a random port in [20000, 32000). The
    // listener closes when `probe` leaves scope, which frees the port for the server. After 200
    // failures the function returns 0, and the server is then started with "--port 0".
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = static_cast<quint16>(QRandomGenerator::global()->bounded(20000, 32000));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}

}  // namespace

// Friends mode always asks for the same fixed ports on every address, so one failure ends it.
// Alone mode retries with a fresh port, at most five launches in all.
bool PracticeServer::Start(const QString& program, Reach reach, QString* error) {
    // Alone, another program may take the port between the probe and the
    // server's start: then another port is tried.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QStringList arguments;
        if (reach == Reach::Friends) {
            arguments << "--listen"
                      << "0.0.0.0"
                      << "--port" << QString::number(kFriendsPort) << "--status-port"
                      << QString::number(kFriendsStatusPort);
        } else {
            arguments << "--port" << QString::number(FreeLoopbackPort());
        }
        if (Launch(program, arguments, reach == Reach::Friends, error))
            return true;
        // FailedToStart means the program itself could not be run, so trying another port would
        // not help.
        if (reach == Reach::Friends || process_.error() == QProcess::FailedToStart)
            return false;
    }
    return false;
}

bool PracticeServer::Launch(const QString& program, const QStringList& arguments, bool wantStatus,
                            QString* error) {
    // Cleared first, so that the loop below waits for values printed by this launch and not left
    // over from an earlier one. `error` must point to a string, since it is written without a
    // check.
    port_ = 0;
    statusPort_.reset();
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // The modifier runs in the child before exec. PR_SET_PDEATHSIG makes the kernel send it
    // SIGTERM when its parent goes away.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start(program, arguments);
    if (!process_.waitForStarted(5000)) {
        *error = process_.errorString();
        return false;
    }
    // A single ten-second budget covers all the lines, not each wait separately.
    QDeadlineTimer deadline(10000);
    // Alone mode needs only the game port, while Friends mode also waits for the status line. The
    // two lines may arrive in either order.
    while (port_ == 0 || (wantStatus && !statusPort_)) {
        // Complete lines that are already buffered are consumed before blocking. A failed wait,
        // through timeout or the child's exit, turns the child's stderr, if any, into the error
        // text.
        if (!process_.canReadLine() &&
            !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            const QString said = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
            *error = said.isEmpty() ? QStringLiteral("vantry-server did not start") : said;
            process_.kill();
            process_.waitForFinished(2000);
            return false;
        }
        while (process_.canReadLine()) {
            const QString line = QString::fromLocal8Bit(process_.readLine()).trimmed();
            if (const auto p = ListeningPort(line, "listening"))
                port_ = *p;
            if (const auto p = ListeningPort(line, "status"))
                statusPort_ = *p;
        }
    }
    // What the server says later is read and let go, so that a full pipe
    // never stops it.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_,
                     [this] { process_.readAllStandardOutput(); });
    QObject::connect(&process_, &QProcess::readyReadStandardError, &process_,
                     [this] { process_.readAllStandardError(); });
    return true;
}

}  // namespace vantry::lobby

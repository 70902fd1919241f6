/*
 * Implements the platform ports on Qt. A TCP socket hands received bytes and peer closes to
 * callbacks and asks the kernel to close a dead path. Named timers report every firing through one
 * callback and keep a stack of Firing records, reached through firing_, that Start, Stop and
 * IsRunning consult while a handler runs. Window messaging posts through link::Outbox, which a Qt
 * timer retries, and drains link::WindowEndpoint from a socket notifier. Message boxes, random
 * numbers, the single-instance lock and file locations complete the set.
 */
#include "adapters.h"

#include "file_places.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTime>
#include <QUrl>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vantry::qt {

using platform::SocketState;
using platform::TimerId;

// --- socket ------------------------------------------------------------------

QtSocket::QtSocket(std::function<void(std::span<const std::uint8_t>)> onBytes,
                   std::function<void()> onClosedByPeer)
    : onBytes_(std::move(onBytes)), onClosedByPeer_(std::move(onClosedByPeer)) {
    // Qt's low-delay option turns off Nagle's algorithm, so small writes leave at once instead of
    // waiting to be merged.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The span handed to onBytes_ points into a QByteArray that lives only for this call, so a
    // callback that keeps the bytes must copy them.
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray data = socket_.readAll();
        onBytes_({reinterpret_cast<const std::uint8_t*>(data.constData()),
                  static_cast<std::size_t>(data.size())});
    });
    // The keep-alive options are set only once connected, on the descriptor Qt then holds.
    connect(&socket_, &QTcpSocket::connected, this, [this] { WatchForDeadPath(); });
    // Close() raises closing_ around its abort, so a disconnect that Close() itself causes is not
    // reported as the peer's.
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (!closing_)
            onClosedByPeer_();
    });
}

void QtSocket::WatchForDeadPath() {
    // The system's keep-alive probes cover the quiet stretches of a deal;
    // the user timeout bounds how long sent bytes may wait for their
    // acknowledgement, and so the probes too.
    const int fd = static_cast<int>(socket_.socketDescriptor());
    // No descriptor means the socket is not open, and there is nothing to configure.
    if (fd < 0)
        return;
    const int on = 1;
    // Integer division throughout: were kDeadPathSeconds 60, probing starts after 30 idle seconds,
    // then 30 / 5 = 6 probes 5 s apart, and unacknowledged data is given up after 60000 ms.
    const int idleSeconds = platform::kDeadPathSeconds / 2;
    const int probeSeconds = 5;
    const int probes = platform::kDeadPathSeconds / 2 / probeSeconds;
    const unsigned int timeoutMs = platform::kDeadPathSeconds * 1000u;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &probeSeconds, sizeof probeSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeoutMs, sizeof timeoutMs);
}

void QtSocket::Connect(const std::string& host, std::uint16_t port) {
    socket_.connectToHost(QString::fromStdString(host), port);
}

void QtSocket::Close() {
    closing_ = true;
    socket_.abort();
    closing_ = false;
}

SocketState QtSocket::State() const {
    switch (socket_.state()) {
        case QAbstractSocket::ConnectedState:
            return SocketState::Connected;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return SocketState::Connecting;
        default:
            return SocketState::Closed;
    }
}

void QtSocket::Send(std::span<const std::uint8_t> bytes) {
    socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// --- timers ------------------------------------------------------------------

QtTimers::QtTimers(std::function<void(TimerId)> onFire) : onFire_(std::move(onFire)) {}

QTimer& QtTimers::TimerFor(TimerId id) {
    // Timers are created on first use and owned by the map. The lambda captures the QTimer's
    // address, which stays valid because the map only ever holds it through unique_ptr.
    auto& slot = timers_[id];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        slot->setTimerType(Qt::PreciseTimer);
        QObject::connect(slot.get(), &QTimer::timeout,
                         [this, id, timer = slot.get()] { Fire(id, *timer); });
    }
    return *slot;
}

QtTimers::Firing* QtTimers::FiringOf(TimerId id) const {
    for (Firing* f = firing_; f; f = f->outer)
        if (f->id == id)
            return f;
    return nullptr;
}

void QtTimers::Fire(TimerId id, QTimer& timer) {
    // A timer whose handler stopped it and then waited in a nested loop still
    // runs in Qt until that handler ends; to its users it is stopped.
    if (const Firing* running = FiringOf(id); running && running->stopped)
        return;
    if (id == TimerId::Bong) {
        tickLog_.Ticked(timer.interval());
        heapLog_.Ticked();
    }
    // The record lives on this stack frame, so it is valid exactly while onFire_ runs. A firing
    // inside another marks the outer one pumped, because it can only run from the outer handler's
    // nested loop.
    Firing firing{id, firing_};
    if (firing_)
        firing_->pumped = true;
    firing_ = &firing;
    onFire_(id);
    firing_ = firing.outer;
    // A stop the handler requested and did not undo with Start is carried out only now, after the
    // handler has returned.
    if (firing.stopped)
        timer.stop();
}

void QtTimers::Start(TimerId id, int intervalMs) {
    QTimer& timer = TimerFor(id);
    if (Firing* running = FiringOf(id); running && running->stopped) {
        running->stopped = false;
        // The Qt timer is left running only when no nested loop ran and the interval is the same;
        // otherwise it restarts, so the next tick is a full interval from now.
        if (!running->pumped && timer.isActive() && timer.interval() == intervalMs)
            return;
    }
    if (id == TimerId::Bong)
        tickLog_.Started(intervalMs);
    timer.start(intervalMs);
}

void QtTimers::Stop(TimerId id) {
    // Inside the timer's own handler the stop is only recorded; Fire applies it afterwards.
    if (Firing* running = FiringOf(id)) {
        running->stopped = true;
        return;
    }
    if (auto it = timers_.find(id); it != timers_.end())
        it->second->stop();
}

bool QtTimers::IsRunning(TimerId id) const {
    if (const Firing* running = FiringOf(id); running && running->stopped)
        return false;
    auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

std::int64_t QtTimers::NowMs() const {
    // The clock starts on the first call and is shared by every instance, so NowMs counts
    // milliseconds since that first call.
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

platform::TimeOfDay QtTimers::LocalTime() const {
    const QTime now = QTime::currentTime();
    return {now.hour(), now.minute(), now.second()};
}

void QtTimers::PumpWait(double seconds) {
    if (firing_)
        firing_->pumped = true;
    QEventLoop loop;
    // Fractional milliseconds are truncated: 0.0255 s waits 25 ms.
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// --- windows -----------------------------------------------------------------

constexpr int kOutboxRetryMs = 20;
constexpr int kFlushAtExitMs = 1000;

QtWindowSystem::QtWindowSystem(std::function<void(const platform::WindowMessage&)> onMessage)
    : onMessage_(std::move(onMessage)) {
    clock_.start();
    outboxTimer_.setInterval(kOutboxRetryMs);
    // The timer runs only while posts wait, retrying every kOutboxRetryMs and stopping itself once
    // the outbox is empty.
    QObject::connect(&outboxTimer_, &QTimer::timeout, [this] {
        outbox_.Pump(clock_.elapsed());
        if (outbox_.Empty())
            outboxTimer_.stop();
    });
}

// The last messages (the lobby restored, a reply) still reach a lobby that
// is slow to read, but the process does not wait long for them.
QtWindowSystem::~QtWindowSystem() {
    // Blocks the destructor for at most kFlushAtExitMs.
    outbox_.Flush(kFlushAtExitMs);
    if (outbox_.Dropped() > 0)
        qWarning("vantry: %d window messages could not be delivered", outbox_.Dropped());
}

bool QtWindowSystem::WindowExists(std::string_view title) {
    return link::WindowExists(title);
}

bool QtWindowSystem::Post(std::string_view title, const platform::WindowMessage& m) {
    // The result tells only whether the window exists; the message may still be waiting in the
    // outbox.
    const bool exists = outbox_.Post(title, {m.number, m.wParam, m.lParam}, clock_.elapsed());
    if (!outbox_.Empty() && !outboxTimer_.isActive())
        outboxTimer_.start();
    return exists;
}

void QtWindowSystem::Listen(std::string_view ownTitle) {
    // The old notifier goes first, so no notifier watches the descriptor while the endpoint is
    // bound again or fails to bind.
    notifier_.reset();
    if (!endpoint_.Bind(ownTitle)) {
        qWarning("vantry: cannot receive window messages as \"%s\"", std::string(ownTitle).c_str());
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(endpoint_.Fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        // Each activation drains every waiting datagram, because Receive returns nothing once the
        // queue is empty.
        while (auto m = endpoint_.Receive())
            onMessage_({m->number, m->wParam, m->lParam});
    });
}

void QtWindowSystem::StopListening() {
    notifier_.reset();
    endpoint_.Close();
}

void QtWindowSystem::StartWindowDrag(std::string_view windowName) {
    if (onStartDrag)
        onStartDrag(windowName);
}

// --- message boxes and process -----------------------------------------------

void QtMessageBoxes::Show(std::string_view text, std::string_view title) {
    // Also on standard error, so that a run without a screen shows what was said.
    qWarning("vantry: message box: %.*s", static_cast<int>(text.size()), text.data());
    QMessageBox box(
        QMessageBox::Warning, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok);
    box.exec();
}

int QtRandom::Below(int n) {
    // bounded(n) yields 0 to n-1; a zero or negative n gives 0 instead of calling it.
    return n > 0 ? static_cast<int>(QRandomGenerator::global()->bounded(n)) : 0;
}

bool QtProcess::AcquireInstanceLock() {
    return lock_.Acquire("vantry-instance");
}

void QtProcess::Quit() {
    QCoreApplication::exit(0);
}

files::FileLocations QtProcess::Files() const {
    // Locations are worked out on the first call and the cached copy is returned afterwards.
    if (!files_)
        files_ = CurrentFileLocations();
    return *files_;
}

bool QtProcess::OpenAddress(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace vantry::qt

/*
 * Connects the lobby's window endpoint and the client process to the Qt event loop. Open binds the
 * endpoint and watches its descriptor with a socket notifier, so Drain runs whenever data can be
 * read. SetReadInterval can swap that notifier for a timer that drains at a fixed pace. Drain
 * turns each queued message into a MessageReceived signal. StartClient wires the process signals
 * only once, keeps the caption that PostToClient addresses, and launches the program.
 */
#include "lobby_session.h"

namespace vantry::lobby {

bool LobbySession::Open(const std::string& title) {
    if (!window_.Bind(title))
        return false;
    notifier_ = std::make_unique<QSocketNotifier>(window_.Fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &LobbySession::Drain);
    return true;
}

void LobbySession::CloseWindow() {
    readTimer_.stop();
    notifier_.reset();
    window_.Close();
}

void LobbySession::SetReadInterval(int ms) {
    if (!notifier_)
        return;
    // A positive interval disables the notifier so only the timer drains. Zero or less re-enables
    // the notifier and leaves the timer stopped.
    notifier_->setEnabled(ms <= 0);
    readTimer_.stop();
    if (ms > 0) {
        readTimer_.setInterval(ms);
        // UniqueConnection stops repeated calls from connecting Drain to the timer more than once.
        connect(&readTimer_, &QTimer::timeout, this, &LobbySession::Drain, Qt::UniqueConnection);
        readTimer_.start();
    }
}

void LobbySession::Drain() {
    while (auto m = window_.Receive())
        Q_EMIT MessageReceived(m->number, m->wParam, m->lParam);
}

void LobbySession::StartClient(const QString& program, const std::string& argument,
                               const std::string& clientCaption) {
    clientCaption_ = clientCaption;
    if (!signalsConnected_) {
        signalsConnected_ = true;
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        connect(&process_, &QProcess::started, this,
                [this] { Q_EMIT ClientStarted(process_.processId()); });
        connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus s) {
            Drain();  // the last messages the client posted before it ended
            Q_EMIT ClientExited(code, s == QProcess::CrashExit);
        });
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                Q_EMIT ClientFailedToStart();
        });
    }
    process_.start(program, {QString::fromStdString(argument)});
}

bool LobbySession::PostToClient(std::uint32_t number, std::uint32_t wParam) {
    return link::PostMessageTo(clientCaption_, {number, wParam, 0});
}

}  // namespace vantry::lobby

/*
 * Drives the web helper process from the client side. Navigate checks an address, starts the
 * helper on first use and writes it a "load" line. Read splits the helper's output into lines,
 * which Line turns into sink events or, on X11, into Embed calls that wrap the helper's native
 * window in a container inside the pane's host. Without embedding, the event filter on each host
 * and its top-level window calls Follow, which sends "place" and "show" lines only when the host's
 * screen rectangle or visibility differs from what was last told. SetHosts must come before
 * Navigate, because a pane without a host is ignored and StartHelper installs filters only on the
 * hosts set by then.
 */
#include "web_panes.h"

#include "file_places.h"

#include <QEvent>
#include <QGuiApplication>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>

namespace vantry::qt {
namespace {

// Any id other than First maps to 1, so the index is always 0 or 1.
std::size_t Index(platform::WebPaneId pane) {
    return pane == platform::WebPaneId::First ? 0 : 1;
}

platform::WebPaneId Id(std::size_t index) {
    return index == 0 ? platform::WebPaneId::First : platform::WebPaneId::Second;
}

bool IsWebScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

}  // namespace

void QtWebPanes::SetHosts(QWidget* first, QWidget* second) {
    panes_[0].host = first;
    panes_[1].host = second;
}

QWidget* QtWebPanes::View(platform::WebPaneId pane) const {
    return panes_[Index(pane)].view;
}

bool QtWebPanes::StartHelper() {
    // Only the first call starts the process; later calls just report whether it still runs, so a
    // helper that failed to start or has ended is not started again here.
    if (helperTried_)
        return helper_.state() != QProcess::NotRunning;
    helperTried_ = true;
    // A window of another process can be taken into ours on X11 only.
    embed_ = QGuiApplication::platformName() == QLatin1String("xcb");
    helper_.setProgram(QString::fromStdString(CurrentFileLocations().webHelperFile));
    helper_.setArguments(embed_ ? QStringList{"--embed"} : QStringList{});
    helper_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&helper_, &QProcess::readyReadStandardOutput, this, [this] { Read(); });
    QObject::connect(&helper_, &QProcess::finished, this, [this] { Ended(); });
    helper_.start();
    // On failure Navigate drops the address, and every later call returns false because the state
    // stays NotRunning.
    if (!helper_.waitForStarted(5000)) {
        std::fprintf(stderr, "advertisement panes: no web helper (%s)\n",
                     helper_.errorString().toUtf8().constData());
        return false;
    }
    if (!embed_)
        for (Pane& pane : panes_)
            if (pane.host) {
                // Tool windows must follow both the host's own moves and its top-level window's
                // moves and state changes; the "over" line names that window so the helper's tool
                // windows stay above it.
                pane.host->installEventFilter(this);
                pane.host->window()->installEventFilter(this);
                Tell("over " + QByteArray::number(pane.host->window()->winId()));
            }
    return true;
}

void QtWebPanes::Navigate(platform::WebPaneId pane, const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    Pane& p = panes_[Index(pane)];
    if (!p.host || !url.isValid() || !IsWebScheme(url) || !StartHelper())
        return;
    // Set before the helper answers; Line ignores a pane until this is set, and Ended reports
    // failure only for panes that have it.
    p.navigated = true;
    Tell("load " + QByteArray::number(Index(pane) + 1) + ' ' + url.toEncoded());
    // The helper shows a freshly loaded tool window with the last show state it was told (hidden
    // by default), so the current place and visibility go out right away.
    if (!embed_)
        Follow(Index(pane));
}

void QtWebPanes::Tell(const QByteArray& line) {
    if (helper_.state() == QProcess::Running)
        helper_.write(line + '\n');
}

void QtWebPanes::Read() {
    // A partial line stays buffered until a later readyRead completes it.
    while (helper_.canReadLine())
        Line(helper_.readLine().trimmed());
    // No line of the helper's is this long: it is not speaking our language.
    if (helper_.bytesAvailable() > 4096)
        helper_.readAll();
}

void QtWebPanes::Line(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 3)
        return;
    const int pane = words[1].toInt() - 1;
    // For example, "loaded 2 1" becomes DocumentComplete for the Second pane, and "loaded 2 0"
    // becomes NavigationFailed.
    if (pane < 0 || pane > 1 || !panes_[static_cast<std::size_t>(pane)].navigated)
        return;
    const auto index = static_cast<std::size_t>(pane);
    if (words[0] == "loaded") {
        sink_(Id(index), words[2] == "1" ? platform::WebPaneEvent::DocumentComplete
                                         : platform::WebPaneEvent::NavigationFailed);
    } else if (words[0] == "window" && embed_) {
        bool ok = false;
        const WId window = words[2].toULongLong(&ok);
        if (ok && window != 0)
            Embed(index, window);
    }
}

// A window of the helper's that replaces an earlier one takes its place.
void QtWebPanes::Embed(std::size_t index, WId window) {
    Pane& pane = panes_[index];
    if (!pane.host)
        return;
    // The old container and layout go first; if fromWinId fails, the pane is left empty with a
    // null view.
    delete pane.view;
    delete pane.host->layout();
    QWindow* foreign = QWindow::fromWinId(window);
    if (!foreign)
        return;
    pane.view = QWidget::createWindowContainer(foreign, pane.host);
    auto* layout = new QVBoxLayout(pane.host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane.view);
    pane.view->show();
}

// The helper ended before the client: the pages it showed are gone.
void QtWebPanes::Ended() {
    std::fprintf(stderr, "advertisement panes: the web helper ended\n");
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        Pane& pane = panes_[i];
        delete pane.view;
        if (pane.host)
            delete pane.host->layout();
        // Clearing the flag means the sink hears of each pane's failure once.
        if (pane.navigated) {
            pane.navigated = false;
            sink_(Id(i), platform::WebPaneEvent::NavigationFailed);
        }
    }
}

void QtWebPanes::End() {
    if (helper_.state() == QProcess::NotRunning)
        return;
    // Disconnecting first keeps this deliberate exit from running Ended and failing the panes.
    QObject::disconnect(&helper_, nullptr, this, nullptr);
    // Its input ending tells the helper to go.
    helper_.closeWriteChannel();
    // The helper gets two seconds to leave on its own, then it is killed and given two more.
    if (!helper_.waitForFinished(2000)) {
        helper_.kill();
        helper_.waitForFinished(2000);
    }
}

// Tool windows: the helper keeps each pane's window where the pane is.
bool QtWebPanes::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            // Moving the table's window shifts both panes, so every navigated pane is checked;
            // Follow sends only what changed.
            for (std::size_t i = 0; i < panes_.size(); ++i)
                if (panes_[i].navigated)
                    Follow(i);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void QtWebPanes::Follow(std::size_t index) {
    Pane& pane = panes_[index];
    if (!pane.host)
        return;
    const QByteArray number = QByteArray::number(index + 1);
    // Host origin in global coordinates plus the host's size: a host at 10,20 in a window whose
    // client area is at 100,200 gives place 110,220.
    const QRect place(pane.host->mapToGlobal(QPoint(0, 0)), pane.host->size());
    if (place != pane.place) {
        pane.place = place;
        Tell("place " + number + ' ' + QByteArray::number(place.x()) + ' ' +
             QByteArray::number(place.y()) + ' ' + QByteArray::number(place.width()) + ' ' +
             QByteArray::number(place.height()));
    }
    // The pane counts as shown only while its host is visible and the host's window is not
    // minimised.
    const bool shown = pane.host->isVisible() && !pane.host->window()->isMinimized();
    if (shown != pane.shown) {
        pane.shown = shown;
        Tell("show " + number + (shown ? " 1" : " 0"));
    }
}

}  // namespace vantry::qt

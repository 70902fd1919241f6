// vantry-web: the advertisement panes' web views, in a process of their own.
// The client starts it with the first address and ends it when it ends, so a
// client that never gets an address never maps the web engine, Qt Quick or an
// OpenGL driver (tens of megabytes, and the engine's threads).
//
// The client writes lines on our standard input (pane 1 or 2):
//   load PANE ADDRESS        load an http or https address
//   place PANE X Y W H       where the pane is on the screen (tool windows)
//   show PANE 0|1            whether the pane is shown (tool windows)
//   over WINDOW              the table's window, which tool windows stay over
// and reads lines from our standard output:
//   window PANE WINDOW       the view's native window, for the client to embed
//   loaded PANE 0|1          a page finished loading, or failed to
// With --embed (X11) the client embeds our windows into the table; otherwise
// they are frameless tool windows the client keeps over the pane's place. The
// input ending means the client is gone, and so are we.

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>
#include <array>
#include <memory>

namespace {

bool IsWebScheme(const QUrl& url) {
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The server chooses what the panes show, so a page is held to the web: it
// may follow http and https links only, never opens another window (no
// override of createWindow: the engine then drops such requests) and reads
// no local files.
class AdPage final : public QWebEnginePage {
  public:
    AdPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        QWebEngineSettings* s = settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return IsWebScheme(url);
    }
};

class Panes final : public QObject {
  public:
    Panes(int events, bool embed) : events_(events), embed_(embed) {}

    void Command(const QByteArray& line) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 2 && words[0] == "over") {
            bool ok = false;
            const WId id = words[1].toULongLong(&ok);
            if (ok && id != 0)
                over_ = id;
            return;
        }
        if (words.size() < 3)
            return;
        const int pane = words[1].toInt() - 1;
        if (pane < 0 || pane > 1)
            return;
        if (words[0] == "load" && words.size() == 3)
            Load(pane, QUrl(QString::fromUtf8(words[2]), QUrl::StrictMode));
        else if (words[0] == "place" && words.size() == 6)
            Place(pane, words);
        else if (words[0] == "show" && words.size() == 3)
            Show(pane, words[2] == "1");
    }

  protected:
    // The engine's drawing surface needs an OpenGL window: Qt makes the
    // view's window anew when the page's surface arrives, and the client
    // then embeds the new one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange)
            for (std::size_t pane = 0; pane < views_.size(); ++pane)
                if (views_[pane].get() == watched && views_[pane]->internalWinId())
                    Say(QString("window %1 %2").arg(pane + 1).arg(views_[pane]->internalWinId()));
        return false;
    }

  private:
    // One profile for both panes, off the record: nothing of the
    // advertisements is written to the player's disk.
    QWebEngineProfile* Profile() {
        if (!profile_)
            profile_ = std::make_unique<QWebEngineProfile>();
        return profile_.get();
    }

    QWebEngineView* View(int pane) {
        if (views_[pane])
            return views_[pane].get();
        auto view = std::make_unique<QWebEngineView>();
        view->setPage(new AdPage(Profile(), view.get()));
        // The advertisement never opens the browser's menu.
        view->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(
            view.get(), &QWebEngineView::loadFinished, view.get(),
            [this, pane](bool ok) { Say(QString("loaded %1 %2").arg(pane + 1).arg(ok)); });
        if (embed_) {
            // Out of the window manager's hands and off the screen until the
            // client has taken the window into the table.
            view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint |
                                 Qt::BypassWindowManagerHint);
            view->setGeometry(-10000, -10000, 82, 80);
            view->installEventFilter(this);
            view->show();
        } else {
            view->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
            view->setAttribute(Qt::WA_ShowWithoutActivating);
            view->winId();
            if (over_ != 0)
                if (QWindow* table = QWindow::fromWinId(over_))
                    view->windowHandle()->setTransientParent(table);
        }
        views_[pane] = std::move(view);
        return views_[pane].get();
    }

    void Load(int pane, const QUrl& url) {
        if (!IsWebScheme(url)) {
            Say(QString("loaded %1 0").arg(pane + 1));
            return;
        }
        View(pane)->load(url);
        if (!embed_)
            Show(pane, shown_[pane]);
    }

    void Place(int pane, const QList<QByteArray>& words) {
        std::array<int, 4> v{};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = words[2 + i].toInt(&ok);
            if (!ok || v[i] < -100000 || v[i] > 100000 || (i >= 2 && (v[i] < 1 || v[i] > 10000)))
                return;
        }
        place_[pane] = QRect(v[0], v[1], v[2], v[3]);
        if (!embed_ && views_[pane])
            views_[pane]->setGeometry(place_[pane]);
    }

    void Show(int pane, bool shown) {
        shown_[pane] = shown;
        if (embed_ || !views_[pane])
            return;
        if (!place_[pane].isEmpty())
            views_[pane]->setGeometry(place_[pane]);
        views_[pane]->setVisible(shown);
    }

    void Say(const QString& line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        if (::write(events_, bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
            QCoreApplication::quit();
    }

    int events_;
    bool embed_;
    WId over_ = 0;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::array<std::unique_ptr<QWebEngineView>, 2> views_;
    std::array<QRect, 2> place_;
    std::array<bool, 2> shown_{};
};

}  // namespace

int main(int argc, char** argv) {
    // Our lines go out on a copy of standard output; whatever the engine's
    // libraries print goes to the error output, where it cannot be taken
    // for a line of ours.
    const int events = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // The web views share OpenGL contexts with their windows; this must be
    // set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int code = 0;
    {
        Panes panes(events, application.arguments().contains("--embed"));
        QByteArray pending;
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&] {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                input.setEnabled(false);
                QCoreApplication::quit();
                return;
            }
            pending.append(buffer, n);
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
                panes.Command(pending.left(end));
                pending.remove(0, end + 1);
            }
            // A line longer than any address the client sends is dropped.
            if (pending.size() > 65536)
                pending.clear();
        });
        code = QApplication::exec();
    }
    return code;
}

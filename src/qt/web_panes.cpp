#include "web_panes.h"

#include <QUrl>
#include <QVBoxLayout>

#ifdef VANTRY_WEB_ENGINE
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#endif

namespace vantry::qt {
namespace {

std::size_t Index(platform::WebPaneId pane) {
    return pane == platform::WebPaneId::First ? 0 : 1;
}

#ifdef VANTRY_WEB_ENGINE
bool IsWebScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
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

#endif

}  // namespace

QWidget* QtWebPanes::View(platform::WebPaneId pane) const {
    return views_[Index(pane)];
}

void QtWebPanes::Navigate(platform::WebPaneId pane, const std::string& address) {
#ifdef VANTRY_WEB_ENGINE
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    QWidget* host = hosts_[Index(pane)];
    if (!host || !url.isValid() || !IsWebScheme(url))
        return;
    auto* view = qobject_cast<QWebEngineView*>(views_[Index(pane)].data());
    if (!view) {
        view = new QWebEngineView(host);
        if (!profile_) {
            // One profile for both panes, off the record: nothing of the
            // advertisements is written to the player's disk.
            profile_ = std::make_unique<QWebEngineProfile>();
        }
        view->setPage(new AdPage(static_cast<QWebEngineProfile*>(profile_.get()), view));
        // The advertisement never opens the browser's menu.
        view->setContextMenuPolicy(Qt::NoContextMenu);
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        QObject::connect(view, &QWebEngineView::loadFinished, view, [this, pane](bool ok) {
            sink_(pane, ok ? platform::WebPaneEvent::DocumentComplete
                           : platform::WebPaneEvent::NavigationFailed);
        });
        views_[Index(pane)] = view;
        view->show();
    }
    view->load(url);
#else
    (void)pane;
    (void)address;
#endif
}

}  // namespace vantry::qt

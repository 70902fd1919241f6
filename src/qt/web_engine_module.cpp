// The web engine's part of the advertisement panes, built as a module of its
// own that the client loads when a pane gets its first address. Linking the
// engine into the client would load it, its Qt Quick libraries and an OpenGL
// driver at every start (tens of megabytes), although most tables never show
// a page.

#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "web_engine_module.h"

namespace {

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

// One profile for both panes, off the record: nothing of the advertisements
// is written to the player's disk. It belongs to the application, so it
// outlives the views, which go with the table's windows.
QWebEngineProfile* Profile() {
    static QWebEngineProfile* profile = new QWebEngineProfile(QCoreApplication::instance());
    return profile;
}

}  // namespace

extern "C" Q_DECL_EXPORT QWidget* VantryMakeWebView(QWidget* host, VantryWebLoaded loaded,
                                                    void* context) {
    auto* view = new QWebEngineView(host);
    view->setPage(new AdPage(Profile(), view));
    // The advertisement never opens the browser's menu.
    view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    QObject::connect(view, &QWebEngineView::loadFinished, view,
                     [loaded, context](bool ok) { loaded(context, ok); });
    view->show();
    return view;
}

extern "C" Q_DECL_EXPORT void VantryLoadWebView(QWidget* view, const char* address) {
    if (auto* web = qobject_cast<QWebEngineView*>(view))
        web->load(QUrl(QString::fromUtf8(address), QUrl::StrictMode));
}

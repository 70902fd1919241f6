#include "web_panes.h"

#include "file_places.h"

#include <QUrl>
#include <cstdio>

namespace vantry::qt {
namespace {

std::size_t Index(platform::WebPaneId pane) {
    return pane == platform::WebPaneId::First ? 0 : 1;
}

bool IsWebScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

}  // namespace

QWidget* QtWebPanes::View(platform::WebPaneId pane) const {
    return views_[Index(pane)];
}

bool QtWebPanes::LoadModule() {
    if (moduleTried_)
        return makeView_ && loadView_;
    moduleTried_ = true;
    module_.setFileName(QString::fromStdString(CurrentFileLocations().webModuleFile));
    if (!module_.load()) {
        std::fprintf(stderr, "advertisement panes: no web engine (%s)\n",
                     module_.errorString().toUtf8().constData());
        return false;
    }
    makeView_ = reinterpret_cast<VantryMakeWebViewFn>(module_.resolve("VantryMakeWebView"));
    loadView_ = reinterpret_cast<VantryLoadWebViewFn>(module_.resolve("VantryLoadWebView"));
    return makeView_ && loadView_;
}

void QtWebPanes::Loaded(void* context, bool ok) {
    const Pane* pane = static_cast<const Pane*>(context);
    pane->panes->sink_(pane->id, ok ? platform::WebPaneEvent::DocumentComplete
                                    : platform::WebPaneEvent::NavigationFailed);
}

void QtWebPanes::Navigate(platform::WebPaneId pane, const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    QWidget* host = hosts_[Index(pane)];
    if (!host || !url.isValid() || !IsWebScheme(url) || !LoadModule())
        return;
    QWidget* view = views_[Index(pane)];
    if (!view) {
        panes_[Index(pane)] = {this, pane};
        view = makeView_(host, &QtWebPanes::Loaded, &panes_[Index(pane)]);
        views_[Index(pane)] = view;
    }
    loadView_(view, url.toString(QUrl::FullyEncoded).toUtf8().constData());
}

}  // namespace vantry::qt

#pragma once
// The advertisement panes as web views on the table. A view is made when its
// pane's first address arrives, as a child of the pane's control widget, so
// that the pane's place, size, visibility and stacking are the control's.
// The web engine lives in a module of its own (libvantry-web.so beside the
// executable), loaded with the first address; without it the panes stay empty.

#include <QLibrary>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "platform/ports.h"
#include "web_engine_module.h"

namespace vantry::qt {

using WebPaneSink = std::function<void(platform::WebPaneId, platform::WebPaneEvent)>;

class QtWebPanes final : public platform::WebPanes {
  public:
    explicit QtWebPanes(WebPaneSink sink) : sink_(std::move(sink)) {}
    // The control widgets of WebBrowser1 and WebBrowser2.
    void SetHosts(QWidget* first, QWidget* second) { hosts_ = {first, second}; }
    void Navigate(platform::WebPaneId pane, const std::string& address) override;
    // The view of a pane; null until its first address arrived (or without
    // the web engine).
    QWidget* View(platform::WebPaneId pane) const;

  private:
    struct Pane {
        QtWebPanes* panes = nullptr;
        platform::WebPaneId id{};
    };
    bool LoadModule();
    static void Loaded(void* context, bool ok);

    WebPaneSink sink_;
    std::array<QPointer<QWidget>, 2> hosts_;
    std::array<QPointer<QWidget>, 2> views_;
    std::array<Pane, 2> panes_{};
    QLibrary module_;
    bool moduleTried_ = false;
    VantryMakeWebViewFn makeView_ = nullptr;
    VantryLoadWebViewFn loadView_ = nullptr;
};

}  // namespace vantry::qt

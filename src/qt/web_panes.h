#pragma once
// The advertisement panes as web views on the table. A view is made when its
// pane's first address arrives, as a child of the pane's control widget, so
// that the pane's place, size, visibility and stacking are the control's.
// Built without the web engine, the panes stay empty.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/ports.h"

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
    WebPaneSink sink_;
    std::array<QPointer<QWidget>, 2> hosts_;
    std::array<QPointer<QWidget>, 2> views_;
    std::unique_ptr<QObject> profile_;  // made with the first view; outlives the views
};

}  // namespace vantry::qt

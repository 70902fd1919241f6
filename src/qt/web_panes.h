#pragma once
// The advertisement panes as web views on the table. The web engine runs in
// a helper process of ours (vantry-web, beside the executable), started with
// the first address and ended with the client: a client that never gets an
// address pays nothing for it. On X11 the helper's windows are embedded into
// the panes' control widgets, so that a pane's place, size, visibility and
// stacking are the control's; elsewhere they are tool windows the helper
// keeps where this side says the panes are. Without the helper the panes
// stay empty; a helper that ends fails the pages it was showing.

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

#include "platform/ports.h"

namespace vantry::qt {

using WebPaneSink = std::function<void(platform::WebPaneId, platform::WebPaneEvent)>;

class QtWebPanes final : public QObject, public platform::WebPanes {
  public:
    explicit QtWebPanes(WebPaneSink sink) : sink_(std::move(sink)) {}
    ~QtWebPanes() override { End(); }
    // The control widgets of WebBrowser1 and WebBrowser2.
    void SetHosts(QWidget* first, QWidget* second);
    void Navigate(platform::WebPaneId pane, const std::string& address) override;
    // The embedded window of a pane; null until the helper showed one.
    QWidget* View(platform::WebPaneId pane) const;
    // Ends the helper; before the table's window goes, which holds the
    // helper's windows.
    void End();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Pane {
        QPointer<QWidget> host;
        QPointer<QWidget> view;  // the container of the helper's window
        bool navigated = false;
        QRect place;  // last told to the helper (tool windows)
        bool shown = false;
    };
    bool StartHelper();
    void Read();
    void Line(const QByteArray& line);
    void Embed(std::size_t pane, WId window);
    void Ended();
    void Tell(const QByteArray& line);
    void Follow(std::size_t pane);

    WebPaneSink sink_;
    std::array<Pane, 2> panes_;
    QProcess helper_;
    bool helperTried_ = false;
    bool embed_ = false;
};

}  // namespace vantry::qt

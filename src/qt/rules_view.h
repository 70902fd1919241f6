#pragma once
// The rules of the practice game that come with the client: a local page in a
// tool window with the desktop's own frame, shown when no browser opens the
// platform's rules page. It loads nothing from outside the client.

#include <QTextBrowser>

#include "ui/control.h"
#include "window_view.h"

namespace vantry::qt {

class RulesView final : public QTextBrowser {
  public:
    // `table`: the table window, which this one stays above.
    RulesView(const ui::Window& model, WindowSink changes, QWidget* table = nullptr);
    void Sync();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    const ui::Window& model_;
    WindowSink changes_;
    int raisedStamp_ = 0;
};

}  // namespace vantry::qt

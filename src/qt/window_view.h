#pragma once
// A window of the ui model on screen: the table window or a tool window. It
// holds one ControlWidget per control and keeps them in step with the model.

#include <QElapsedTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "control_widget.h"
#include "ui/control.h"
#include "ui/table_window.h"

namespace vantry::qt {

// What the window system did to a window of the client, reported to the core.
using WindowSink = std::function<void(const std::string& window, ui::WindowChange)>;

class WindowView final : public QWidget {
  public:
    enum class Kind { Main, Tool };

    // `area`, when given, is the control whose rectangle holds all the others
    // (the table area of the main window).
    WindowView(Kind kind, std::string name, const ui::Window& model, const ui::Control* area,
               PictureCache& pictures, MouseSink mouse, KeySink keys, WindowSink changes,
               const TextSinks& texts = NoTextSinks());

    // Adds a control of this window.
    void Add(const char* name, int index, const ui::Control& control);
    // The main window's frame: its pieces are painted from the skin and its
    // controls sit on the window itself, outside the table area.
    void SetFrame(const ui::MainFrame& frame);
    // Brings the window and every control in line with the model.
    void Sync();
    // The widget of a control of this window; null when there is none.
    QWidget* Find(const char* name, int index = 0) const;
    const std::string& Name() const { return name_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void ReportMouse(ui::MouseAction action, QMouseEvent* e);
    void SyncControls(std::vector<std::pair<const ui::Control*, ControlWidget*>>& controls);
    void SyncState();

    Kind kind_;
    std::string name_;
    const ui::Window& model_;
    const ui::Control* area_;
    PictureCache& pictures_;
    MouseSink mouse_;
    KeySink keys_;
    WindowSink changes_;
    const TextSinks& texts_;
    ControlWidget* firstTextBox_ = nullptr;  // takes the keyboard when the window does
    QWidget* surface_ = nullptr;
    std::vector<std::pair<const ui::Control*, ControlWidget*>> controls_;
    const ui::MainFrame* frame_ = nullptr;
    std::vector<std::pair<const ui::Control*, ControlWidget*>> frameControls_;
    // Set while Sync changes the window, so that only what the player or the
    // window system did is reported.
    bool syncing_ = false;
    QElapsedTimer stateRequest_;  // since Sync last asked for a window state
    int raisedStamp_ = 0;
    bool frameShown_ = false;
};

}  // namespace vantry::qt

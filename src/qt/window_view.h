#pragma once
// A window of the ui model on screen: the table window or a tool window. It
// holds one ControlWidget per control and keeps them in step with the model.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "control_widget.h"
#include "ui/control.h"
#include "ui/table_window.h"

namespace vantry::qt {

// Control widgets from back to front.
using Stacking = std::vector<QWidget*>;
// Brings widgets stacked as `before` into the order `after`, moving as few as
// it can (a move repaints everything the widget covers).
void Restack(const Stacking& before, const Stacking& after);

// What the window system did to a window of the client, reported to the core.
using WindowSink = std::function<void(const std::string& window, ui::WindowChange)>;
// The real size of a window that scales its design to fit.
using ResizeSink = std::function<void(const std::string& window, int width, int height)>;

// Moves a window with the pointer for the window manager, once the pointer
// has moved with the left button held: a press and release in place (the
// first half of a double click on the title strip) leaves the window where
// it is, and the window manager does not take the second click for itself.
class WindowDrag final : public QObject {
  public:
    // The left button went down on the window's drag area.
    void Arm(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Disarm();
    QPointer<QWidget> window_;
    QPoint from_;
};

class WindowView final : public QWidget {
  public:
    enum class Kind { Main, Tool };

    // `area`, when given, is the control whose rectangle holds all the others
    // (the table area of the main window). `owner` is the window a tool
    // window belongs to: the window system keeps it above its owner.
    WindowView(Kind kind, std::string name, const ui::Window& model, const ui::Control* area,
               PictureCache& pictures, MouseSink mouse, KeySink keys, WindowSink changes,
               const TextSinks& texts = NoTextSinks(), QWidget* owner = nullptr);

    // Adds a control of this window.
    void Add(const char* name, int index, const ui::Control& control);
    // The main window's frame: its pieces are painted from the skin and its
    // controls sit on the window itself, outside the table area.
    void SetFrame(const ui::MainFrame& frame);
    // The table scales to fill its window, which the player can resize and
    // maximise; tool windows scale alike and sit where the scaled table puts
    // them. `table` is the table window's view (for tool windows).
    void SetFillWindow(bool fill, const WindowView* table, ResizeSink resized);
    // The table takes the keyboard with its window (keyboard play); without
    // it the window's text box (the chat box) does.
    void SetTableTakesKeyboard(bool takes) { tableTakesKeyboard_ = takes; }
    // Design pixels to this window's pixels: the table in the letterbox of
    // the main window, a tool window's own design scaled like the table.
    const ui::ViewScale& DesignScale() const { return scale_; }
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
    void resizeEvent(QResizeEvent* e) override;
    bool focusNextPrevChild(bool next) override;

  private:
    // The window's rectangle on screen as the model and the scale place it.
    QRect PlacedGeometry() const;
    // A screen point of the model (tool windows are placed in the table's
    // design terms) where the scaled table shows it.
    QPoint ToScreen(int modelLeft, int modelTop) const;
    // Works the scale out again from the window's size; true when it changed.
    bool UpdateScale();
    // The edges of a resizable window a press at this point would drag.
    Qt::Edges ResizeEdges(QPointF at) const;
    // Minimised and maximised as the model has them.
    Qt::WindowStates WantedState() const;
    void SizeWithoutWindowManager();
    // The window became the active one: the keyboard goes where play needs it.
    void TakeKeyboardOnActivation();
    void ReportMouse(ui::MouseAction action, QMouseEvent* e);
    // A control and its widget, with the z-order stamp it was stacked by.
    struct Placed {
        const ui::Control* control;
        ControlWidget* widget;
        std::optional<int> stackedZ;  // none until first stacked
    };
    void SyncControls(std::vector<Placed>& controls, Stacking& stacked);
    void SyncState();

    Kind kind_;
    std::string name_;
    const ui::Window& model_;
    const ui::Control* area_;
    PictureCache& pictures_;
    QPixmap skin_;  // the frame's skin as last drawn
    MouseSink mouse_;
    KeySink keys_;
    WindowSink changes_;
    const TextSinks& texts_;
    ControlWidget* firstTextBox_ = nullptr;  // takes the keyboard when the window does
    QWidget* surface_ = nullptr;
    std::vector<Placed> controls_;
    bool fill_ = false;
    const WindowView* table_ = nullptr;
    ResizeSink resized_;
    bool resizeReported_ = true;  // the last size has reached the core
    ui::ViewScale scale_;         // design -> window
    ui::ViewScale surfaceScale_;  // design -> the surface holding the controls
    ui::ViewScale placedBy_;      // the table's scale when this tool window was placed
    QRect normalGeometry_;        // to come back to from maximised, without a window manager
    const ui::MainFrame* frame_ = nullptr;
    std::vector<Placed> frameControls_;
    Stacking stacked_;       // the controls as last stacked
    Stacking frameStacked_;  // the frame's controls as last stacked
    // Set while Sync changes the window, so that only what the player or the
    // window system did is reported.
    bool syncing_ = false;
    QElapsedTimer stateRequest_;  // since Sync last asked for a window state
    int raisedStamp_ = 0;
    int attentionStamp_ = 0;
    int tableFocusStamp_ = 0;
    bool tableTakesKeyboard_ = false;  // the table area's keyboard requests applied
    bool frameShown_ = false;
    std::vector<ui::FramePiece> framePainted_;  // the frame as last painted
    ui::Window shown_;                          // the window as last applied
    bool applied_ = false;                      // nothing applied yet
};

}  // namespace vantry::qt

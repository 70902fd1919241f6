#include "window_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace vantry::qt {
namespace {

// How long after asking for a window state a change of state is taken for
// the window system's confirmation rather than the player's doing.
constexpr int kEchoMs = 500;

}  // namespace

WindowView::WindowView(Kind kind, std::string name, const ui::Window& model,
                       const ui::Control* area, PictureCache& pictures, MouseSink mouse,
                       KeySink keys, WindowSink changes, const TextSinks& texts)
    : kind_(kind),
      name_(std::move(name)),
      model_(model),
      area_(area),
      pictures_(pictures),
      mouse_(std::move(mouse)),
      keys_(std::move(keys)),
      changes_(std::move(changes)),
      texts_(texts) {
    setWindowFlags(kind == Kind::Main ? Qt::Window | Qt::FramelessWindowHint
                                      : Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A tool window that opens by itself (the player card on hover, the
    // illegal-play notice) leaves the keyboard with the table.
    if (kind == Kind::Tool)
        setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    // Movement over the window's own background restores the frame buttons.
    setMouseTracking(true);
    surface_ = new QWidget(this);
}

void WindowView::Add(const char* name, int index, const ui::Control& control) {
    auto* widget =
        new ControlWidget(surface_, pictures_, ui::ControlRef{name_, name, index}, mouse_);
    controls_.emplace_back(&control, widget);
    if (control.kind == ui::ControlKind::TextBox) {
        widget->AttachTextBox(texts_);
        if (!firstTextBox_)
            firstTextBox_ = widget;
    }
}

QWidget* WindowView::Find(const char* name, int index) const {
    for (const auto& [control, widget] : controls_)
        if (widget->Ref() == ui::ControlRef{name_, name, index})
            return widget;
    return nullptr;
}

void WindowView::SetFrame(const ui::MainFrame& frame) {
    frame_ = &frame;
    frame.ForEachControl([&](const char* name, int index, const ui::Control& control) {
        auto* widget =
            new ControlWidget(this, pictures_, ui::ControlRef{name_, name, index}, mouse_);
        frameControls_.emplace_back(&control, widget);
    });
}

void WindowView::keyPressEvent(QKeyEvent* e) {
    const int code = KeyCode(e->key());
    if (code == 0)
        return QWidget::keyPressEvent(e);
    // Keys on the window itself belong to its main control: the table, or
    // the history list of the chat history.
    const char* focus = kind_ == Kind::Main ? "Pic1" : name_ == "Talk" ? "Text1" : "";
    keys_(ui::ControlRef{name_, focus, 0}, {code, ShiftState(e->modifiers())});
}

void WindowView::ReportMouse(ui::MouseAction action, QMouseEvent* e) {
    const Qt::MouseButtons buttons = action == ui::MouseAction::Move ? e->buttons() : e->button();
    const int button = (buttons & Qt::LeftButton)     ? ui::kLeftButton
                       : (buttons & Qt::RightButton)  ? ui::kRightButton
                       : (buttons & Qt::MiddleButton) ? 4
                                                      : 0;
    const QPoint at = e->position().toPoint();
    mouse_(ui::ControlRef{name_, "", 0},
           {action, button, ShiftState(e->modifiers()), at.x(), at.y()});
}

// A press on the window's own background (outside every control).
void WindowView::mousePressEvent(QMouseEvent* e) {
    ReportMouse(ui::MouseAction::Down, e);
}

void WindowView::mouseMoveEvent(QMouseEvent* e) {
    ReportMouse(ui::MouseAction::Move, e);
}

// The player (or the window system) minimised or restored the window: the
// core hears of it, so that the next Sync does not undo it.
void WindowView::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The window gaining the keyboard gives it to its text box (the chat box).
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && firstTextBox_ &&
        firstTextBox_->isVisible())
        firstTextBox_->setFocus(Qt::ActiveWindowFocusReason);
    if (e->type() != QEvent::WindowStateChange || syncing_)
        return;
    const bool disagrees = isMinimized() != model_.minimized;
    // The window system confirms a state we asked for a little later, and a
    // confirmation may arrive after we already asked for the next state: a
    // change so soon after our own request is its echo, and the model is
    // shown again rather than taken back.
    if (stateRequest_.isValid() && stateRequest_.elapsed() < kEchoMs) {
        if (disagrees)
            QTimer::singleShot(0, this, [this] { Sync(); });
        return;
    }
    if (isMinimized() && !model_.minimized)
        changes_(name_, ui::WindowChange::Minimized);
    else if (!isMinimized() && model_.minimized)
        changes_(name_, ui::WindowChange::Restored);
}

// Closing is the core's decision: the window stays until the model says otherwise.
void WindowView::closeEvent(QCloseEvent* e) {
    e->ignore();
    changes_(name_, ui::WindowChange::CloseRequested);
}

void WindowView::SyncControls(
    std::vector<std::pair<const ui::Control*, ControlWidget*>>& controls) {
    for (auto& [control, widget] : controls) {
        widget->Sync(*control);
        // The area control fills the surface from its origin.
        if (control == area_)
            widget->setGeometry(0, 0, area_->width, area_->height);
    }
    // Stack by z-order stamp, the area control always at the back.
    std::vector<std::pair<int, ControlWidget*>> order;
    for (auto& [control, widget] : controls)
        if (control != area_)
            order.emplace_back(control->z, widget);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [z, widget] : order)
        widget->raise();
}

void WindowView::SyncState() {
    const ui::Window& w = model_;
    if (!w.visible) {
        if (isVisible())
            hide();
    } else if (w.minimized) {
        if (!isMinimized()) {
            stateRequest_.start();
            showMinimized();
        }
    } else if (!isVisible() || isMinimized()) {
        stateRequest_.start();
        showNormal();
        raise();
    }
    if (w.raiseStamp != raisedStamp_) {
        raisedStamp_ = w.raiseStamp;
        if (isVisible() && !isMinimized()) {
            raise();
            activateWindow();
        }
    }
}

void WindowView::Sync() {
    syncing_ = true;
    const ui::Window& w = model_;
    setWindowTitle(ToQString(w.caption));
    if (geometry() != QRect(w.left, w.top, w.width, w.height))
        setGeometry(w.left, w.top, w.width, w.height);
    setWindowOpacity(w.opacity / 255.0);
    setWindowFlag(Qt::WindowStaysOnTopHint, w.topmost);
    if (area_)
        surface_->setGeometry(area_->left, area_->top, area_->width, area_->height);
    else
        surface_->setGeometry(0, 0, w.width, w.height);
    SyncControls(controls_);
    SyncControls(frameControls_);
    const bool frameDrawn = frame_ && frame_->drawn;
    if (frameDrawn != frameShown_) {
        frameShown_ = frameDrawn;
        update();
    }
    SyncState();
    syncing_ = false;
}

void WindowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The main window's own frame around the table; the background of a tool window.
    p.fillRect(rect(), kind_ == Kind::Main ? QColor(0x1b, 0x2a, 0x3a) : QColor(0x24, 0x3b, 0x55));
    if (!frame_ || !frame_->drawn)
        return;
    const QPixmap& skin = pictures_.Get(frame_->Skin.picture);
    if (skin.isNull())
        return;
    for (const ui::FramePiece& piece : frame_->pieces)
        p.drawPixmap(QRect(piece.left, piece.top, piece.width, piece.height), skin,
                     QRect(piece.srcLeft, piece.srcTop, piece.srcWidth, piece.srcHeight));
}

}  // namespace vantry::qt

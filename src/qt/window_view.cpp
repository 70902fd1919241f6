#include "window_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <map>

namespace vantry::qt {
namespace {

// How long after asking for a window state a change of state is taken for
// the window system's confirmation rather than the player's doing.
constexpr int kEchoMs = 500;

}  // namespace

// Moving a widget in the stack repaints all it covers (the whole table, for
// the large ones), and most new stamps do not change the order at all (the
// control in front brought to the front again). So only the widgets outside
// the longest run that kept its order are moved, each next to its new
// neighbour in front, from the front down.
void Restack(const Stacking& before, const Stacking& after) {
    if (before == after)
        return;
    std::map<QWidget*, int> oldPosition;
    for (std::size_t i = 0; i < before.size(); ++i)
        oldPosition[before[i]] = static_cast<int>(i);
    const std::size_t n = after.size();
    std::vector<int> position(n, -1);  // in `before`; -1 for a widget new to the stack
    for (std::size_t i = 0; i < n; ++i)
        if (auto found = oldPosition.find(after[i]); found != oldPosition.end())
            position[i] = found->second;
    // The longest run of `after` whose old positions increase (patience
    // sorting): `ends[k]` is where the best run of length k + 1 found so far
    // ends, `previous[i]` the element before i in its run.
    std::vector<std::size_t> ends;
    std::vector<std::size_t> previous(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        if (position[i] < 0)
            continue;
        const auto at = std::lower_bound(ends.begin(), ends.end(), position[i],
                                         [&](std::size_t e, int p) { return position[e] < p; });
        if (at != ends.begin())
            previous[i] = *(at - 1);
        if (at == ends.end())
            ends.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> stays(n, false);
    for (std::size_t i = ends.empty() ? n : ends.back(); i < n; i = previous[i])
        stays[i] = true;
    for (std::size_t i = n; i-- > 0;) {
        if (stays[i])
            continue;
        if (i + 1 == n)
            after[i]->raise();
        else
            after[i]->stackUnder(after[i + 1]);
    }
}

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
    controls_.push_back({&control, widget, std::nullopt});
    if (control.kind == ui::ControlKind::TextBox) {
        widget->AttachTextBox(texts_);
        if (!firstTextBox_)
            firstTextBox_ = widget;
    }
}

QWidget* WindowView::Find(const char* name, int index) const {
    for (const Placed& placed : controls_)
        if (placed.widget->Ref() == ui::ControlRef{name_, name, index})
            return placed.widget;
    return nullptr;
}

void WindowView::SetFrame(const ui::MainFrame& frame) {
    frame_ = &frame;
    frame.ForEachControl([&](const char* name, int index, const ui::Control& control) {
        auto* widget =
            new ControlWidget(this, pictures_, ui::ControlRef{name_, name, index}, mouse_);
        frameControls_.push_back({&control, widget, std::nullopt});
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

void WindowView::SyncControls(std::vector<Placed>& controls, Stacking& stacked) {
    bool restack = false;
    for (Placed& placed : controls) {
        placed.widget->Sync(*placed.control);
        // The area control fills the surface from its origin.
        if (placed.control == area_ &&
            placed.widget->geometry() != QRect(0, 0, area_->width, area_->height))
            placed.widget->setGeometry(0, 0, area_->width, area_->height);
        if (placed.control->z != placed.stackedZ) {
            placed.stackedZ = placed.control->z;
            restack = true;
        }
    }
    if (!restack)
        return;
    // By stamp, back to front, the area control always at the back.
    std::vector<std::pair<int, ControlWidget*>> byStamp;
    for (const Placed& placed : controls)
        if (placed.control != area_)
            byStamp.emplace_back(placed.control->z, placed.widget);
    std::stable_sort(byStamp.begin(), byStamp.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Stacking order;
    for (auto& [z, widget] : byStamp)
        order.push_back(widget);
    Restack(stacked, order);
    stacked = std::move(order);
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

// Sets only what differs from what was last applied: the host calls this
// after every event, the 50 ms tick included, and most change nothing here.
void WindowView::Sync() {
    syncing_ = true;
    const ui::Window& w = model_;
    const bool first = !applied_;
    applied_ = true;
    if (first || w.caption != shown_.caption)
        setWindowTitle(ToQString(w.caption));
    if (first || w.left != shown_.left || w.top != shown_.top || w.width != shown_.width ||
        w.height != shown_.height)
        setGeometry(w.left, w.top, w.width, w.height);
    if (first || w.opacity != shown_.opacity)
        setWindowOpacity(w.opacity / 255.0);
    if (first || w.topmost != shown_.topmost)
        setWindowFlag(Qt::WindowStaysOnTopHint, w.topmost);
    shown_ = w;
    const QRect surface = area_ ? QRect(area_->left, area_->top, area_->width, area_->height)
                                : QRect(0, 0, w.width, w.height);
    if (surface_->geometry() != surface)
        surface_->setGeometry(surface);
    // The controls of a window that stays hidden are brought in line when it
    // shows, before it shows.
    if (w.visible || !isHidden()) {
        SyncControls(controls_, stacked_);
        SyncControls(frameControls_, frameStacked_);
    }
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

#include "window_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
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

void WindowDrag::Arm(QWidget* window) {
    if (!window_)
        qApp->installEventFilter(this);
    window_ = window;
    from_ = QCursor::pos();
}

void WindowDrag::Disarm() {
    window_ = nullptr;
    qApp->removeEventFilter(this);
}

bool WindowDrag::eventFilter(QObject*, QEvent* e) {
    if (!window_) {
        Disarm();
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        Disarm();
    } else if (e->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(e);
        if (!(move->buttons() & Qt::LeftButton)) {
            Disarm();
        } else if ((move->globalPosition().toPoint() - from_).manhattanLength() >=
                   QApplication::startDragDistance()) {
            QWidget* window = window_;
            Disarm();
            if (window->windowHandle())
                window->windowHandle()->startSystemMove();
        }
    }
    return false;
}

WindowView::WindowView(Kind kind, std::string name, const ui::Window& model,
                       const ui::Control* area, PictureCache& pictures, MouseSink mouse,
                       KeySink keys, WindowSink changes, const TextSinks& texts, QWidget* owner)
    : QWidget(owner),
      kind_(kind),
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
    auto* widget = new ControlWidget(surface_, pictures_, ui::ControlRef{name_, name, index},
                                     mouse_, surfaceScale_);
    if (&control == area_)
        widget->FillParent();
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

// Tab is a key of the table's own (it hands the keyboard to the chat box and
// back), not a walk through the widgets.
bool WindowView::focusNextPrevChild(bool next) {
    if (kind_ == Kind::Main)
        return false;
    return QWidget::focusNextPrevChild(next);
}

// The table takes the keyboard with its window, so that the play keys work
// from the first turn without a click on the felt; the chat box gets it back
// only while it holds a line the player was writing.
void WindowView::TakeKeyboardOnActivation() {
    const Placed* box = nullptr;
    for (const Placed& placed : controls_)
        if (placed.widget == firstTextBox_)
            box = &placed;
    const bool boxWaits = box && firstTextBox_->isVisible() && box->control->enabled &&
                          (!tableTakesKeyboard_ || !box->control->caption.empty());
    if (boxWaits)
        firstTextBox_->setFocus(Qt::ActiveWindowFocusReason);
    else if (tableTakesKeyboard_)
        setFocus(Qt::ActiveWindowFocusReason);
}

void WindowView::ReportMouse(ui::MouseAction action, QMouseEvent* e) {
    const Qt::MouseButtons buttons = action == ui::MouseAction::Move ? e->buttons() : e->button();
    const int button = (buttons & Qt::LeftButton)     ? ui::kLeftButton
                       : (buttons & Qt::RightButton)  ? ui::kRightButton
                       : (buttons & Qt::MiddleButton) ? 4
                                                      : 0;
    QPoint at = e->position().toPoint();
    // A scaled tool window reports its design pixels, as its controls do.
    if (kind_ == Kind::Tool && scale_.scale != 1.0) {
        const auto design = ui::ToDesign(scale_, e->position().x(), e->position().y());
        at = design ? QPoint(design->x, design->y) : QPoint(-1, -1);
    }
    mouse_(ui::ControlRef{name_, "", 0},
           {action, button, ShiftState(e->modifiers()), at.x(), at.y()});
}

// A press on the window's own background (outside every control). On a
// table that scales to fit, the frame's border resizes the window, and the
// letterbox around the table is nobody's.
void WindowView::mousePressEvent(QMouseEvent* e) {
    if (fill_ && kind_ == Kind::Main) {
        const Qt::Edges edges = ResizeEdges(e->position());
        if (edges && e->button() == Qt::LeftButton && windowHandle())
            windowHandle()->startSystemResize(edges);
        return;
    }
    ReportMouse(ui::MouseAction::Down, e);
}

void WindowView::mouseMoveEvent(QMouseEvent* e) {
    if (fill_ && kind_ == Kind::Main) {
        const Qt::Edges edges = ResizeEdges(e->position());
        const Qt::CursorShape shape =
            edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)
                ? Qt::SizeFDiagCursor
            : edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)
                ? Qt::SizeBDiagCursor
            : edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor
            : edges                                  ? Qt::SizeVerCursor
                                                     : Qt::ArrowCursor;
        if (cursor().shape() != shape)
            setCursor(shape);
    }
    ReportMouse(ui::MouseAction::Move, e);
}

Qt::Edges WindowView::ResizeEdges(QPointF at) const {
    if (!frame_ || !frame_->drawn || !area_ || isMaximized())
        return {};
    // The frame's sides and bottom, and the top few pixels of its strip
    // (the rest of the strip drags the window).
    constexpr int kTopGrip = 4;
    const int right = model_.width - area_->left - area_->width;
    const int bottom = model_.height - area_->top - area_->height;
    Qt::Edges edges;
    if (at.x() < area_->left)
        edges |= Qt::LeftEdge;
    if (at.x() >= width() - right)
        edges |= Qt::RightEdge;
    if (at.y() < kTopGrip)
        edges |= Qt::TopEdge;
    if (at.y() >= height() - bottom)
        edges |= Qt::BottomEdge;
    return edges;
}

// The player (or the window system) minimised, maximised or restored the
// window: the core hears of it, so that the next Sync does not undo it.
void WindowView::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        TakeKeyboardOnActivation();
    if (e->type() != QEvent::WindowStateChange || syncing_)
        return;
    const bool maximized = windowState().testFlag(Qt::WindowMaximized);
    const bool maximizes = kind_ == Kind::Main && fill_;
    const bool disagrees = isMinimized() != model_.minimized ||
                           (maximizes && !isMinimized() && maximized != model_.maximized);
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
    // Maximised or brought back to its size by the window manager (its
    // maximise button or key, a double click on its title, wmctrl).
    if (maximizes && !isMinimized() && maximized != model_.maximized)
        changes_(name_, maximized ? ui::WindowChange::Maximized : ui::WindowChange::NormalSize);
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

Qt::WindowStates WindowView::WantedState() const {
    Qt::WindowStates wanted;
    if (model_.minimized)
        wanted |= Qt::WindowMinimized;
    if (kind_ == Kind::Main && fill_ && model_.maximized)
        wanted |= Qt::WindowMaximized;
    return wanted;
}

// Minimised and maximised are asked of the window manager, which keeps its
// own record of them (and of the size to come back to), so that what it and
// the player do afterwards starts from the truth.
void WindowView::SyncState() {
    const ui::Window& w = model_;
    if (!w.visible) {
        if (isVisible()) {
            hide();
            // A closed dialog's pictures may be let go (PictureCache::Trim).
            for (auto* list : {&controls_, &frameControls_})
                for (Placed& placed : *list)
                    placed.widget->ReleasePicture();
        }
    } else {
        const Qt::WindowStates wanted = WantedState();
        const Qt::WindowStates shown = windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
        if (!isVisible() || shown != wanted) {
            const bool comesBack = !wanted.testFlag(Qt::WindowMinimized) &&
                                   (!isVisible() || shown.testFlag(Qt::WindowMinimized));
            if (wanted.testFlag(Qt::WindowMaximized) && !shown.testFlag(Qt::WindowMaximized))
                normalGeometry_ = geometry();
            stateRequest_.start();
            setWindowState(wanted);
            if (!isVisible())
                setVisible(true);
            if (comesBack)
                raise();
            if (kind_ == Kind::Main && fill_)
                QTimer::singleShot(kEchoMs, this, [this] { SizeWithoutWindowManager(); });
        }
    }
    // The taskbar flags the window (the urgency hint on X11) until it is
    // looked at.
    if (w.attentionStamp != attentionStamp_) {
        attentionStamp_ = w.attentionStamp;
        QApplication::alert(this);
    }
    if (w.raiseStamp != raisedStamp_) {
        raisedStamp_ = w.raiseStamp;
        if (isVisible() && !isMinimized()) {
            raise();
            activateWindow();
        }
    }
}

// Without a window manager (a bare X server) nobody answers a request to
// maximise or to come back from it: once its time has passed, the window
// takes the work area, or its earlier size, itself.
void WindowView::SizeWithoutWindowManager() {
    if (!isVisible() || isMinimized() || !screen())
        return;
    const QRect room = screen()->availableGeometry();
    if (model_.maximized && geometry() != room)
        setGeometry(room);
    else if (!model_.maximized && geometry() == room && normalGeometry_.isValid() &&
             normalGeometry_ != room)
        setGeometry(normalGeometry_);
}

void WindowView::SetFillWindow(bool fill, const WindowView* table, ResizeSink resized) {
    fill_ = fill;
    table_ = table;
    resized_ = std::move(resized);
    if (fill && kind_ == Kind::Main)
        setMinimumSize(320, 240);
}

QPoint WindowView::ToScreen(int modelLeft, int modelTop) const {
    const int x = area_ ? modelLeft - model_.left - area_->left : modelLeft - model_.left;
    const int y = area_ ? modelTop - model_.top - area_->top : modelTop - model_.top;
    const ui::Rect at = ui::ToWindow(scale_, {x, y, 0, 0});
    return geometry().topLeft() + QPoint(at.left, at.top);
}

QRect WindowView::PlacedGeometry() const {
    const ui::Window& w = model_;
    if (!fill_ || kind_ == Kind::Main || !table_)
        return {w.left, w.top, w.width, w.height};
    const double s = table_->DesignScale().scale;
    QRect placed(table_->ToScreen(w.left, w.top),
                 QSize(static_cast<int>(std::lround(w.width * s)),
                       static_cast<int>(std::lround(w.height * s))));
    // Kept on the screen the table is on.
    if (const QScreen* screen = table_->screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveLeft(
            std::max(room.left(), std::min(placed.left(), room.right() + 1 - placed.width())));
        placed.moveTop(
            std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - placed.height())));
    }
    return placed;
}

bool WindowView::UpdateScale() {
    const ui::Window& w = model_;
    ui::ViewScale scale;
    if (area_) {
        const ui::Point origin{area_->left, area_->top};
        if (fill_) {
            // The frame keeps its design margins around the table's room.
            const ui::Rect room{area_->left, area_->top, width() - (w.width - area_->width),
                                height() - (w.height - area_->height)};
            scale = ui::FitDesign(area_->width, area_->height, room);
        } else {
            scale = ui::Unscaled(area_->width, area_->height, origin);
        }
    } else {
        const double s = fill_ && table_ ? table_->DesignScale().scale : 1.0;
        scale = {s, 0.0, 0.0, w.width, w.height};
    }
    const ui::Rect surface = ui::ToWindow(scale, {0, 0, scale.designWidth, scale.designHeight});
    const ui::ViewScale onSurface{scale.scale, scale.offsetX - surface.left,
                                  scale.offsetY - surface.top, scale.designWidth,
                                  scale.designHeight};
    if (surface_->geometry() != QRect(surface.left, surface.top, surface.width, surface.height))
        surface_->setGeometry(surface.left, surface.top, surface.width, surface.height);
    const bool changed = scale != scale_;
    scale_ = scale;
    surfaceScale_ = onSurface;
    return changed;
}

// The table reports its real size to the core once the window system has
// settled it (the frame is cut again for it), and its controls follow the
// new scale at once.
void WindowView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!fill_ || kind_ != Kind::Main || !applied_)
        return;
    if (UpdateScale()) {
        SyncControls(controls_, stacked_);
        update();
    }
    if (!resizeReported_)
        return;
    resizeReported_ = false;
    QTimer::singleShot(0, this, [this] {
        resizeReported_ = true;
        if (resized_)
            resized_(name_, width(), height());
    });
}

// Sets only what differs from what was last applied: the host calls this
// after every event, the 50 ms tick included, and most change nothing here.
void WindowView::Sync() {
    const ui::Window& w = model_;
    // A window that stays hidden needs nothing: what changed meanwhile is
    // compared with what was last applied when it shows.
    if (applied_ && !w.visible && isHidden())
        return;
    syncing_ = true;
    const bool first = !applied_;
    applied_ = true;
    if (first || w.caption != shown_.caption)
        setWindowTitle(ToQString(w.caption));
    // A tool window follows the table's scale; the table window itself keeps
    // the size the window manager or the player gave it.
    const bool rescaled =
        kind_ == Kind::Tool && table_ && fill_ && table_->DesignScale() != placedBy_;
    if (first || rescaled || w.left != shown_.left || w.top != shown_.top ||
        w.width != shown_.width || w.height != shown_.height) {
        const QRect placed = PlacedGeometry();
        if (placed != geometry())
            setGeometry(placed);
        if (table_)
            placedBy_ = table_->DesignScale();
    }
    if (first || w.opacity != shown_.opacity)
        setWindowOpacity(w.opacity / 255.0);
    if (first || w.topmost != shown_.topmost)
        setWindowFlag(Qt::WindowStaysOnTopHint, w.topmost);
    shown_ = w;
    UpdateScale();
    // The controls of a window that stays hidden are brought in line when it
    // shows, before it shows.
    if (w.visible || !isHidden()) {
        SyncControls(controls_, stacked_);
        SyncControls(frameControls_, frameStacked_);
    }
    // The frame is cut again for every new size: painted again, whole, or
    // the edges of the earlier size would stay where the window grew.
    const bool frameDrawn = frame_ && frame_->drawn;
    if (frameDrawn != frameShown_ || (frameDrawn && frame_->pieces != framePainted_)) {
        frameShown_ = frameDrawn;
        framePainted_ = frameDrawn ? frame_->pieces : std::vector<ui::FramePiece>{};
        update();
    }
    // The core hands the keyboard back to the table (the chat box's Enter,
    // Escape or Tab).
    if (area_ && area_->focusStamp != tableFocusStamp_) {
        tableFocusStamp_ = area_->focusStamp;
        setFocus(Qt::OtherFocusReason);
    }
    SyncState();
    syncing_ = false;
}

void WindowView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // The main window's own frame around the table; the background of a tool window.
    p.fillRect(e->rect(),
               kind_ == Kind::Main ? QColor(0x1b, 0x2a, 0x3a) : QColor(0x24, 0x3b, 0x55));
    if (!frame_ || !frame_->drawn)
        return;
    // The skin is cut by its design pixels: always the design's picture.
    // Held between paints, so that the cache keeps it (PictureCache::Trim).
    skin_ = pictures_.Get(frame_->Skin.picture);
    const QPixmap& skin = skin_;
    if (skin.isNull())
        return;
    // Most repaints are of a card or a caption inside the table, under which
    // no piece of the frame lies.
    for (const ui::FramePiece& piece : frame_->pieces) {
        const QRect at(piece.left, piece.top, piece.width, piece.height);
        if (e->region().intersects(at))
            p.drawPixmap(at, skin,
                         QRect(piece.srcLeft, piece.srcTop, piece.srcWidth, piece.srcHeight));
    }
}

}  // namespace vantry::qt

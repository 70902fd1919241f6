#include "control_widget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/list_box.h"

namespace vantry::qt {

QColor ToQColor(ui::Color c) {
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

QString ToQString(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

ControlWidget::ControlWidget(QWidget* parent, PictureCache& pictures, ui::ControlRef ref,
                             const MouseSink& sink, const ui::ViewScale& scale)
    : QWidget(parent), pictures_(pictures), ref_(std::move(ref)), sink_(sink), scale_(scale) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

QFont ControlWidget::Font() const {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSizeF(std::max(1, shown_.fontSize));
    font.setBold(shown_.bold);
    return font;
}

const ui::ViewScale& UnscaledView() {
    static const ui::ViewScale unscaled;
    return unscaled;
}

ui::Rect ControlWidget::Placed(const ui::Control& c) const {
    if (fillsParent_)
        return {0, 0, c.width, c.height};
    return {c.left, c.top, c.width, c.height};
}

bool ControlWidget::Scaled() const {
    return shownScale_.scale != 1.0;
}

// The widget sits on the rounded window rectangle of the control; the design
// pixel under a point is found from the exact scale, not from that rectangle.
QPoint ControlWidget::ToControl(QPointF at) const {
    if (!Scaled())
        return at.toPoint();
    const ui::ViewScale& s = shownScale_;
    if (const auto design = ui::ToDesign(s, at.x() + x(), at.y() + y()))
        return {design->x - Placed(shown_).left, design->y - Placed(shown_).top};
    // A control reaching past the table's edge.
    return {
        static_cast<int>(std::floor((at.x() + x() - s.offsetX) / s.scale)) - Placed(shown_).left,
        static_cast<int>(std::floor((at.y() + y() - s.offsetY) / s.scale)) - Placed(shown_).top};
}

void ControlWidget::AttachTextBox(const TextSinks& sinks) {
    textBox_ = new TextBox(this, ref_, sinks);
    setFocusProxy(textBox_);
}

void ControlWidget::Report(ui::MouseAction action, QMouseEvent* e) {
    int button = 0;
    const Qt::MouseButtons buttons = action == ui::MouseAction::Move ? e->buttons() : e->button();
    if (buttons & Qt::LeftButton)
        button |= ui::kLeftButton;
    if (buttons & Qt::RightButton)
        button |= ui::kRightButton;
    if (buttons & Qt::MiddleButton)
        button |= 4;
    const QPoint at = ToControl(e->position());
    const int row = shown_.kind == ui::ControlKind::List ? ui::ListRowAt(shown_, at.y()) : -1;
    sink_(ref_, {action, button, ShiftState(e->modifiers()), at.x(), at.y(), row});
}

void ControlWidget::ReportScroll(int topRow) {
    ui::MouseEvent event;
    event.action = ui::MouseAction::Scroll;
    event.button = 0;
    event.scrollTo = topRow;
    sink_(ref_, event);
}

// A wheel step (15 degrees) scrolls a list box by the desktop's wheel lines.
void ControlWidget::wheelEvent(QWheelEvent* e) {
    if (shown_.kind != ui::ControlKind::List || !ui::ListOverflows(shown_))
        return QWidget::wheelEvent(e);
    constexpr int kStep = 120;  // eighths of a degree
    wheelRemainder_ += e->angleDelta().y();
    const int steps = wheelRemainder_ / kStep;
    wheelRemainder_ -= steps * kStep;
    if (steps != 0)
        ReportScroll(ui::ShownTopRow(shown_) - steps * QApplication::wheelScrollLines());
    e->accept();
}

void ControlWidget::SyncScrollBar() {
    if (shown_.kind != ui::ControlKind::List) {
        if (scrollBar_)
            scrollBar_->hide();
        return;
    }
    if (!scrollBar_) {
        scrollBar_ = new QScrollBar(Qt::Vertical, this);
        connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
            if (value != ui::ShownTopRow(shown_))
                ReportScroll(value);
        });
    }
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollBar_);
    scrollBar_->setGeometry(width() - extent, 0, extent, height());
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, ui::LastTopRow(shown_));
    scrollBar_->setPageStep(ui::VisibleListRows(shown_));
    scrollBar_->setSingleStep(1);
    scrollBar_->setValue(ui::ShownTopRow(shown_));
    scrollBar_->setVisible(ui::ListOverflows(shown_));
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
    // A press on a picture or a list takes the keyboard to its window (the
    // table, the history), away from the chat box.
    window()->setFocus(Qt::MouseFocusReason);
    Report(ui::MouseAction::Down, e);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
    Report(ui::MouseAction::Up, e);
    // A click is a press and release over the same control.
    if (rect().contains(e->position().toPoint()))
        Report(ui::MouseAction::Click, e);
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e) {
    Report(ui::MouseAction::Move, e);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    Report(ui::MouseAction::DoubleClick, e);
}

void ControlWidget::leaveEvent(QEvent*) {
    sink_(ref_, {ui::MouseAction::Leave, 0, 0, 0, 0, -1});
}

// Only what differs from what the widget last applied is set again: most
// events change a few controls at most, and every setter costs something
// even with an unchanged value (a tool tip string, a repaint).
void ControlWidget::SyncCursor(ui::Cursor cursor) {
    switch (cursor) {
        case ui::Cursor::Arrow:
            unsetCursor();
            break;
        case ui::Cursor::PointingHand:
            setCursor(Qt::PointingHandCursor);
            break;
        case ui::Cursor::SizeAll:
            setCursor(Qt::SizeAllCursor);
            break;
    }
}

void ControlWidget::Sync(const ui::Control& c) {
    // A control that stays hidden needs nothing else: what changed meanwhile
    // is applied when it shows.
    if (applied_ && !(c.visible && c.created) && isHidden())
        return;
    const bool rescaled = !applied_ || scale_ != shownScale_;
    if (applied_ && c == shown_ && !rescaled) {
        // The player may have edited the box since; the model's text wins.
        if (textBox_)
            textBox_->Sync(c, scale_.scale);
        return;
    }
    const bool first = !applied_;
    applied_ = true;
    const ui::Control before = std::exchange(shown_, c);
    shownScale_ = scale_;
    const bool moved = rescaled || c.left != before.left || c.top != before.top ||
                       c.width != before.width || c.height != before.height;
    if (moved) {
        const ui::Rect on = ui::ToWindow(scale_, Placed(c));
        setGeometry(on.left, on.top, on.width, on.height);
    }
    const bool shown = c.visible && c.created;
    if (isHidden() == shown)
        setVisible(shown);
    // What it no longer draws may be let go (PictureCache::Trim).
    if (!shown || c.picture != before.picture)
        picture_.Clear();
    if (first || c.enabled != before.enabled)
        setEnabled(c.enabled);
    if (first || c.toolTip != before.toolTip)
        setToolTip(ToQString(c.toolTip));
    if (first || c.cursor != before.cursor)
        SyncCursor(c.cursor);
    if (textBox_) {
        if (moved)
            textBox_->setGeometry(rect());
        textBox_->Sync(c, scale_.scale);
        return;
    }
    const bool listChanged = c.kind != before.kind || c.rows.size() != before.rows.size() ||
                             c.topRow != before.topRow || c.fontSize != before.fontSize;
    if (first || moved || listChanged)
        SyncScrollBar();
    // A hidden widget is not painted; it is painted whole when it shows.
    const bool looksChanged =
        c.picture != before.picture || c.caption != before.caption || c.rows != before.rows ||
        c.fontSize != before.fontSize || c.bold != before.bold || c.foreColor != before.foreColor ||
        c.stretch != before.stretch || c.transparent != before.transparent ||
        c.backColor != before.backColor || c.selectedRow != before.selectedRow ||
        c.topRow != before.topRow || c.alignment != before.alignment;
    if ((looksChanged || rescaled) && shown)
        update();
}

// The picture goes onto whole device pixels at the size it covers there,
// scaled once for that size.
void ControlWidget::PaintPicture(QPainter& p, const QRect& area, const QRegion& exposed) {
    const double ratio = devicePixelRatioF();
    // The cache is asked only when the picture is not held at its size: it
    // may have let go of a picture a control holds scaled.
    const QPixmap* source = nullptr;
    auto decoded = [&]() -> const QPixmap& {
        if (!source)
            source = &pictures_.Get(shown_.picture, shownScale_.scale * ratio);
        return *source;
    };
    if (!picture_.Holds() && decoded().isNull())
        return;
    const QSizeF size =
        picture_.Holds() ? picture_.DesignSize() : decoded().deviceIndependentSize();
    const QRectF design = shown_.stretch ? QRectF(area) : QRectF(QPointF(0, 0), size);
    const QRectF on = p.transform().mapRect(design);
    const QRect at(
        QPoint(static_cast<int>(std::lround(on.left())), static_cast<int>(std::lround(on.top()))),
        QPoint(static_cast<int>(std::lround(on.right())) - 1,
               static_cast<int>(std::lround(on.bottom())) - 1));
    if (at.isEmpty())
        return;
    const QSize pixels(static_cast<int>(std::lround(at.width() * ratio)),
                       static_cast<int>(std::lround(at.height() * ratio)));
    const QPixmap* shown = picture_.Shown(pixels, ratio);
    if (!shown) {
        shown = &picture_.Set(decoded(), pixels, ratio);
        // The picture it was scaled from goes now rather than after the
        // whole window painted: the first paint of a table scaled by 1.25
        // decodes the 2x set, and holding every picture of it at once was
        // 20 MB of the client's peak.
        pictures_.Trim();
    }
    p.save();
    p.resetTransform();
    if (exposed.rectCount() <= 1) {
        p.drawPixmap(at.topLeft(), *shown);
    } else {
        // Drawn piece by piece: a card that moved exposes a few small pieces
        // of a large picture, and Qt fills the whole box around a region at
        // once, spread over threads, when the picture is drawn whole.
        for (const QRect& piece : exposed.intersected(at))
            p.drawPixmap(QRectF(piece), *shown,
                         QRectF(QPointF(piece.topLeft() - at.topLeft()) * ratio,
                                QSizeF(piece.size()) * ratio));
    }
    p.restore();
}

void ControlWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (!shown_.transparent)
        p.fillRect(rect(), ToQColor(shown_.backColor));
    // Drawn in the control's design pixels: the painter scales pictures,
    // captions, fonts and rows alike. Unscaled, the widget is the control.
    QRect area = rect();
    if (Scaled()) {
        const ui::ViewScale& s = shownScale_;
        const ui::Rect design = Placed(shown_);
        p.translate(s.offsetX + design.left * s.scale - x(),
                    s.offsetY + design.top * s.scale - y());
        p.scale(s.scale, s.scale);
        area = QRect(0, 0, shown_.width, shown_.height);
    }
    PaintPicture(p, area, e->region());
    if (textBox_)
        return;
    p.setFont(Font());
    p.setPen(ToQColor(shown_.foreColor));
    if (!shown_.caption.empty()) {
        int align = Qt::AlignLeft | Qt::AlignVCenter;
        if (shown_.kind == ui::ControlKind::Button || shown_.alignment == ui::Alignment::Centre)
            align = Qt::AlignCenter;
        else if (shown_.alignment == ui::Alignment::Right)
            align = Qt::AlignRight | Qt::AlignVCenter;
        // Captions break their lines with CR LF, as the table writes them.
        p.drawText(area, align,
                   ToQString(shown_.caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // Rows are as high as the logic counts them, and only whole rows show (the
    // scroll bar tells of the rest); the scroll bar takes the right edge.
    const int rowHeight = ui::ListRowHeight(shown_);
    // A row lower than the font's line (the one-line tickers) takes a smaller
    // font rather than cutting the descenders off its text.
    if (!shown_.rows.empty() && p.fontMetrics().height() > rowHeight) {
        QFont fitted = p.font();
        int pixels = std::max(1, rowHeight);
        fitted.setPixelSize(pixels);
        while (pixels > 6 && QFontMetrics(fitted).height() > rowHeight)
            fitted.setPixelSize(--pixels);
        p.setFont(fitted);
    }
    const int barWidth = scrollBar_ && !scrollBar_->isHidden() ? scrollBar_->width() : 0;
    const int rowWidth = area.width() - static_cast<int>(std::ceil(barWidth / shownScale_.scale));
    int y = 0;
    for (std::size_t i = static_cast<std::size_t>(ui::ShownTopRow(shown_));
         i < shown_.rows.size() && y + rowHeight <= std::max(area.height(), rowHeight);
         ++i, y += rowHeight) {
        const QRect line(0, y, rowWidth, rowHeight);
        if (static_cast<int>(i) == shown_.selectedRow) {
            p.fillRect(line, QColor(0x33, 0x66, 0xCC));
            p.setPen(Qt::white);
        } else {
            p.setPen(ToQColor(shown_.foreColor));
        }
        p.drawText(line.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ToQString(shown_.rows[i]));
    }
}

int KeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;  // 65..90 in both
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;  // 48..57 in both
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 191;  // the "/ ?" key
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Right:
            return 39;
        default:
            return 0;
    }
}

int ShiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace vantry::qt

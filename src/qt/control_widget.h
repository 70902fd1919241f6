#pragma once
// One control of the ui model on screen: paints its picture, caption or list
// rows, and reports mouse input on it.

#include <QWidget>
#include <functional>

class QPainter;
class QScrollBar;

#include "pictures.h"
#include "text_box.h"
#include "ui/control.h"
#include "ui/input.h"
#include "ui/view_scale.h"

namespace vantry::qt {

using MouseSink = std::function<void(const ui::ControlRef&, const ui::MouseEvent&)>;
using KeySink = std::function<void(const ui::ControlRef&, const ui::KeyEvent&)>;

// Controls placed in their parent's pixels as they are.
const ui::ViewScale& UnscaledView();

class ControlWidget final : public QWidget {
  public:
    // `scale` maps the control's design rectangle onto its parent widget; the
    // view that owns it keeps it and changes it when the window is resized.
    ControlWidget(QWidget* parent, PictureCache& pictures, ui::ControlRef ref,
                  const MouseSink& sink, const ui::ViewScale& scale = UnscaledView());
    void Sync(const ui::Control& control);
    const ui::ControlRef& Ref() const { return ref_; }
    // The control fills its parent from the origin whatever its own place (the
    // table area, placed in the window, holds the table's controls).
    void FillParent() { fillsParent_ = true; }
    // Lets go of the picture it holds to draw (its window closed); it is
    // fetched again at the next paint.
    void ReleasePicture() { picture_.Clear(); }
    // A text box control is edited in a line editor that fills the widget.
    void AttachTextBox(const TextSinks& sinks);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    void Report(ui::MouseAction action, QMouseEvent* e);
    // A list box asks the logic for a new top row (wheel, scroll bar).
    void ReportScroll(int topRow);
    // The scroll bar of a list box whose rows overflow it.
    void SyncScrollBar();
    void SyncCursor(ui::Cursor cursor);
    QFont Font() const;
    // `exposed`: the part of the widget being repainted, in its pixels.
    void PaintPicture(QPainter& p, const QRect& area, const QRegion& exposed);
    bool Scaled() const;
    // The control's design rectangle in its parent.
    ui::Rect Placed(const ui::Control& c) const;
    // A point of the widget in the control's own design pixels.
    QPoint ToControl(QPointF at) const;

    PictureCache& pictures_;
    ui::ControlRef ref_;
    const MouseSink& sink_;
    const ui::ViewScale& scale_;
    ui::ViewScale shownScale_;  // the scale last applied
    ui::Control shown_;         // what was last applied
    bool applied_ = false;      // nothing applied yet
    ScaledPicture picture_;     // the picture as it is drawn
    TextBox* textBox_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;  // list boxes only
    int wheelRemainder_ = 0;
    bool fillsParent_ = false;  // eighths of a degree short of a wheel step
};

// The table's key code of a Qt key (0 when the table has none for it).
int KeyCode(int qtKey);
// The shift state of Qt modifiers: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState(Qt::KeyboardModifiers modifiers);

QColor ToQColor(ui::Color c);
QString ToQString(const std::string& s);

}  // namespace vantry::qt

#include "text_box.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

#include "control_widget.h"

namespace vantry::qt {
namespace {

// As long as the desktop's own editors blink after the last key (GTK's
// default blink time-out).
constexpr int kCaretBlinksMs = 10'000;

// The desktop's flash time, kept while the caret rests (0 stops all blinking).
int DesktopFlashTime() {
    static const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    return flash;
}

}  // namespace

std::size_t CharsBefore(const QString& s, int utf16Pos) {
    std::size_t chars = 0;
    for (int i = 0; i < utf16Pos && i < s.size(); ++i)
        if (!s[i].isLowSurrogate())
            ++chars;
    return chars;
}

int Utf16Pos(const QString& s, std::size_t chars) {
    int i = 0;
    for (std::size_t c = 0; c < chars && i < s.size(); ++c)
        i += s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    return i;
}

const TextSinks& NoTextSinks() {
    static const TextSinks none{[](const ui::ControlRef&, const ui::KeyEvent&) {},
                                [](const ui::ControlRef&, const std::string&, std::size_t) {},
                                [](const ui::ControlRef&, bool) {}};
    return none;
}

TextBox::TextBox(QWidget* parent, ui::ControlRef ref, const TextSinks& sinks)
    : QLineEdit(parent), ref_(std::move(ref)), sinks_(sinks) {
    setFrame(false);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Typing, pasting and committed input-method text all arrive here; the
    // caret moves (arrows, clicks) too, so the core always has both.
    connect(this, &QLineEdit::textEdited, this, [this] { ReportEdit(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!syncing_)
            ReportEdit();
    });
    caretRest_.setSingleShot(true);
    caretRest_.setInterval(kCaretBlinksMs);
    connect(&caretRest_, &QTimer::timeout, this, [this] { RestCaret(); });
}

void TextBox::WakeCaret() {
    QStyleHints* hints = QGuiApplication::styleHints();
    if (hints->cursorFlashTime() != DesktopFlashTime())
        hints->setCursorFlashTime(DesktopFlashTime());
    caretRest_.start();
}

void TextBox::RestCaret() {
    if (hasFocus())
        QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void TextBox::ReportEdit() {
    const QString t = text();
    sinks_.edited(ref_, t.toStdString(), CharsBefore(t, cursorPosition()));
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    const int code = KeyCode(e->key());
    if (code != 0)
        sinks_.keys(ref_, {code, ShiftState(e->modifiers())});
    // A key the box does not use must not travel on to the window under it:
    // nothing typed here acts on the table.
    e->accept();
    // Enter, Escape and Tab are the core's: Enter sends the text, and all
    // three hand the keyboard back to the table.
    if (code == 13 || code == 27 || code == 9 || !isVisible())
        return;
    WakeCaret();
    QLineEdit::keyPressEvent(e);
    e->accept();
}

void TextBox::inputMethodEvent(QInputMethodEvent* e) {
    WakeCaret();
    QLineEdit::inputMethodEvent(e);
}

void TextBox::mousePressEvent(QMouseEvent* e) {
    WakeCaret();
    QLineEdit::mousePressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    DesktopFlashTime();  // read before the first rest changes it
    WakeCaret();
    QLineEdit::focusInEvent(e);
    sinks_.focus(ref_, true);
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    caretRest_.stop();
    QLineEdit::focusOutEvent(e);
    sinks_.focus(ref_, false);
}

void TextBox::Sync(const ui::Control& c, double scale) {
    syncing_ = true;
    // The look is set again only when it changed; the text and the caret are
    // compared with the editor itself, which the player changes too.
    const bool first = !styled_;
    styled_ = true;
    if (first || c.fontSize != style_.fontSize || c.bold != style_.bold || scale != style_.scale) {
        QFont f(QStringLiteral("Noto Sans CJK SC"));
        f.setPointSizeF(std::max(1, c.fontSize) * scale);
        f.setBold(c.bold);
        setFont(f);
    }
    if (first || c.backColor != style_.backColor || c.foreColor != style_.foreColor) {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, ToQColor(c.backColor));
        pal.setColor(QPalette::Text, ToQColor(c.foreColor));
        pal.setColor(QPalette::Highlight, QColor(0x33, 0x66, 0xCC));
        pal.setColor(QPalette::HighlightedText, Qt::white);
        setPalette(pal);
    }
    if (first || c.maxLength != style_.maxLength)
        setMaxLength(c.maxLength > 0 ? static_cast<int>(c.maxLength) : 32767);
    if (first || c.enabled != style_.enabled)
        setEnabled(c.enabled);
    style_ = {c.fontSize, c.bold, c.backColor, c.foreColor, c.maxLength, c.enabled, scale};
    const QString wanted = ToQString(c.caption);
    const bool textChanged = text() != wanted;
    if (textChanged)
        setText(wanted);
    // Only a caret the core moved is applied, so a selection being made stays.
    if ((textChanged || c.caret != modelCaret_) && CharsBefore(wanted, cursorPosition()) != c.caret)
        setCursorPosition(Utf16Pos(wanted, c.caret));
    modelCaret_ = c.caret;
    if (c.focusStamp != focusStamp_) {
        focusStamp_ = c.focusStamp;
        if (c.visible) {
            window()->activateWindow();
            setFocus(Qt::OtherFocusReason);
        }
    }
    syncing_ = false;
}

}  // namespace vantry::qt

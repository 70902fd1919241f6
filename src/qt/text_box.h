#pragma once
// A text box of the ui model on screen: a line editor with the caret,
// selection, copy and paste and the desktop's input method. The model keeps
// the text and the caret; every edit goes to the core, which may change them.

#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <string>

#include "ui/control.h"
#include "ui/input.h"

namespace vantry::qt {

struct TextSinks {
    std::function<void(const ui::ControlRef&, const ui::KeyEvent&)> keys;
    // The whole text and the caret in characters.
    std::function<void(const ui::ControlRef&, const std::string&, std::size_t)> edited;
    std::function<void(const ui::ControlRef&, bool)> focus;
};

// Sinks that drop everything, for views that only show the table.
const TextSinks& NoTextSinks();

class TextBox final : public QLineEdit {
  public:
    TextBox(QWidget* parent, ui::ControlRef ref, const TextSinks& sinks);
    // `scale` is the table's: the font grows with it.
    void Sync(const ui::Control& control, double scale = 1.0);
    // How long the caret blinks after the last key or click (10 s).
    void SetCaretBlinkTimeout(int ms) { caretRest_.setInterval(ms); }

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void ReportEdit();
    // The caret blinks while the player types and for a while after, then
    // stays lit: a table left open with the chat box focused does not
    // repaint twice a second for hours.
    void WakeCaret();
    void RestCaret();

    QTimer caretRest_;

    ui::ControlRef ref_;
    const TextSinks& sinks_;
    bool syncing_ = false;
    std::size_t modelCaret_ = 0;
    int focusStamp_ = 0;
    // The look last applied.
    struct Style {
        int fontSize = 0;
        bool bold = false;
        ui::Color backColor = 0;
        ui::Color foreColor = 0;
        std::size_t maxLength = 0;
        bool enabled = true;
        double scale = 1.0;
    };
    Style style_;
    bool styled_ = false;
};

// Between a caret in characters (code points) and one in UTF-16 units.
std::size_t CharsBefore(const QString& s, int utf16Pos);
int Utf16Pos(const QString& s, std::size_t chars);

}  // namespace vantry::qt

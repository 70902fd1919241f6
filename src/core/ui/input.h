#pragma once
// Input from the person at the table, as the renderer reports it: which
// control, which mouse action and button, which key.

#include <string>
#include <string_view>

namespace vantry::ui {

// Names a control of a window: the window's name ("MainForm" for the table
// window), the control's name and its index in a control array (0 otherwise).
struct ControlRef {
    std::string window = "MainForm";
    std::string name;
    int index = 0;

    // Whether this names the control `controlName` of `windowName`, at any
    // index or at the one given.
    bool Is(std::string_view windowName, std::string_view controlName) const {
        return window == windowName && name == controlName;
    }
    bool Is(std::string_view windowName, std::string_view controlName, int at) const {
        return Is(windowName, controlName) && index == at;
    }
    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

// Leave: the pointer has left the control (no button or position).
// Scroll: the wheel or the scroll bar of a list box asks for a new top row.
enum class MouseAction { Down, Up, Move, Click, DoubleClick, Leave, Scroll };

// Button codes: 1 left, 2 right, 4 middle. Shift state: 1 Shift, 2 Ctrl, 4 Alt.
struct MouseEvent {
    MouseAction action = MouseAction::Click;
    int button = 1;
    int shift = 0;
    int x = 0;  // in the control's own pixels
    int y = 0;
    int row = -1;      // list controls: the row under the pointer, -1 for none
    int scrollTo = 0;  // Scroll: the top row asked for
};

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// Key codes as the table handles them: 27 Escape, 112..117 F1..F6, 18 Alt,
// 65..90 letters, 48..57 digits, 13 Enter, 9 Tab, 191 the "/ ?" key.
// What the window system did to a window, or asks of it.
enum class WindowChange {
    Restored,       // back from the task bar
    Minimized,      // sent to the task bar
    Maximized,      // made to fill the screen by the window manager
    NormalSize,     // back from maximised by the window manager
    CloseRequested  // its close command (window manager, logoff)
};

struct KeyEvent {
    int keyCode = 0;
    int shift = 0;
};

}  // namespace vantry::ui

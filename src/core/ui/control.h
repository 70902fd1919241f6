#pragma once
// The windows and controls the logic drives, as plain data. The renderer maps
// them to widgets after every event; tests assert on them directly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantry::ui {

// Colours are 0xRRGGBB.
using Color = std::uint32_t;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kGreen = 0x00FF00;
inline constexpr Color kRed = 0xFF0000;

// What a control shows as its picture: a picture resource by id, one of the
// bitmaps stored with the windows by name, or picture bytes handed over at run
// time (the props plugin's chests). All empty: no picture.
struct Picture {
    int resourceId = 0;
    std::string bitmap;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    bool Empty() const { return resourceId == 0 && bitmap.empty() && !data; }
    friend bool operator==(const Picture&, const Picture&) = default;
};

enum class Alignment { Left, Right, Centre };

enum class ControlKind { Image, Label, List, TextBox, Button };

// The mouse pointer over a control: the arrow, a hand over what opens
// something, the four-way arrow while the window is being dragged.
enum class Cursor { Arrow, PointingHand, SizeAll };

struct Control {
    ControlKind kind = ControlKind::Image;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    bool enabled = true;
    bool created = true;  // false for array elements not loaded yet
    Picture picture;
    bool stretch = false;
    std::string caption;
    int fontSize = 9;
    bool bold = false;
    Color foreColor = kBlack;
    Color backColor = kWhite;
    bool transparent = true;                // no background fill
    Alignment alignment = Alignment::Left;  // labels
    std::string toolTip;
    Cursor cursor = Cursor::Arrow;
    std::vector<std::string> rows;  // list controls
    int selectedRow = -1;           // list controls: the selected row, -1 for none
    int topRow = 0;                 // list controls: the first row shown
    int z = 0;                      // larger is in front
    // Text boxes: the caret in characters from the start of the caption, the
    // most characters the box takes (0 for no limit), and a stamp that each
    // request for the keyboard focus raises.
    std::size_t caret = 0;
    std::size_t maxLength = 0;
    int focusStamp = 0;

    // The renderer compares what it last applied with the model, so that a
    // tick that changed nothing costs no widget work.
    friend bool operator==(const Control&, const Control&) = default;

    void Move(int l, int t) {
        left = l;
        top = t;
    }
    void Place(int l, int t, int w, int h) {
        left = l;
        top = t;
        width = w;
        height = h;
    }
};

struct Window {
    std::string caption;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool minimized = false;
    // Fills the screen's work area (the table window when it scales to fit).
    bool maximized = false;
    bool topmost = false;
    int opacity = 255;
    bool framed = false;     // draws its own chrome around the table
    int raiseStamp = 0;      // each change brings the window to the front once
    int attentionStamp = 0;  // each change asks the desktop to flag the window
    friend bool operator==(const Window&, const Window&) = default;
};

// Keeps the z-order stamps of one window increasing.
struct ZOrder {
    int next = 1;
    void BringToFront(Control& c) { c.z = next++; }
    void SendToBack(Control& c) { c.z = -(next++); }
};

}  // namespace vantry::ui

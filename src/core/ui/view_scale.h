#pragma once
// The table drawn to fit its window. The model keeps the design's
// coordinates; only the renderer and the input mapping go through the scale
// here: a design of a fixed size is drawn uniformly scaled and centred in the
// room the window leaves for it, and what is left over (the letterbox) shows
// the window's own background.

#include <optional>

namespace vantry::ui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct ViewScale {
    double scale = 1.0;
    // Where the design's origin lands in the window.
    double offsetX = 0.0;
    double offsetY = 0.0;
    int designWidth = 0;
    int designHeight = 0;
    friend bool operator==(const ViewScale&, const ViewScale&) = default;
};

// The design drawn as large as fits in `room` (window pixels), centred. A
// room of the design's own size gives a scale of exactly 1, so the design is
// drawn pixel for pixel; an empty design or room gives a scale of 1 too.
ViewScale FitDesign(int designWidth, int designHeight, Rect room);

// The design drawn at its own size with its origin at the window point.
ViewScale Unscaled(int designWidth, int designHeight, Point origin);

// The design point under a window point; none in the letterbox.
std::optional<Point> ToDesign(const ViewScale& view, double x, double y);

// The window rectangle of a design rectangle. Each edge is rounded on its
// own, so controls that touch in the design touch on screen, and a control's
// right edge at the design's right edge is the table's right edge.
Rect ToWindow(const ViewScale& view, Rect design);

}  // namespace vantry::ui

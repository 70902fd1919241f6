#include "ui/view_scale.h"

#include <algorithm>
#include <cmath>

namespace vantry::ui {

ViewScale FitDesign(int designWidth, int designHeight, Rect room) {
    ViewScale view{1.0, static_cast<double>(room.left), static_cast<double>(room.top), designWidth,
                   designHeight};
    if (designWidth <= 0 || designHeight <= 0 || room.width <= 0 || room.height <= 0)
        return view;
    view.scale = std::min(static_cast<double>(room.width) / designWidth,
                          static_cast<double>(room.height) / designHeight);
    // Centred on whole pixels, so that an unscaled design is never blurred
    // by a half-pixel offset.
    view.offsetX = room.left + std::floor((room.width - designWidth * view.scale) / 2.0);
    view.offsetY = room.top + std::floor((room.height - designHeight * view.scale) / 2.0);
    return view;
}

ViewScale Unscaled(int designWidth, int designHeight, Point origin) {
    return {1.0, static_cast<double>(origin.x), static_cast<double>(origin.y), designWidth,
            designHeight};
}

namespace {

// The window pixel edge of a design pixel edge.
long Edge(double offset, double scale, long design) {
    return std::lround(offset + static_cast<double>(design) * scale);
}

// The design pixel whose rounded window span holds the window pixel, so that
// a pixel always belongs to the control that ToWindow drew on it.
long DesignPixel(double offset, double scale, double at) {
    const auto pixel = static_cast<long>(std::floor(at));
    auto d = static_cast<long>(std::floor((pixel + 0.5 - offset) / scale));
    while (Edge(offset, scale, d) > pixel)
        --d;
    while (Edge(offset, scale, d + 1) <= pixel)
        ++d;
    return d;
}

}  // namespace

std::optional<Point> ToDesign(const ViewScale& view, double x, double y) {
    if (view.scale <= 0)
        return std::nullopt;
    const long dx = DesignPixel(view.offsetX, view.scale, x);
    const long dy = DesignPixel(view.offsetY, view.scale, y);
    if (dx < 0 || dy < 0 || dx >= view.designWidth || dy >= view.designHeight)
        return std::nullopt;
    return Point{static_cast<int>(dx), static_cast<int>(dy)};
}

Rect ToWindow(const ViewScale& view, Rect design) {
    const long left = Edge(view.offsetX, view.scale, design.left);
    const long top = Edge(view.offsetY, view.scale, design.top);
    return {static_cast<int>(left), static_cast<int>(top),
            static_cast<int>(Edge(view.offsetX, view.scale, design.left + design.width) - left),
            static_cast<int>(Edge(view.offsetY, view.scale, design.top + design.height) - top)};
}

}  // namespace vantry::ui

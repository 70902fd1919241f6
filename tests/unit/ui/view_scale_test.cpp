#include "ui/view_scale.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes.h"
#include "table/layout.h"

namespace vantry::test {
namespace {

using ui::FitDesign;
using ui::Point;
using ui::Rect;
using ui::ToDesign;
using ui::ToWindow;

TEST(ViewScaleTest, FitsTheDesignUniformlyAndCentresItInTheRoom) {
    struct Case {
        Rect room;
        double scale;
        double offsetX, offsetY;
    };
    const Case cases[] = {
        // The design's own room: pixel for pixel, at the room's origin.
        {{8, 20, 1024, 768}, 1.0, 8, 20},
        // Wider than 4:3: bars left and right.
        {{8, 20, 1904, 1052}, 1052.0 / 768, 8 + 250, 20},
        // Taller than 4:3: bars above and below.
        {{8, 20, 1264, 996}, 1264.0 / 1024, 8, 20 + 24},
        // Exactly twice the design.
        {{0, 0, 2048, 1536}, 2.0, 0, 0},
        // Smaller than the design.
        {{0, 0, 512, 600}, 0.5, 0, 108},
    };
    for (const Case& c : cases) {
        const ui::ViewScale v = FitDesign(1024, 768, c.room);
        EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.room.width << "x" << c.room.height;
        EXPECT_DOUBLE_EQ(v.offsetX, c.offsetX) << c.room.width << "x" << c.room.height;
        EXPECT_DOUBLE_EQ(v.offsetY, c.offsetY) << c.room.width << "x" << c.room.height;
    }
}

TEST(ViewScaleTest, AnEmptyRoomOrDesignDrawsUnscaled) {
    EXPECT_DOUBLE_EQ(FitDesign(1024, 768, {0, 0, 0, 0}).scale, 1.0);
    EXPECT_DOUBLE_EQ(FitDesign(0, 0, {0, 0, 1920, 1080}).scale, 1.0);
    EXPECT_FALSE(ToDesign(FitDesign(0, 0, {0, 0, 1920, 1080}), 10, 10));
}

TEST(ViewScaleTest, ClicksInTheLetterboxReachNothing) {
    const ui::ViewScale v = FitDesign(1024, 768, {8, 20, 1904, 1052});
    const Rect table = ToWindow(v, {0, 0, 1024, 768});
    // Left and right bars, the frame above the table.
    EXPECT_FALSE(ToDesign(v, table.left - 0.5, 500));
    EXPECT_FALSE(ToDesign(v, table.left + table.width + 0.5, 500));
    EXPECT_FALSE(ToDesign(v, 900, table.top - 0.5));
    EXPECT_FALSE(ToDesign(v, 900, table.top + table.height + 0.5));
    // The table's corner pixels are the design's corners.
    EXPECT_EQ(ToDesign(v, table.left + 0.5, table.top + 0.5), (Point{0, 0}));
    EXPECT_EQ(ToDesign(v, table.left + table.width - 0.5, table.top + table.height - 0.5),
              (Point{1023, 767}));
}

TEST(ViewScaleTest, RoundingKeepsTheEdgesOfNeighboursTogether) {
    for (const Rect room : {Rect{8, 20, 1904, 1052}, Rect{0, 0, 1237, 911}, Rect{3, 7, 801, 599}}) {
        const ui::ViewScale v = FitDesign(1024, 768, room);
        // A row of neighbours at odd places: each starts where the last ended.
        int designLeft = 13;
        Rect previous = ToWindow(v, {designLeft, 101, 37, 29});
        for (int i = 0; i < 20; ++i) {
            designLeft += 37;
            const Rect next = ToWindow(v, {designLeft, 101, 37, 29});
            EXPECT_EQ(next.left, previous.left + previous.width);
            EXPECT_EQ(next.top, previous.top);
            EXPECT_EQ(next.height, previous.height);
            previous = next;
        }
        // The design's own edges are the table's on screen.
        const Rect table = ToWindow(v, {0, 0, 1024, 768});
        const Rect corner = ToWindow(v, {1000, 700, 24, 68});
        EXPECT_EQ(corner.left + corner.width, table.left + table.width);
        EXPECT_EQ(corner.top + corner.height, table.top + table.height);
        EXPECT_LE(table.width, room.width);
        EXPECT_LE(table.height, room.height);
    }
}

TEST(ViewScaleTest, TheUnscaledViewIsTheIdentityAroundItsOrigin) {
    const ui::ViewScale v = ui::Unscaled(1024, 768, {8, 20});
    EXPECT_EQ(ToWindow(v, {573, 730, 50, 30}), (Rect{581, 750, 50, 30}));
    EXPECT_EQ(ToDesign(v, 581.5, 750.5), (Point{573, 730}));
    EXPECT_EQ(v, FitDesign(1024, 768, {8, 20, 1024, 768}));
}

// Every control the table shows, drawn scaled: a click on any pixel of its
// rectangle on screen (the corners included) maps back inside it in the design.
TEST(ViewScaleTest, AClickAtAScaledControlReachesItInTheDesign) {
    Harness h;
    h.Start(DirectArgument(), {1920, 1080});
    table::ClearTable(h.client);
    const ui::Control& area = h.client.tableWindow.Pic1;
    for (const Rect room : {Rect{8, 20, 1904, 1052}, Rect{8, 20, 3824, 2132}, Rect{0, 0, 800, 600},
                            Rect{8, 20, 1264, 996}}) {
        const ui::ViewScale v = FitDesign(area.width, area.height, room);
        int checked = 0;
        h.client.tableWindow.ForEachControl([&](const char* name, int index, const ui::Control& c) {
            if (!c.visible || !c.created || c.width <= 0 || c.height <= 0 || &c == &area)
                return;
            // The part of the control on the table (a few reach past its edge).
            const int left = std::max(c.left, 0), top = std::max(c.top, 0);
            const int right = std::min(c.left + c.width, area.width);
            const int bottom = std::min(c.top + c.height, area.height);
            const Rect on = ToWindow(v, {left, top, right - left, bottom - top});
            if (on.width <= 0 || on.height <= 0)
                return;
            // The corners and the middle of its window rectangle.
            const double xs[] = {on.left + 0.5, on.left + on.width / 2.0, on.left + on.width - 0.5};
            const double ys[] = {on.top + 0.5, on.top + on.height / 2.0, on.top + on.height - 0.5};
            for (double x : xs)
                for (double y : ys) {
                    const auto at = ToDesign(v, x, y);
                    ASSERT_TRUE(at) << name << "(" << index << ")";
                    EXPECT_TRUE(at->x >= c.left && at->x < c.left + c.width && at->y >= c.top &&
                                at->y < c.top + c.height)
                        << name << "(" << index << ") at " << x << "," << y;
                }
            ++checked;
        });
        EXPECT_GT(checked, 20);
    }
}

}  // namespace
}  // namespace vantry::test

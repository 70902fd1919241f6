#pragma once
// The deal log: a tool window of ours listing the declarations and tricks of
// the deal as they happen, and the controls of a replay.

#include "ui/control.h"

namespace vantry::ui {

struct DealLogWindow : Window {
    ZOrder zorder;
    Control background;
    Control title;  // the deal, or the deal and trick replayed
    Control lines;  // declarations, tricks and results
    Control previous;
    Control next;
    Control close;  // hides the window, or ends a replay

    DealLogWindow() {
        caption = "牌局记录";
        width = 232;
        height = 330;
        opacity = 230;
        background.kind = ControlKind::Label;
        background.Place(0, 0, width, height);
        background.transparent = false;
        background.backColor = 0x1E3A28;
        title.kind = ControlKind::Label;
        title.Place(8, 6, 216, 20);
        title.foreColor = kWhite;
        title.fontSize = 10;
        title.bold = true;
        lines.kind = ControlKind::List;
        lines.Place(8, 30, 216, 260);
        lines.transparent = false;
        lines.backColor = 0xFFF4D8;
        lines.fontSize = 10;
        const char* captions[] = {"上一墩", "下一墩", "关闭"};
        Control* buttons[] = {&previous, &next, &close};
        for (int i = 0; i < 3; ++i) {
            Control& b = *buttons[i];
            b.kind = ControlKind::Button;
            b.Place(8 + 74 * i, 298, 68, 24);
            b.caption = captions[i];
            b.transparent = false;
            b.backColor = 0xE0C070;
            b.fontSize = 10;
        }
        previous.visible = next.visible = false;
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("background", 0, background);
        fn("title", 0, title);
        fn("lines", 0, lines);
        fn("previous", 0, previous);
        fn("next", 0, next);
        fn("close", 0, close);
    }
};

}  // namespace vantry::ui

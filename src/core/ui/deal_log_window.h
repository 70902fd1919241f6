#pragma once
// The deal log: a tool window of ours listing the declarations and tricks of
// the deal as they happen, and a replay of a finished deal in the window
// itself, so that it runs beside the next deal on the table.

#include <array>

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
    // The replay's trick: each seat's name and the cards it put down in it,
    // six at most (a seat holds six cards).
    static constexpr int kReplayCards = 6;
    std::array<Control, 4> replaySeat;
    std::array<Control, 4 * kReplayCards> replayCard;  // seat p, card k at p * 6 + k

    Control& ReplayCard(int seat, int k) {
        return replayCard[static_cast<std::size_t>(seat * kReplayCards + k)];
    }

    // The list fills the window for the live deal; a replay shares it with
    // the trick below it.
    void ShowReplayArea(bool shown) {
        lines.height = shown ? 112 : 260;
        for (Control& seat : replaySeat)
            seat.visible = shown;
        if (!shown)
            for (Control& card : replayCard)
                card.visible = false;
    }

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
        for (int p = 0; p < 4; ++p) {
            const int top = 148 + 37 * p;
            Control& seat = replaySeat[static_cast<std::size_t>(p)];
            seat.kind = ControlKind::Label;
            seat.Place(8, top + 12, 64, 16);
            seat.foreColor = kWhite;
            seat.fontSize = 9;
            seat.visible = false;
            for (int k = 0; k < kReplayCards; ++k) {
                Control& card = ReplayCard(p, k);
                card.kind = ControlKind::Image;
                card.Place(74 + 24 * k, top, 26, 35);
                card.stretch = true;
                card.visible = false;
            }
        }
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("background", 0, background);
        fn("title", 0, title);
        fn("lines", 0, lines);
        fn("previous", 0, previous);
        fn("next", 0, next);
        fn("close", 0, close);
        for (int p = 0; p < 4; ++p)
            fn("replaySeat", p, replaySeat[static_cast<std::size_t>(p)]);
        for (int i = 0; i < static_cast<int>(replayCard.size()); ++i)
            fn("replayCard", i, replayCard[static_cast<std::size_t>(i)]);
    }
};

}  // namespace vantry::ui

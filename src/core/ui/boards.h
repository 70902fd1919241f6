/*
 * Window models for the two boards, laid out in their constructors at fixed pixel positions with
 * the light-orange lists and pale-yellow names defined here. Each board keeps its own ZOrder, so
 * its stamps rise separately from those of other windows. ForEachControl visits every control
 * once, passing the array's name and the element's index, so a caller can key controls by name and
 * index.
 */
#pragma once
// The settlement board `Score` ("战绩板") and the records board `Hero`
// ("英雄榜"): translucent tool windows over the table.

#include <array>
#include <string>

#include "ui/control.h"

namespace vantry::ui {

inline constexpr Color kBoardListBack = 0xFFC080;   // light orange behind the lists
inline constexpr Color kBoardNameColor = 0xFFFF80;  // pale yellow names

// The settlement board has one column per screen position. Each column holds a detail list, a
// summary list, an avatar and a name.
struct ScoreWindow {
    Window window;
    ZOrder zorder;
    std::array<Control, 8> State;   // 0..3 details per position, 4..7 one-line summaries
    std::array<Control, 4> Tou;     // avatars
    std::array<Control, 4> ID;      // player names
    std::array<Control, 2> Image1;  // Image1(1) closes the board

    ScoreWindow();

    // Visits State 0..7, then Tou, ID and Image1. Controls are passed by const reference, so fn
    // can read but not change them.
    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        for (int i = 0; i < 8; ++i)
            fn("State", i, State[i]);
        for (int p = 0; p < 4; ++p)
            fn("Tou", p, Tou[p]);
        for (int p = 0; p < 4; ++p)
            fn("ID", p, ID[p]);
        for (int i = 0; i < 2; ++i)
            fn("Image1", i, Image1[i]);
    }
};

// The records board has one list of deal numbers and a results list, avatar, name and running
// total for each of the four positions.
struct HeroWindow {
    Window window;
    ZOrder zorder;
    Control Label1;
    std::array<Control, 4> ID;
    std::array<Control, 4> Tou;
    Control Num;                   // deal numbers
    std::array<Control, 4> Grade;  // per-deal results by position
    Control Label2;
    std::array<Control, 4> sunScore;  // running totals
    std::array<Control, 2> Image1;
    // Ours: replays the selected deal on the table (shown while the deal log is on).
    Control replayButton;

    HeroWindow();

    // The order is Label1, ID, Tou, Num, Grade, Label2, sunScore, Image1, then replayButton;
    // single controls are passed with index 0.
    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("Label1", 0, Label1);
        for (int p = 0; p < 4; ++p)
            fn("ID", p, ID[p]);
        for (int p = 0; p < 4; ++p)
            fn("Tou", p, Tou[p]);
        fn("Num", 0, Num);
        for (int p = 0; p < 4; ++p)
            fn("Grade", p, Grade[p]);
        fn("Label2", 0, Label2);
        for (int p = 0; p < 4; ++p)
            fn("sunScore", p, sunScore[p]);
        for (int i = 0; i < 2; ++i)
            fn("Image1", i, Image1[i]);
        fn("replayButton", 0, replayButton);
    }
};

// An opacity of 200 out of 255 makes the board translucent. The name captions are placeholders
// until real names are set.
inline ScoreWindow::ScoreWindow() {
    window.caption = "战绩板";
    window.width = 639;
    window.height = 480;
    window.opacity = 200;
    constexpr int kColumn[4] = {8, 168, 328, 488};
    // Matches kColumn except for position 3, whose summary sits two pixels further right than its
    // detail list.
    constexpr int kSummaryLeft[4] = {8, 168, 328, 490};
    constexpr int kNameLeft[4] = {56, 216, 376, 536};
    for (std::size_t p = 0; p < 4; ++p) {
        // Detail and summary lists get the same style: bold size-9 text on an opaque orange fill.
        for (Control* list : {&State[p], &State[p + 4]}) {
            list->kind = ControlKind::List;
            list->fontSize = 9;
            list->bold = true;
            list->backColor = kBoardListBack;
            list->transparent = false;
        }
        // Details run from y 88 to 414 and summaries from 424 to 474, so the two lists do not
        // overlap.
        State[p].Place(kColumn[p], 88, 145, 326);
        State[p + 4].Place(kSummaryLeft[p], 424, 145, 50);
        Tou[p].Place(kColumn[p], 32, 45, 41);
        Tou[p].stretch = true;
        ID[p].kind = ControlKind::Label;
        ID[p].Place(kNameLeft[p], 40, 100, 16);
        ID[p].caption = "玩家" + std::to_string(p);
        ID[p].foreColor = kBoardNameColor;
    }
    // Two 25-pixel buttons at the top right, 24 pixels apart, so they overlap by one pixel.
    Image1[0].Place(592, 8, 25, 25);
    Image1[1].Place(616, 8, 25, 25);
}

inline HeroWindow::HeroWindow() {
    window.caption = "英雄榜";
    window.width = 655;
    window.height = 454;
    window.opacity = 200;
    // Column lefts for the avatars, results lists and running totals; the names start 40 pixels
    // further right, beside the avatars.
    constexpr int kColumn[4] = {136, 264, 392, 528};
    constexpr int kNameLeft[4] = {176, 304, 432, 568};
    Label1.kind = ControlKind::Label;
    Label1.Place(48, 32, 60, 18);
    Label1.caption = "局 数";
    Label1.foreColor = kBoardNameColor;
    Label1.fontSize = 10;
    Label1.bold = true;
    // Num and the four Grade lists share one style, so the rows line up across the table.
    for (Control* list : {&Num, &Grade[0], &Grade[1], &Grade[2], &Grade[3]}) {
        list->kind = ControlKind::List;
        list->backColor = kBoardListBack;
        list->transparent = false;
        list->fontSize = 10;
        list->bold = true;
    }
    Num.Place(8, 72, 121, 310);
    for (std::size_t p = 0; p < 4; ++p) {
        ID[p].kind = ControlKind::Label;
        ID[p].Place(kNameLeft[p], 32, 100, 18);
        ID[p].caption = "玩家" + std::to_string(p);
        ID[p].foreColor = kBoardNameColor;
        ID[p].fontSize = 10;
        ID[p].bold = true;
        Tou[p].Place(kColumn[p], 24, 41, 41);
        Tou[p].stretch = true;
        // The third results list is 8 pixels wider than the others and so reaches its neighbour's
        // column, 264 + 129 = 393 against 392.
        Grade[p].Place(kColumn[p], 72, p == 2 ? 129 : 121, 310);
        sunScore[p].kind = ControlKind::Label;
        // The totals sit under the results lists, offset 8 pixels into each column, on the same
        // row as Label2.
        sunScore[p].Place(kColumn[p] + 8, 408, 113, 25);
        sunScore[p].foreColor = kRed;
        sunScore[p].fontSize = 12;
        sunScore[p].bold = true;
    }
    Label2.kind = ControlKind::Label;
    Label2.Place(32, 408, 97, 25);
    Label2.caption = "输赢总分：";
    Label2.foreColor = kRed;
    Label2.fontSize = 12;
    Label2.bold = true;
    Image1[0].Place(600, 8, 25, 17);
    Image1[1].Place(624, 8, 25, 17);
    replayButton.kind = ControlKind::Button;
    replayButton.Place(512, 4, 80, 18);
    replayButton.caption = "回放所选局";
    replayButton.transparent = false;
    replayButton.backColor = 0xE0C070;
    // Starts hidden. Other code has to show it while the deal log is on.
    replayButton.visible = false;
}

}  // namespace vantry::ui

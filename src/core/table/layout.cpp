/*
 * Places the table window's controls from a layout measured in design pixels, scaled by the app's
 * ScaleX and ScaleY. On the small table (ScaleX below 1) it stretches pictures and sets some
 * values in window pixels directly. LayoutTableStep1 and LayoutTableStep2 position and set up
 * every control once, and later calls such as ClearTable and PlaceClock reuse those places.
 * ClearTable hides a deal's controls and resets the rules state and per-seat origins. Two timers
 * drive short views: Former brings the current trick back after the previous one has been shown,
 * and Shuffle cycles the shuffle notice's text.
 */
#include "table/layout.h"

#include <algorithm>
#include <cmath>

#include "chat/chat_windows.h"
#include "rules/table_state.h"
#include "table/clock.h"
#include "table/declaration_panel.h"
#include "table/turn_marks.h"

namespace vantry::table {
namespace {

using ui::Control;

// The small table is any horizontal scale below 1. It changes bar sizes, fonts and stretching
// throughout this file.
bool Small(const app::AppState& app) {
    return app.ScaleX < 1.0f;
}

// Places a control given in design pixels.
void Put(const app::Client& client, Control& c, double left, double top) {
    // Rounds to the nearest pixel. For example, with ScaleX 0.78125 a design left of 648 becomes
    // 506.
    c.Move(ScaledX(client.app, left), ScaledY(client.app, top));
}
void Put(const app::Client& client, Control& c, double left, double top, double width,
         double height) {
    c.Place(ScaledX(client.app, left), ScaledY(client.app, top), ScaledX(client.app, width),
            ScaledY(client.app, height));
}

// Rounds and narrows to 16 bits, the width of the seat origins and hand top it fills.
std::int16_t Round16(double v) {
    return static_cast<std::int16_t>(std::lround(v));
}

// For each position, the hide cards are hidden before the show cards are shown, so an image in
// both lists ends up visible. Counts are clamped to 0..27, and only image indices 0..5 of the
// position's card images are touched.
void ShowTrick(ui::TableWindow& t, const rules::TrickCards& show, const rules::TrickCards& hide) {
    for (int p = 0; p < rules::kPositions; ++p) {
        auto& images = t.CardImages(p);
        auto each = [&](const rules::PositionCards& cards, auto&& fn) {
            const int rows = std::clamp<int>(cards.count, 0, 27);
            for (int r = 0; r < rows; ++r) {
                const int i = cards.images[static_cast<std::size_t>(r)];
                if (i >= 0 && i < 6)
                    fn(images[static_cast<std::size_t>(i)]);
            }
        };
        each(hide[static_cast<std::size_t>(p)], [](Control& c) { c.visible = false; });
        each(show[static_cast<std::size_t>(p)], [&](Control& c) {
            c.visible = true;
            t.zorder.BringToFront(c);
        });
    }
}

}  // namespace

int ScaledX(const app::AppState& app, double designPixels) {
    return static_cast<int>(std::lround(designPixels * app.ScaleX));
}
int ScaledY(const app::AppState& app, double designPixels) {
    return static_cast<int>(std::lround(designPixels * app.ScaleY));
}

// The markers' small-table places are window pixels, not scaled design pixels. The bottom bar is
// then anchored to Pic1's bottom edge, so Pic1 must already have its height. The markers always
// start hidden.
void PlaceBarsAndMarkers(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    if (Small(client.app)) {
        t.imgDilan.Place(0, 0, 800, ScaledY(client.app, 117));
        t.imgDinglan.Place(0, 0, 800, ScaledY(client.app, 96));
        t.imgDilan.stretch = true;
        t.imgDinglan.stretch = true;
        constexpr int kSmallMarkers[4][2] = {{20, 450}, {20, 150}, {270, 75}, {750, 150}};
        for (int p = 0; p < 4; ++p)
            t.img_dizhu[p].Move(kSmallMarkers[p][0], kSmallMarkers[p][1]);
    } else {
        t.imgDilan.Place(0, 0, 1024, 117);
        t.imgDinglan.Place(0, 0, 1024, 96);
        constexpr int kMarkers[4][2] = {{102, 574}, {8, 156}, {620, 92}, {952, 232}};
        for (int p = 0; p < 4; ++p)
            t.img_dizhu[p].Move(kMarkers[p][0], kMarkers[p][1]);
    }
    t.imgDilan.top = t.Pic1.height - t.imgDilan.height;
    for (Control& marker : t.img_dizhu)
        marker.visible = false;
}

// The local seat (position 0) gets an 85x90 avatar, and the other seats get 70x62. Every seat
// control is marked created here before it is placed.
void LayoutTableStep1(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    ui::ZOrder& z = t.zorder;
    const bool small = Small(client.app);

    constexpr int kTou[4][2] = {{10, 668}, {7, 15}, {350, 15}, {693, 15}};
    constexpr int kNid[4][2] = {{181, 700}, {165, 15}, {509, 15}, {852, 15}};
    constexpr int kCash[4][2] = {{181, 724}, {165, 40}, {509, 40}, {852, 40}};
    constexpr int kLevel[4][2] = {{181, 744}, {165, 64}, {509, 64}, {852, 64}};
    constexpr int kOK[4][2] = {{460, 630}, {60, 280}, {460, 88}, {900, 280}};
    for (int p = 0; p < 4; ++p) {
        const std::size_t i = static_cast<std::size_t>(p);
        for (Control* c : {&t.Tou[i], &t.Nid[i], &t.Cash[i], &t.Level[i], &t.OK[i], &t.first[i]})
            c->created = true;
        if (p == 0)
            Put(client, t.Tou[i], kTou[p][0], kTou[p][1], 85, 90);
        else
            Put(client, t.Tou[i], kTou[p][0], kTou[p][1], 70, 62);
        t.Tou[i].stretch = true;
        t.Tou[i].visible = true;
        z.BringToFront(t.Tou[i]);
        Put(client, t.Nid[i], kNid[p][0], kNid[p][1], 160, 22);
        Put(client, t.Cash[i], kCash[p][0], kCash[p][1], 160, 20);
        Put(client, t.Level[i], kLevel[p][0], kLevel[p][1], 160, 20);
        for (Control* label : {&t.Nid[i], &t.Cash[i], &t.Level[i]}) {
            label->visible = true;
            label->foreColor = ui::kWhite;
        }
        t.Nid[i].bold = true;
        t.Nid[i].foreColor = 0xFFF0B0;
        // On the small table every seat's level label and the other seats' cash labels drop to
        // size 8. The local player's cash keeps its font size.
        if (small) {
            if (p > 0)
                t.Cash[i].fontSize = 8;
            t.Level[i].fontSize = 8;
        }
        Put(client, t.OK[i], kOK[p][0], kOK[p][1], 70, 29);
        // The small table shrinks the box: the mark shrinks with it, whole.
        t.OK[i].stretch = true;
        t.OK[i].visible = false;
        t.first[i].visible = false;
    }
    for (int p = 0; p < 4; ++p) {
        const std::size_t i = static_cast<std::size_t>(p);
        // Tou[2].left is already scaled, so it is scaled a second time. With ScaleX 0.78125,
        // design 350 gives 273, and 273 * 0.78125 rounds to 213.
        if (p == 2) {
            // The top badge sits at the avatar's scaled left, scaled once more.
            t.first[i].Place(static_cast<int>(std::lround(t.Tou[2].left * client.app.ScaleX)),
                             ScaledY(client.app, 88), ScaledX(client.app, 70),
                             ScaledY(client.app, 29));
        } else {
            Put(client, t.first[i], kOK[p][0], kOK[p][1], 70, 29);
        }
    }

    // The bottom bar: send, then chat and three more on the first row, the
    // last four on a second row below them.
    double left = 648;
    double top = 699;
    for (std::size_t i = 0; i < t.AnNiu.size(); ++i) {
        Control& b = t.AnNiu[i];
        b.created = true;
        b.visible = true;
        if (i == ui::AnNiuSend) {
            Put(client, b, 573, 730, 50, 30);
            z.BringToFront(b);
            continue;
        }
        if (i == ui::AnNiuRecords) {
            left = 648;
            top = 699 + 32;
        } else if (i > ui::AnNiuChat) {
            left += 70;
        }
        Put(client, b, left, top, 60, 30);
    }
    for (std::size_t i = 0; i < t.AnNiu.size(); ++i) {
        // Normal pictures sit at 2i up to the start button and at 2i+2 after it, matching
        // BottomBarPair's pair of i+1 in hover.cpp. The start button begins on its start pair.
        const std::size_t list = i <= ui::AnNiuStart ? 2 * i : 2 * i + 2;
        SetResourcePicture(t.AnNiu[i], client.pictures.bottomBar[list]);
        t.AnNiu[i].stretch = true;
    }
    // Start answers only once the client has a seat at the table.
    RestStartButton(client.buttons);

    Put(client, t.Location, 760, 668);
    z.BringToFront(t.Location);
    Put(client, t.imgword1, 640, 659, 57, 13);
    Put(client, t.imgword2, 640, 675, 57, 13);
    t.imgword1.stretch = t.imgword2.stretch = true;  // whole on the small table too
    // The panel's design width (394) ends two pixels past the table, which
    // cut off its rounded end.
    Put(client, t.imgLocation, 632, 654, 1024 - 632, 39);
    t.imgLocation.stretch = true;

    Put(client, t.jiaoPaiImg, 864, 104, 153, 121);
    t.jiaoPaiImg.stretch = true;
    const Control& panel = t.jiaoPaiImg;
    // The panel labels are offset from the already-placed jiaoPaiImg, so these lines must follow
    // its Put. Font sizes scale by ScaleY and truncate: 15 at a ScaleY of 0.8 gives 12.
    t.jiaoTypeLb.Place(panel.left + ScaledX(client.app, 26), panel.top + ScaledY(client.app, 32),
                       ScaledX(client.app, 97), ScaledY(client.app, 25));
    t.jiaoTypeLb.fontSize = static_cast<int>(15 * client.app.ScaleY);
    t.jiaoTypeLb.caption.clear();
    // Each jiaoLb label sits below the one before it, so their tops chain off jiaoTypeLb.
    t.jiaoLb[0].Place(panel.left + ScaledX(client.app, 32),
                      t.jiaoTypeLb.top + ScaledY(client.app, 26), ScaledX(client.app, 97),
                      ScaledY(client.app, 25));
    t.jiaoLb[1].Place(panel.left + ScaledX(client.app, 32),
                      t.jiaoLb[0].top + ScaledY(client.app, 24), ScaledX(client.app, 97),
                      ScaledY(client.app, 25));
    for (Control& l : t.jiaoLb) {
        l.fontSize = static_cast<int>(10 * client.app.ScaleY);
        l.caption.clear();
    }
    Put(client, t.NoSpeakImg, 904, 136, 81, 77);
    t.NoSpeakImg.stretch = true;
    t.NoSpeakImg.visible = false;

    Put(client, t.Bank, 698, 659);
    // Put only moves the bank. On the small table its current size is scaled separately, and
    // stretch makes the picture fill it.
    if (small) {
        t.Bank.width = ScaledX(client.app, t.Bank.width);
        t.Bank.height = ScaledY(client.app, t.Bank.height);
        t.Bank.stretch = true;
    }
    ShowBank(t);
}

void LayoutTableStep2(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    ui::ZOrder& z = t.zorder;
    const bool small = Small(client.app);

    constexpr int kSpeak[4][2] = {{94, 513}, {8, 280}, {0, 0}, {936, 280}};
    for (int p = 0; p < 4; ++p) {
        Control& bubble = t.Speak[static_cast<std::size_t>(p)];
        Put(client, bubble, kSpeak[p][0], kSpeak[p][1], 131, 102);
        bubble.stretch = true;
        bubble.visible = false;
    }
    // The right bubble's design place (936) would cut its text at the window
    // edge; it keeps its right edge inside the table instead.
    Control& right = t.Speak[3];
    // At scale 1 the bubble is 131 wide, so its left becomes min(936, 1024 - 131) = 893.
    right.left = std::min(right.left, ScaledX(client.app, 1024) - right.width);
    // The top bubble hangs below the top avatar.
    t.Speak[2].Move(static_cast<int>(t.Tou[2].left + 0.2 * t.Tou[2].width),
                    t.Tou[2].top + t.Tou[2].height);

    constexpr int kFan[3][2] = {{0, 240}, {400, 85}, {860, 240}};
    for (int i = 0; i < 3; ++i) {
        Control& fan = t.shanImage[static_cast<std::size_t>(i)];
        Put(client, fan, kFan[i][0], kFan[i][1], 170, 200);
        fan.visible = false;
    }
    for (int p = 0; p < 4; ++p) {
        // Cards keep whatever left and top they have and only get their size: 90x120 design pixels
        // for the local hand and 80x108 for the others.
        for (Control& card : t.CardImages(p)) {
            card.created = true;
            card.visible = false;
            if (p == 0)
                card.Place(card.left, card.top, ScaledX(client.app, 90), ScaledY(client.app, 120));
            else
                card.Place(card.left, card.top, ScaledX(client.app, 80), ScaledY(client.app, 108));
        }
    }

    Put(client, t.Time_Img, 920, 778, 81, 38);
    t.Time_Img.stretch = true;
    // The countdown number sits 48 and 5 unscaled pixels into the clock picture. On the small
    // table its left is recomputed instead, and PlaceClock later moves it by scaled offsets.
    t.Number.Place(t.Time_Img.left + 48, t.Time_Img.top + 5, ScaledX(client.app, 24),
                   ScaledY(client.app, 24));
    if (small) {
        t.Number.fontSize = 12;
        t.Number.left = static_cast<int>(668 * client.app.ScaleY + 48 * client.app.ScaleX + 2);
    }
    HideClock(t);

    // Hint through Pass each start 1.3 play-widths right of the one before. At scale 1 the width
    // is 60, so the lefts are 400, 478, 556 and so on.
    Control& play = t.Operation[ui::OperationPlay];
    Put(client, play, 400, 470, 60, 40);
    for (std::size_t i = ui::OperationHint; i <= ui::OperationPass; ++i) {
        t.Operation[i].Place(static_cast<int>(t.Operation[i - 1].left + 1.3 * play.width), play.top,
                             ScaledX(client.app, 60), ScaledY(client.app, 40));
    }
    // The buttons from Sort to Restore form a column at design left 960 that rises 25 pixels per
    // index: the first one after Pass sits at top 625, the next at 600.
    for (int i = ui::OperationSort; i <= ui::OperationRestore; ++i)
        Put(client, t.Operation[static_cast<std::size_t>(i)], 960,
            650 - 25 * (i - ui::OperationPass), 62, 25);
    // 托管 tops the column of sort, previous trick and restore, wide enough
    // for 取消托管 on the small table too.
    Put(client, t.autoPlay, 942, 545, 80, 25);
    t.autoPlay.visible = true;
    // Every operation starts hidden and disabled with its normal picture. The index formula
    // matches OperationNormal in hover.cpp, which restores the same slots.
    for (std::size_t i = 0; i < t.Operation.size(); ++i) {
        Control& b = t.Operation[i];
        b.visible = false;
        b.enabled = false;
        b.stretch = true;
        const std::size_t list = i <= ui::OperationPass ? 3 * i : 3 + 2 * i;
        SetResourcePicture(b, client.pictures.operation[list]);
    }

    // Declaration buttons stand 80 design pixels apart from 400. ButtonAction is reset so button i
    // declares kind i, which HoverDeclaration reads to pick its picture.
    for (std::size_t i = 0; i < t.btnJiaofen.size(); ++i) {
        Control& b = t.btnJiaofen[i];
        b.created = true;
        Put(client, b, 400 + 80.0 * static_cast<double>(i), 470, 66, 38);
        b.stretch = true;
        b.visible = false;
        b.enabled = false;
        client.tableView.ButtonAction[i] = static_cast<std::int16_t>(i);
    }

    Put(client, t.Lbchat, 594, 695, 25, 33);
    Put(client, t.Chat, 312, 732, 250, 33);
    t.Chat.visible = true;
    Put(client, t.Bird, 936, 680, 82, 80);
    t.Bird.visible = true;
    z.BringToFront(t.Bird);
    // The browser control sits 2 pixels inside Bird's top-left corner and has Bird's scaled design
    // size.
    t.WebBrowser1.Place(t.Bird.left + 2, t.Bird.top + 2, ScaledX(client.app, 82),
                        ScaledY(client.app, 80));

    // kNoteTops holds three tops 32 apart, indexed by note. On the small table the notes' left
    // shifts 10 pixels left of the scaled 424.
    constexpr int kNoteTops[3] = {280, 312, 344};
    for (std::size_t i = 0; i < t.lbfont.size(); ++i) {
        Control& note = t.lbfont[i];
        Put(client, note, 424, kNoteTops[i], 300, 24);
        if (small)
            note.left = static_cast<int>(424 * client.app.ScaleX - 10);
        note.visible = false;
    }
    // The wealth picture and its label move up by the view's wealthOffset from design top 617.
    const double wealthTop = 617 - client.tableView.wealthOffset;
    Put(client, t.Imgwealth, 4, wealthTop, 48, 48);
    t.Imgwealth.visible = false;
    Put(client, t.lbwealth, 56, wealthTop, 80, 40);
    if (small)
        t.lbwealth.left = static_cast<int>(56 * client.app.ScaleX + 8);
    t.lbwealth.fontSize = 18;
    t.lbwealth.visible = false;
}

// Positions 0 to 3 each have their own place, and any other value returns without moving the clock
// or the number. Position 1 sits a fifth of the clock's width from the left edge, and position 3
// mirrors it at 1.2 widths from the scaled right edge.
void PlaceClock(app::Client& client, int position) {
    ui::TableWindow& t = client.tableWindow;
    Control& clock = t.Time_Img;
    switch (position) {
        case 0:
            Put(client, clock, 690, 590);
            break;
        case 1:
            clock.Move(static_cast<int>(0.2 * clock.width), ScaledY(client.app, 370));
            break;
        case 2:
            clock.Move(600, 100);  // the same place on every screen
            break;
        case 3:
            clock.Move(static_cast<int>(1024 * client.app.ScaleX - 1.2 * clock.width),
                       ScaledY(client.app, 370));
            break;
        default:
            return;
    }
    // The number follows the clock with scaled offsets. It is raised after the clock so it stays
    // above it.
    t.Number.Move(clock.left + ScaledX(client.app, 48), clock.top + ScaledY(client.app, 5));
    t.zorder.BringToFront(clock);
    t.zorder.BringToFront(t.Number);
}

// The clock goes above and to the right of the wealth picture, the shuffle picture to the right of
// the clock, its label inside that picture, and WebBrowser2 below it at twice its height. Each
// float is truncated, not rounded.
void PlaceClockBesideWealth(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    const float sx = client.app.ScaleX;
    const float sy = client.app.ScaleY;
    auto at = [](float v) { return static_cast<int>(v); };
    t.Time_Img.Move(at(t.Imgwealth.left + t.Imgwealth.width - 50 * sy),
                    at(t.Imgwealth.top - 120 * sy));
    t.Number.Move(at(t.Time_Img.left + 48 * sx), at(t.Time_Img.top + 5 * sy));
    t.ImgShuffle.Move(at(t.Time_Img.left + t.Time_Img.width + 6 * sy), at(t.Number.top + 2 * sy));
    t.LblShuffle.Move(t.ImgShuffle.left, at(t.ImgShuffle.top + 6 * sy));
    t.WebBrowser2.Place(t.ImgShuffle.left, t.ImgShuffle.top + t.ImgShuffle.height,
                        t.ImgShuffle.width, 2 * t.ImgShuffle.height);
}

// Only Play through Pass are raised, and only those showing. This keeps trick cards brought to
// front from covering them.
void BringOperationsToFront(ui::TableWindow& t) {
    for (int i = ui::OperationPlay; i <= ui::OperationPass; ++i) {
        Control& b = t.Operation[static_cast<std::size_t>(i)];
        if (b.visible)
            t.zorder.BringToFront(b);
    }
}

void BringDeclarationButtonsToFront(ui::TableWindow& t) {
    for (Control& b : t.btnJiaofen)
        if (b.visible)
            t.zorder.BringToFront(b);
}

// Hides the deal's controls first, then clears the rules state and marks, then resets the wealth
// picture and shows the bank again.
void ClearTable(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    rules::TableState& state = client.tableState;
    const float sx = client.app.ScaleX;
    const float sy = client.app.ScaleY;

    // Only the lower two bubbles go; the top and right ones run out by themselves.
    t.Speak[0].visible = false;
    t.Speak[1].visible = false;
    chat::HideChatHistory(client);

    struct Origins {
        int fx, fy, sx, sy;
    };
    // Seat 0 has no second origin (-1), so its second origin keeps whatever value it had. With sx
    // = sy = 1, seat 1's origins are (240, 310) and (100, 280).
    constexpr Origins kOrigins[4] = {
        {500, 430, -1, -1}, {240, 310, 100, 280}, {400, 205, 600, 280}, {650, 310, 250, 280}};
    for (int p = 0; p < 4; ++p) {
        rules::SeatDisplay& seat = state.seats[static_cast<std::size_t>(p)];
        const Origins& o = kOrigins[p];
        seat.firstOrigin = {Round16(o.fx * sx), Round16(o.fy * sy)};
        if (o.sx >= 0)
            seat.secondOrigin = {Round16(o.sx * sx), Round16(o.sy * sy)};
    }
    client.tableView.handLeft = 250 * sx;
    // The hand top is rounded to 16 bits. With ScaleY 0.78125, 565 gives 441.
    client.tableView.handTop = Round16(565 * sy);

    // All six card images of each position are hidden. The local ones are also re-enabled and
    // resized to the scaled 90x120.
    for (std::size_t i = 0; i < 6; ++i) {
        Control& own = t.cardImage0[i];
        own.visible = false;
        own.enabled = true;
        own.width = ScaledX(client.app, 90);
        own.height = ScaledY(client.app, 120);
        t.cardImage1[i].visible = false;
        t.cardImage2[i].visible = false;
        t.cardImage3[i].visible = false;
    }

    for (Control& fan : t.shanImage)
        fan.visible = false;
    for (Control& b : t.Operation)
        b.visible = false;
    HideClock(t);
    for (Control& badge : t.first)
        badge.visible = false;
    for (Control& marker : t.img_dizhu)
        marker.visible = false;

    rules::ClearTableState(state);
    ClearMarks(client);

    ClearDeclarationPanel(t);
    for (Control& note : t.lbfont)
        note.visible = false;

    // A running wealth multiplier keeps its picture and caption across the clear. Without one, the
    // caption returns to "1" and both controls are hidden.
    if (client.settle.WealthMultiplier == 0) {
        t.lbwealth.caption = "1";
        HideWealthMultiplier(t);
    }

    ShowBank(t);
}

void HideWealthMultiplier(ui::TableWindow& t) {
    t.Imgwealth.visible = false;
    t.lbwealth.visible = false;
}

void ShowBank(ui::TableWindow& t) {
    t.Bank.visible = true;
    t.zorder.BringToFront(t.Bank);
}

// showingCurrentTrick false means the previous trick is already up, so a repeated request neither
// restarts the timer nor swaps the cards again.
void ShowPreviousTrick(app::Client& client) {
    TableViewState& view = client.tableView;
    if (!view.showingCurrentTrick)
        return;  // already showing it; the running timer brings the current trick back once
    view.showingCurrentTrick = false;
    ShowTrick(client.tableWindow, client.tableState.PreviousTrickCards,
              client.tableState.CurrentTrickCards);
    BringOperationsToFront(client.tableWindow);
    client.ports.timers.Start(platform::TimerId::Former, kPreviousTrickMs);
}

// The timer is stopped first so it fires only once per ShowPreviousTrick. The swap back mirrors
// ShowPreviousTrick's, with the show and hide lists exchanged.
void OnFormerTimer(app::Client& client) {
    client.ports.timers.Stop(platform::TimerId::Former);
    ShowTrick(client.tableWindow, client.tableState.CurrentTrickCards,
              client.tableState.PreviousTrickCards);
    BringOperationsToFront(client.tableWindow);
    client.tableView.showingCurrentTrick = true;
}

// Unlike EndShuffleNotice, this also sets the text index back to 0, so the next notice's first
// tick starts from the first text.
void ResetShuffleNotice(app::Client& client) {
    client.ports.timers.Stop(platform::TimerId::Shuffle);
    client.tableWindow.LblShuffle.visible = false;
    client.tableWindow.ImgShuffle.visible = false;
    client.tableView.shuffleText = 0;
}

void StartShuffleNotice(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    t.ImgShuffle.visible = true;
    t.LblShuffle.visible = true;
    t.zorder.BringToFront(t.ImgShuffle);
    t.zorder.BringToFront(t.LblShuffle);
    // The first text appears at once. The first tick shows kShuffleTexts[shuffleText], which after
    // a reset is that same first text.
    t.LblShuffle.caption = kShuffleTexts[0];
    client.ports.timers.Start(platform::TimerId::Shuffle, kShuffleIntervalMs);
}

void OnShuffleTimer(app::Client& client) {
    int& k = client.tableView.shuffleText;
    client.tableWindow.LblShuffle.caption = kShuffleTexts[k];
    // Cycles through the indices 0, 1, 2, 3 and back to 0.
    k = (k + 1) % 4;
}

// Hides the notice and stops its timer but keeps the text index, so a later StartShuffleNotice
// goes on from where this one stopped.
void EndShuffleNotice(app::Client& client) {
    client.ports.timers.Stop(platform::TimerId::Shuffle);
    client.tableWindow.LblShuffle.visible = false;
    client.tableWindow.ImgShuffle.visible = false;
}

}  // namespace vantry::table

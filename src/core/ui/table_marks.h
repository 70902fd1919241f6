#pragma once
// Our own marks over the design's table: whose turn it is, the declarer and
// the friend, the declarations of the deal with its multiplier, and the
// keyboard's focus in the hand. All start hidden; with the options off they
// stay hidden, and the table is the design's.

#include <array>

#include "ui/control.h"

namespace vantry::ui {

// The four edges of the frame around the avatar of the seat whose turn it is.
enum TurnFrameEdge : int { TurnFrameTop = 0, TurnFrameBottom, TurnFrameLeft, TurnFrameRight };

struct TableMarks {
    std::array<Control, 4> turnFrame;  // by TurnFrameEdge
    Control declarerMark;              // "庄" beside the declarer's avatar
    Control friendMark;                // "友" beside the found friend's avatar
    Control multiplier;                // "倍数 ×N", the header of the list below
    Control declarations;              // every declaration of the deal, in order
    Control handFocus;                 // the bar under the card the keys work on
    // The help of the keys ("?" on the table): a panel with the keys in one
    // column and what they do in the other, a line each.
    Control keyHelp;
    Control keyHelpKeys;
    Control keyHelpText;

    TableMarks() {
        for (Control& edge : turnFrame) {
            edge.kind = ControlKind::Label;
            edge.transparent = false;
            edge.backColor = 0xFFD54A;
        }
        for (Control* mark : {&declarerMark, &friendMark}) {
            mark->kind = ControlKind::Label;
            mark->transparent = false;
            mark->foreColor = kWhite;
            mark->bold = true;
            mark->fontSize = 11;
            mark->alignment = Alignment::Centre;
        }
        declarerMark.caption = "庄";
        declarerMark.backColor = 0xC0392B;
        friendMark.caption = "友";
        friendMark.backColor = 0x2E86C1;
        friendMark.toolTip = "朋友";
        multiplier.kind = ControlKind::Label;
        multiplier.transparent = false;
        multiplier.backColor = 0xB22222;
        multiplier.foreColor = kWhite;
        multiplier.bold = true;
        multiplier.alignment = Alignment::Centre;
        declarations.kind = ControlKind::List;
        declarations.transparent = false;
        declarations.backColor = 0xFFF6E0;
        declarations.foreColor = 0x402010;
        handFocus.kind = ControlKind::Label;
        handFocus.transparent = false;
        handFocus.backColor = 0xFFD54A;
        keyHelp.kind = ControlKind::Label;
        keyHelp.transparent = false;
        keyHelp.backColor = 0x1B2A3A;
        for (Control* column : {&keyHelpKeys, &keyHelpText}) {
            column->kind = ControlKind::Label;
            column->foreColor = kWhite;
            column->fontSize = 10;
        }
        keyHelpKeys.foreColor = 0xFFD54A;
        keyHelpKeys.bold = true;
        for (Control* c : {&turnFrame[0], &turnFrame[1], &turnFrame[2], &turnFrame[3],
                           &declarerMark, &friendMark, &multiplier, &declarations, &handFocus,
                           &keyHelp, &keyHelpKeys, &keyHelpText})
            c->visible = false;
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        EachControl(*this, fn);
    }
    template <typename Fn>
    void ForEachControl(Fn&& fn) {
        EachControl(*this, fn);
    }

  private:
    template <typename Self, typename Fn>
    static void EachControl(Self& m, Fn& fn) {
        for (std::size_t i = 0; i < m.turnFrame.size(); ++i)
            fn("turnFrame", static_cast<int>(i), m.turnFrame[i]);
        fn("declarerMark", 0, m.declarerMark);
        fn("friendMark", 0, m.friendMark);
        fn("marksMultiplier", 0, m.multiplier);
        fn("marksDeclarations", 0, m.declarations);
        fn("handFocus", 0, m.handFocus);
        fn("keyHelp", 0, m.keyHelp);
        fn("keyHelpKeys", 0, m.keyHelpKeys);
        fn("keyHelpText", 0, m.keyHelpText);
    }
};

}  // namespace vantry::ui

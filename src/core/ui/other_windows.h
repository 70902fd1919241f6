#pragma once
// Small tool windows of the table.

#include "ui/control.h"

namespace vantry::ui {

// The exit confirmation `frmExit`: a question, the warning that leaving a
// running deal costs points, and the confirm and cancel buttons.
struct ExitWindow : Window {
    ZOrder zorder;
    Control Background;  // the picture stored with the window
    Control Label1;
    Control Label2;     // shown only while a deal runs
    Control pbCloseMe;  // confirm
    Control pbCancel;

    ExitWindow() {
        caption = "退出";
        width = 300;
        height = 150;
        opacity = 200;
        Background.picture.bitmap = "dialog-exit";
        Background.Place(0, 0, width, height);
        Label1.kind = ControlKind::Label;
        Label1.Place(30, 40, 240, 22);
        Label1.caption = "您真的要退出吗？";
        Label1.foreColor = kWhite;
        Label1.fontSize = 12;
        Label2.kind = ControlKind::Label;
        Label2.Place(30, 68, 240, 20);
        Label2.caption = "游戏正在进行，逃跑会扣分！";
        Label2.foreColor = 0xFFFF00;
        Label2.visible = false;
        for (Control* b : {&pbCloseMe, &pbCancel}) {
            b->kind = ControlKind::Button;
            b->stretch = true;
        }
        pbCloseMe.Place(70, 106, 65, 30);
        pbCancel.Place(165, 106, 65, 30);
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("Background", 0, Background);
        fn("Label1", 0, Label1);
        fn("Label2", 0, Label2);
        fn("pbCloseMe", 0, pbCloseMe);
        fn("pbCancel", 0, pbCancel);
    }
};

// Tells the player why they had to leave the table; OK takes them back to
// the lobby, cancel only closes the notice.
struct OtherExitWindow {
    Window window;
    ZOrder zorder;
    Control Background;  // the picture stored with the window
    Control Label1;
    Control imgOK;
    Control imgCancel;

    OtherExitWindow() {
        window.caption = "提示";
        window.width = 300;
        window.height = 150;
        window.opacity = 200;
        Background.picture.bitmap = "dialog-other-exit";
        Background.Place(0, 0, window.width, window.height);
        Label1.kind = ControlKind::Label;
        Label1.Place(20, 34, 260, 60);
        Label1.foreColor = kWhite;
        Label1.fontSize = 11;
        for (Control* b : {&imgOK, &imgCancel}) {
            b->kind = ControlKind::Button;
            b->stretch = true;
        }
        imgOK.Place(65, 108, 70, 30);
        imgCancel.Place(165, 108, 70, 30);
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("Background", 0, Background);
        fn("Label1", 0, Label1);
        fn("imgOK", 0, imgOK);
        fn("imgCancel", 0, imgCancel);
    }
};

// The illegal-play notice `ChuPai`: one line on a stored background and a
// close strip at the top right. It is a window with two labels, so the code
// that only shows and hides it treats it as a plain window.
struct IllegalPlayWindow : Window {
    ZOrder zorder;
    Control Background;  // the picture stored with the window
    Control Label2;      // the notice text
    Control Label1;      // a click here closes the notice

    IllegalPlayWindow() {
        caption = "出牌非法";
        width = 178;
        height = 63;
        Background.picture.bitmap = "dialog-notice";
        Background.Place(0, 0, width, height);
        Label2.kind = ControlKind::Label;
        Label2.Place(24, 24, 139, 27);
        Label2.caption = "不符合规则！";
        Label2.foreColor = 0xFFFF00;
        Label2.bold = true;
        Label2.fontSize = 13;
        Label1.kind = ControlKind::Label;
        Label1.Place(136, 0, 41, 17);
        Label1.caption = "关闭";
        Label1.foreColor = 0xF0D070;
        Label1.toolTip = "关闭";
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("Background", 0, Background);
        fn("Label2", 0, Label2);
        fn("Label1", 0, Label1);
    }
};

// The quick-phrase window `huifu`: two phrase lists lying on top of each
// other; the quick-phrase pictures of the table choose which one shows.
struct QuickPhraseWindow : Window {
    Control Label1;  // a click here hides the window
    Control List1;   // the user's own phrases
    Control List2;   // the voiced phrases

    QuickPhraseWindow() {
        caption = "快捷短语";
        width = 319;
        height = 180;
        opacity = 200;
        Background.picture.bitmap = "dialog-reply";
        Background.Place(0, 0, width, height);
        Label1.kind = ControlKind::Label;
        Label1.Place(8, 0, 305, 17);
        Label1.toolTip = "关闭";
        Label1.cursor = Cursor::PointingHand;
        for (Control* list : {&List1, &List2}) {
            list->kind = ControlKind::List;
            list->Place(8, 16, 305, 156);
            list->backColor = 0xC0FFFF;
            list->transparent = false;
            list->fontSize = 14;  // 宋体 14.25
        }
        List1.toolTip = "双击后发送你想说的话；你的短语写在 chat.txt 里";
        List2.toolTip = "双击后发送你想说的话";
        List2.visible = false;
    }

    // 1 or 2: the list that shows.
    int ShownList() const { return List2.visible ? 2 : 1; }
    void ShowList(int list) {
        List1.visible = list != 2;
        List2.visible = list == 2;
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("Background", 0, Background);
        fn("List1", 0, List1);
        fn("List2", 0, List2);
        fn("Label1", 0, Label1);
    }
    Control Background;   // the picture stored with the window
    bool loaded = false;  // the lists are filled on first use
};

// The chat history `Talk`: every chat and system line since the player sat
// down, in one list under a strip that hides the window when clicked.
struct TalkWindow : Window {
    Control Background;   // the picture stored with the window
    Control Label1;       // a click here hides the window
    Control Text1;        // the history
    bool placed = false;  // given its first place when first shown

    TalkWindow() {
        caption = "聊天";
        width = 319;
        height = 181;
        opacity = 200;
        Background.picture.bitmap = "dialog-talk";
        Background.Place(0, 0, width, height);
        Label1.kind = ControlKind::Label;
        Label1.Place(8, 0, 305, 17);
        Label1.toolTip = "关闭";
        Label1.cursor = Cursor::PointingHand;
        Text1.kind = ControlKind::List;
        Text1.Place(8, 16, 305, 158);
        Text1.backColor = kBlack;
        Text1.foreColor = 0x80FF80;
        Text1.transparent = false;
        Text1.fontSize = 10;
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("Background", 0, Background);
        fn("Text1", 0, Text1);
        fn("Label1", 0, Label1);
    }
};

}  // namespace vantry::ui

#pragma once
// The table window `MainForm` and its controls, addressed by the names and
// indexes the game logic uses.

#include <array>
#include <vector>

#include "ui/control.h"
#include "ui/table_marks.h"

namespace vantry::ui {

// Design caption of the table window.
inline constexpr const char* kDesignCaption = "Vantry";

// One piece of the window frame: a rectangle of the skin picture stretched
// onto a rectangle of the window, both in pixels.
struct FramePiece {
    int srcLeft = 0, srcTop = 0, srcWidth = 0, srcHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const FramePiece&, const FramePiece&) = default;
};

// The frame the table window draws around the table when the screen is larger
// than it: the skin pieces, the close and minimise buttons and the title
// strip. Its controls sit on the window itself, in window pixels, outside the
// table area.
struct MainFrame {
    ZOrder zorder;
    Control Skin;  // hidden: the picture the pieces are cut from
    // Index 0 is the visible button; 1, 2, 3 hold its normal, hover and
    // pressed pictures and are never shown.
    std::array<Control, 4> ImgClose;
    std::array<Control, 4> ImgMin;
    Control LbMove;    // transparent label over the title strip, for dragging
    Control lcaption;  // the caption on the strip
    Control ImgIcon;
    bool ButtonsNormal = true;  // both buttons show their normal picture
    bool drawn = false;
    std::vector<FramePiece> pieces;

    MainFrame() {
        Skin.picture.bitmap = "skin";
        Skin.Place(0, 0, 46, 220);
        Skin.visible = false;
        const char* closes[] = {"close-normal", "close-normal", "close-hover", "close-pressed"};
        const char* mins[] = {"minimize-normal", "minimize-normal", "minimize-hover",
                              "minimize-pressed"};
        for (std::size_t i = 0; i < 4; ++i) {
            ImgClose[i].picture.bitmap = closes[i];
            ImgMin[i].picture.bitmap = mins[i];
            ImgClose[i].Place(0, 0, 24, 16);
            ImgMin[i].Place(0, 0, 24, 16);
            // Until a frame is drawn the buttons stay hidden at their design places.
            ImgClose[i].visible = ImgMin[i].visible = false;
        }
        ImgClose[0].toolTip = "关闭";
        ImgMin[0].toolTip = "最小化";
        LbMove.kind = ControlKind::Label;
        LbMove.visible = false;
        lcaption.kind = ControlKind::Label;
        lcaption.visible = false;
        ImgIcon.stretch = true;
        ImgIcon.visible = false;
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("Skin", 0, Skin);
        fn("ImgIcon", 0, ImgIcon);
        fn("lcaption", 0, lcaption);
        fn("LbMove", 0, LbMove);
        for (std::size_t i = 0; i < 4; ++i)
            fn("ImgClose", static_cast<int>(i), ImgClose[i]);
        for (std::size_t i = 0; i < 4; ++i)
            fn("ImgMin", static_cast<int>(i), ImgMin[i]);
    }
};

// The indexes of the control arrays that code picks buttons from.
enum AnNiuIndex : int {
    AnNiuSend = 0,   // sends the chat box
    AnNiuChat = 1,   // the chat history; flashes on new chat
    AnNiuStart = 2,  // start, then continue between deals
    AnNiuSound = 3,
    AnNiuBossKey = 4,
    AnNiuRecords = 5,
    AnNiuHero = 6,
    AnNiuRules = 7,
    AnNiuExit = 8,
};
enum OperationIndex : int {
    OperationPlay = 0,
    OperationHint = 1,
    OperationPass = 2,
    OperationSort = 3,
    OperationPreviousTrick = 4,
    OperationRestore = 5,
};
// The give-up choice uses the first two declaration buttons.
enum BtnJiaofenIndex : int {
    BtnJiaofenGiveUp = 0,
    BtnJiaofenGiveUpPass = 1,
};

struct TableWindow {
    Window window;
    ZOrder zorder;
    MainFrame frame;  // not part of the table area: see ForEachControl

    Control Pic1;  // the table area; every other control sits on it
    std::array<Control, 2> Sysmsg;
    Control Location;              // room name
    std::array<Control, 9> AnNiu;  // bottom-bar buttons, by AnNiuIndex
    Control WebBrowser1;
    Control WebBrowser2;
    Control Time_Img;  // countdown clock
    Control Number;    // countdown digits

    // Per seat, by screen position: avatar, nickname, coins, level, ready mark.
    std::array<Control, 4> Tou;
    std::array<Control, 4> Nid;
    std::array<Control, 4> Cash;
    std::array<Control, 4> Level;
    std::array<Control, 4> OK;
    std::array<Control, 4> first;      // finishing-place badges
    std::array<Control, 4> img_dizhu;  // seat markers
    std::array<Control, 4> Speak;      // speech bubbles

    // The hidden 800 x 600 table picture of the small layout.
    Control Pic2;
    Control imgDinglan;   // top bar
    Control imgDilan;     // bottom bar
    Control imgLocation;  // room panel behind the room name
    Control imgword1;     // quick phrases, two lists
    Control imgword2;
    Control Bank;  // storage button

    // Cards: cardImage0 the local hand, cardImage1..3 the other positions.
    std::array<Control, 6> cardImage0;
    std::array<Control, 6> cardImage1;
    std::array<Control, 6> cardImage2;
    std::array<Control, 6> cardImage3;
    std::array<Control, 3> shanImage;  // face-down fans, index = position - 1

    std::array<Control, 6> Operation;   // by OperationIndex
    std::array<Control, 4> btnJiaofen;  // declaration buttons, left to right (BtnJiaofenIndex)

    // The declaration panel: what was declared, and by whom.
    Control jiaoPaiImg;
    Control jiaoTypeLb;
    std::array<Control, 2> jiaoLb;
    Control NoSpeakImg;

    Control Lbchat;  // chat history switch
    Control Chat;    // chat input
    Control Bird;
    std::array<Control, 3> lbfont;  // room rule notes
    Control Imgwealth;              // wealth multiplier
    Control lbwealth;
    Control ImgShuffle;  // seat-change notice
    Control LblShuffle;
    // The props plugin's end-of-deal show: chest images (0 is the design
    // element, 1..14 are created when the plugin loads) and the bonus label.
    std::array<Control, 15> ImgProp;
    Control LbProp;
    // Ours, drawn over the design's table (whose turn, the sides, the keys).
    TableMarks marks;
    // Ours: 托管, the client answers the player's turns until pressed again.
    Control autoPlay;

    TableWindow();

    // The card images of a screen position (0 the local hand).
    std::array<Control, 6>& CardImages(int position) {
        switch (position) {
            case 1:
                return cardImage1;
            case 2:
                return cardImage2;
            case 3:
                return cardImage3;
            default:
                return cardImage0;
        }
    }

    // Calls fn(name, index, control) for every control, in declaration order.
    // A control added to the window is added here too, so that the renderer
    // draws it and input reaches it.
    template <typename Fn>
    void ForEachControl(Fn&& fn) {
        EachControl(*this, fn);
    }
    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        EachControl(*this, fn);
    }

  private:
    template <typename Self, typename Fn>
    static void EachControl(Self& w, Fn& fn) {
        auto array = [&](const char* name, auto& controls) {
            for (std::size_t i = 0; i < controls.size(); ++i)
                fn(name, static_cast<int>(i), controls[i]);
        };
        // Backgrounds first: at equal z-order the later control is in front.
        fn("Pic1", 0, w.Pic1);
        fn("Pic2", 0, w.Pic2);
        fn("imgDinglan", 0, w.imgDinglan);
        fn("imgDilan", 0, w.imgDilan);
        fn("imgLocation", 0, w.imgLocation);
        array("Sysmsg", w.Sysmsg);
        fn("Location", 0, w.Location);
        array("AnNiu", w.AnNiu);
        fn("WebBrowser1", 0, w.WebBrowser1);
        fn("WebBrowser2", 0, w.WebBrowser2);
        fn("Time_Img", 0, w.Time_Img);
        fn("Number", 0, w.Number);
        fn("imgword1", 0, w.imgword1);
        fn("imgword2", 0, w.imgword2);
        fn("Bank", 0, w.Bank);
        array("Tou", w.Tou);
        array("Nid", w.Nid);
        array("Cash", w.Cash);
        array("Level", w.Level);
        array("OK", w.OK);
        array("first", w.first);
        array("img_dizhu", w.img_dizhu);
        array("shanImage", w.shanImage);
        array("cardImage0", w.cardImage0);
        array("cardImage1", w.cardImage1);
        array("cardImage2", w.cardImage2);
        array("cardImage3", w.cardImage3);
        array("Speak", w.Speak);
        array("Operation", w.Operation);
        array("btnJiaofen", w.btnJiaofen);
        fn("jiaoPaiImg", 0, w.jiaoPaiImg);
        fn("jiaoTypeLb", 0, w.jiaoTypeLb);
        array("jiaoLb", w.jiaoLb);
        fn("NoSpeakImg", 0, w.NoSpeakImg);
        fn("Lbchat", 0, w.Lbchat);
        fn("Chat", 0, w.Chat);
        fn("Bird", 0, w.Bird);
        array("lbfont", w.lbfont);
        fn("Imgwealth", 0, w.Imgwealth);
        fn("lbwealth", 0, w.lbwealth);
        fn("ImgShuffle", 0, w.ImgShuffle);
        fn("LblShuffle", 0, w.LblShuffle);
        array("ImgProp", w.ImgProp);
        fn("LbProp", 0, w.LbProp);
        w.marks.ForEachControl(fn);
        fn("autoPlay", 0, w.autoPlay);
    }

  public:
    // The ticker lines are list boxes of one line each: "clear and add". A
    // line may take a second text under the first (a note that must not
    // replace the message it follows), and a line is emptied on its own.
    static void SetLine(Control& line, const std::string& text) { line.rows.assign(1, text); }
    static void AddLine(Control& line, const std::string& text) { line.rows.push_back(text); }
    static void ClearLine(Control& line) { line.rows.clear(); }
};

inline TableWindow::TableWindow() {
    Pic1.kind = ControlKind::Image;
    Pic1.picture.bitmap = "table";
    Pic1.stretch = true;
    // The message ticker: light green on black.
    for (Control& line : Sysmsg) {
        line.kind = ControlKind::List;
        line.foreColor = 0x80FF80;
        line.backColor = kBlack;
        line.transparent = false;
    }
    Location.kind = ControlKind::Label;
    Location.fontSize = 12;
    Location.foreColor = kWhite;
    for (Control& b : AnNiu)
        b.kind = ControlKind::Button;
    WebBrowser1.visible = false;
    WebBrowser2.visible = false;
    Time_Img.visible = false;
    Number.kind = ControlKind::Label;
    Number.visible = false;
    for (int p = 0; p < 4; ++p) {
        Nid[p].kind = ControlKind::Label;
        Cash[p].kind = ControlKind::Label;
        Level[p].kind = ControlKind::Label;
        OK[p].visible = false;
        // Elements stored once; the layout creates their other indexes.
        for (auto* arr : {&Tou, &Nid, &Cash, &Level, &OK, &first})
            (*arr)[static_cast<std::size_t>(p)].created = p == 0;
        first[p].visible = false;
        img_dizhu[p].picture.bitmap = "marker";
        img_dizhu[p].Place(0, 0, 40, 40);
        img_dizhu[p].visible = false;
        Speak[p].visible = false;
    }
    for (std::size_t i = 1; i < AnNiu.size(); ++i)
        AnNiu[i].created = false;
    Time_Img.picture.bitmap = "clock";
    Number.fontSize = 14;
    Number.bold = true;
    Number.foreColor = kRed;

    autoPlay.kind = ControlKind::Button;
    autoPlay.caption = "托管";
    autoPlay.toolTip = "由系统替你出牌，直到再次点击";
    autoPlay.transparent = false;
    autoPlay.backColor = 0xE0C070;
    autoPlay.fontSize = 10;
    autoPlay.visible = false;

    Pic2.picture.bitmap = "table-small";
    Pic2.visible = false;
    imgDinglan.picture.bitmap = "top-bar";
    imgDinglan.Place(0, 0, 1024, 96);
    imgDilan.picture.bitmap = "bottom-bar";
    imgDilan.Place(0, 651, 1024, 117);
    imgLocation.picture.bitmap = "room-panel";
    imgword1.picture.resourceId = 516;
    imgword2.picture.resourceId = 517;
    Bank.picture.resourceId = 600;
    Bank.Place(698, 659, 55, 31);
    Bank.toolTip = "单击打开您的道具仓库";
    Bank.cursor = Cursor::PointingHand;
    for (std::size_t i = 0; i < ImgProp.size(); ++i) {
        ImgProp[i].Place(0, 0, 75, 35);
        ImgProp[i].cursor = Cursor::PointingHand;
        ImgProp[i].stretch = true;
        ImgProp[i].visible = false;
        ImgProp[i].enabled = false;
        ImgProp[i].created = i == 0;
    }
    LbProp.kind = ControlKind::Label;
    LbProp.fontSize = 15;
    LbProp.bold = true;
    LbProp.visible = false;

    for (auto* arr : {&cardImage0, &cardImage1, &cardImage2, &cardImage3}) {
        for (std::size_t i = 0; i < arr->size(); ++i) {
            (*arr)[i].visible = false;
            (*arr)[i].created = i == 0;
        }
    }
    for (Control& fan : shanImage)
        fan.visible = false;
    for (Control& b : Operation) {
        b.kind = ControlKind::Button;
        b.visible = false;
        b.enabled = false;
    }
    for (std::size_t i = 0; i < btnJiaofen.size(); ++i) {
        btnJiaofen[i].kind = ControlKind::Button;
        btnJiaofen[i].visible = false;
        btnJiaofen[i].enabled = false;
        btnJiaofen[i].created = i == 0;
    }

    jiaoPaiImg.picture.bitmap = "declare-panel";
    jiaoTypeLb.kind = ControlKind::Label;
    jiaoTypeLb.foreColor = 0xFFFF80;
    jiaoTypeLb.bold = true;
    for (Control& l : jiaoLb) {
        l.kind = ControlKind::Label;
        l.foreColor = kWhite;
    }
    NoSpeakImg.picture.bitmap = "no-speak";
    NoSpeakImg.visible = false;

    Lbchat.kind = ControlKind::Label;
    // The chat box: light cyan on black in 宋体 15.75, one hundred characters.
    Chat.kind = ControlKind::TextBox;
    Chat.transparent = false;
    Chat.backColor = kBlack;
    Chat.foreColor = 0x80FFFF;
    Chat.fontSize = 16;
    Chat.maxLength = 100;
    for (Control& l : lbfont) {
        l.kind = ControlKind::Label;
        l.foreColor = 0xFFFF80;
        l.visible = false;
    }
    Imgwealth.picture.bitmap = "wealth";
    Imgwealth.Place(4, 517, 48, 48);
    Imgwealth.visible = false;
    lbwealth.kind = ControlKind::Label;
    lbwealth.foreColor = 0xFFD040;
    lbwealth.bold = true;
    lbwealth.caption = "1";
    lbwealth.visible = false;
    ImgShuffle.picture.bitmap = "shuffle";
    ImgShuffle.Place(422, 330, 180, 40);
    ImgShuffle.stretch = true;
    ImgShuffle.visible = false;
    LblShuffle.kind = ControlKind::Label;
    LblShuffle.caption = "正在进入游戏.......";
    LblShuffle.foreColor = kWhite;
    LblShuffle.fontSize = 11;
    LblShuffle.Place(440, 340, 170, 22);
    LblShuffle.visible = false;
}

}  // namespace vantry::ui

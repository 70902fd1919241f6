#include "shell/main_frame.h"

#include <cmath>
#include <utility>

#include "chat/chat_windows.h"
#include "props/plugin_host.h"
#include "shell/lobby.h"
#include "table/hand.h"
#include "table/pictures.h"

namespace vantry::shell {
namespace {

constexpr double kTwipsPerPixel = 15.0;

// Frame measures are kept in twips, as the skin was laid out; the window works in pixels.
int Px(int twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

enum Look { kNormal = 1, kHover = 2, kPressed = 3 };

void ShowLook(std::array<ui::Control, 4>& button, Look look) {
    button[0].picture = button[static_cast<std::size_t>(look)].picture;
}

void ButtonsToNormal(ui::MainFrame& frame) {
    ShowLook(frame.ImgClose, kNormal);
    ShowLook(frame.ImgMin, kNormal);
    frame.ButtonsNormal = true;
}

// The pieces of the frame, source and destination in twips (W and H the
// window's size in twips), as the skin picture is laid out.
std::vector<ui::FramePiece> FramePieces(int w, int h) {
    struct Twips {
        int sl, st, sw, sh, l, t, wd, ht;
    };
    const Twips pieces[] = {
        {0, 0, 120, 300, 0, 0, 120, 300},                   // top-left corner
        {120, 0, 120, 300, 120, 0, w - 240, 300},           // top edge
        {570, 0, 120, 300, w - 120, 0, 120, 300},           // top-right corner
        {0, 300, 120, 2880, 0, 300, 120, h - 420},          // left edge
        {570, 300, 120, 2880, w - 120, 300, 120, h - 420},  // right edge
        {0, 3180, 120, 120, 0, h - 120, 120, 120},          // bottom-left corner
        {120, 3180, 120, 120, 120, h - 120, w - 240, 120},  // bottom edge
        {570, 3180, 120, 120, w - 120, h - 120, 120, 120},  // bottom-right corner
    };
    std::vector<ui::FramePiece> out;
    for (const Twips& p : pieces)
        out.push_back(
            {Px(p.sl), Px(p.st), Px(p.sw), Px(p.sh), Px(p.l), Px(p.t), Px(p.wd), Px(p.ht)});
    return out;
}

bool IsFrameButton(const ui::ControlRef& c) {
    return c.Is("MainForm", "ImgClose") || c.Is("MainForm", "ImgMin");
}

void OnButtonMouse(app::Client& client, const ui::ControlRef& control,
                   const ui::MouseEvent& event) {
    ui::MainFrame& frame = client.tableWindow.frame;
    auto& button = control.name == "ImgClose" ? frame.ImgClose : frame.ImgMin;
    switch (event.action) {
        case ui::MouseAction::Move:
            if (frame.ButtonsNormal) {
                ShowLook(button, kHover);
                frame.ButtonsNormal = false;
            }
            break;
        case ui::MouseAction::Down:
            ShowLook(button, kPressed);
            break;
        case ui::MouseAction::Up:
            ShowLook(button, kHover);
            break;
        case ui::MouseAction::Click:
            if (control.name == "ImgClose") {
                // The exit button's action on the bottom bar.
                props::SetBankState(client, 2);
                table::ToggleExitConfirmation(client);
            } else {
                MinimizeTableWindow(client.tableWindow);
            }
            break;
        default:
            break;
    }
}

// The frame for a window of w x h pixels.
void LayOutFrame(app::Client& client, int w, int h) {
    ui::TableWindow& t = client.tableWindow;
    ui::MainFrame& frame = t.frame;
    frame.pieces =
        FramePieces(static_cast<int>(w * kTwipsPerPixel), static_cast<int>(h * kTwipsPerPixel));
    frame.drawn = true;

    // The window has no icon of its own, so ImgIcon stays hidden.
    ui::Control& close = frame.ImgClose[0];
    ui::Control& min = frame.ImgMin[0];
    close.Move(w - close.width - Px(70), Px(25));
    close.visible = true;
    min.Move(close.left - min.width - Px(30), Px(25));
    min.visible = true;
    ButtonsToNormal(frame);
    frame.zorder.BringToFront(close);
    frame.zorder.BringToFront(min);
    frame.LbMove.Place(Px(290), 0, min.left - Px(290), close.height + Px(50));
    frame.LbMove.visible = true;
    frame.lcaption.Move(Px(300), Px(25));
    frame.lcaption.width = std::max(0, min.left - frame.lcaption.left);
    frame.lcaption.height = close.height;
    frame.lcaption.caption = t.window.caption;
    frame.lcaption.foreColor = ui::kWhite;
    frame.lcaption.visible = true;
}

}  // namespace

void PlaceTableWindow(ui::TableWindow& t, int left, int top, int width, int height, bool framed) {
    t.window.left = left;
    t.window.top = top;
    t.window.width = width;
    t.window.height = height;
    t.window.framed = framed;
}

void TitleTableWindow(ui::TableWindow& t, std::string caption) {
    t.window.caption = std::move(caption);
}

void ShowTableWindowInTaskBar(ui::TableWindow& t) {
    t.window.minimized = true;
    t.window.visible = true;
}

void MinimizeTableWindow(ui::TableWindow& t) {
    t.window.minimized = true;
}

void CallPlayerToTable(ui::TableWindow& t) {
    ++t.window.attentionStamp;
}

void FillScreenWithTable(ui::TableWindow& t, bool fill) {
    t.window.maximized = fill;
}

void LoadShellPictures(app::Client& client) {
    const auto& dialog = client.pictures.dialogButtons;  // OK, OK hover, cancel, cancel hover
    table::SetResourcePicture(client.frmExit.pbCloseMe, dialog[0]);
    table::SetResourcePicture(client.frmExit.pbCancel, dialog[2]);
    table::SetResourcePicture(client.otherExitWindow.imgOK, dialog[0]);
    table::SetResourcePicture(client.otherExitWindow.imgCancel, dialog[2]);
}

void DrawFrame(app::Client& client) {
    LayOutFrame(client, client.tableWindow.window.width, client.tableWindow.window.height);
}

void OnMainWindowResized(app::Client& client, int width, int height) {
    OnMainWindowSized(client);
    if (client.app.ended)
        return;
    if (!client.app.options.fillWindow || !client.tableWindow.frame.drawn || width <= 0 ||
        height <= 0)
        return;
    LayOutFrame(client, width, height);
}

bool OnFrameMouse(app::Client& client, const ui::ControlRef& control, const ui::MouseEvent& event) {
    if (control.window != "MainForm")
        return false;
    ui::MainFrame& frame = client.tableWindow.frame;
    if (IsFrameButton(control)) {
        // Only the visible buttons react; the others hold the pictures.
        if (control.index == 0)
            OnButtonMouse(client, control, event);
        return true;
    }
    const bool overForm = control.name.empty();
    if (control.name == "LbMove" || overForm) {
        if (event.action == ui::MouseAction::Move && !frame.ButtonsNormal)
            ButtonsToNormal(frame);
        // The four-way arrow while the window follows the mouse; the arrow
        // again once the mouse moves over the strip on its own or lets go.
        if (control.name == "LbMove" &&
            (event.action == ui::MouseAction::Move || event.action == ui::MouseAction::Up))
            frame.LbMove.cursor = ui::Cursor::Arrow;
        if (control.name == "LbMove" && event.action == ui::MouseAction::Down &&
            event.button == ui::kLeftButton) {
            frame.LbMove.cursor = ui::Cursor::SizeAll;
            chat::HideChatWindows(client);
            client.ports.windows.StartWindowDrag("MainForm");
        }
        // A table that scales to fit is maximised and restored from its strip.
        if (control.name == "LbMove" && event.action == ui::MouseAction::DoubleClick &&
            event.button == ui::kLeftButton && client.app.options.fillWindow) {
            FillScreenWithTable(client.tableWindow, !client.tableWindow.window.maximized);
        }
        // The form's background passes presses on to the table's own handling.
        return !overForm || event.action == ui::MouseAction::Move;
    }
    return false;
}

void OnMainWindowRestored(app::Client& client) {
    ui::Window& main = client.tableWindow.window;
    main.minimized = false;
    // Above every window once, then back to the normal order: the window
    // comes to the front without staying on top.
    main.raiseStamp++;
    OnMainWindowSized(client);
}

void OnMainWindowSized(app::Client& client) {
    if (client.tableWindow.window.minimized)
        return;
    MinimizeLobby(client);
    if (client.app.ended)
        return;
    rules::TableState& state = client.tableState;
    if (state.FastTurn)
        rules::ResetTurnTime(state);
    client.tableView.timeoutsInARow = 0;
    client.tableView.hiddenByBossKey = false;
    props::FixBuffPos(client);
}

}  // namespace vantry::shell

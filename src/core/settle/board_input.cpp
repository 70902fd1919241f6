/*
 * Routes mouse input on the Score and Hero tool windows and reopens a recorded deal from the info
 * file. A click on a Hero list selects that row in all five lists through SelectHeroRow. A
 * double-click does the same, then loads the deal's section with LoadDealRecord and centres the
 * Score window on the table window with ShowCentred. Before each load, an oversized info file is
 * set aside, so the read works on a fresh file.
 */
#include "settle/board_input.h"

#include "files/ini_file.h"
#include "settle/records.h"

namespace vantry::settle {
namespace {

using ui::MouseAction;

constexpr int kAvatarPictureBase = 240;
constexpr int kAvatarCount = 20;

// Maps avatar index 0..19 to picture 240..259; for example, index 3 gives 243. Any other index
// gives 0, and LoadDealRecord only sets a picture for ids above 0.
int AvatarPicture(int index) {
    return index >= 0 && index < kAvatarCount ? kAvatarPictureBase + index : 0;
}

// On both boards the close button is element 1 of the Image1 control array.
bool IsCloseButton(const ui::ControlRef& c) {
    return c.name == "Image1" && c.index == 1;
}

bool IsHeroList(const ui::ControlRef& c) {
    return c.name == "Num" || c.name == "Grade";
}

}  // namespace

// Both the save in settlement and the load here build the name this way, so they always meet on
// the same file.
std::string InfoFilePath(const app::Client& client) {
    files::classIniFile file;
    file.SetPath(client.ports.process.Files().settingsDir, "info.qv");
    return file.INIFileName;
}

void SetAsideOversizedInfoFile(app::Client& client) {
    const std::string path = InfoFilePath(client);
    // The status line appears only when the file was found too large and the rename succeeded; a
    // failed rename leaves the file in place and says nothing.
    if (files::CheckIniFile(path) == files::IniFileCheck::TooLarge && files::SetAsideIniFile(path))
        ui::TableWindow::AddLine(client.tableWindow.Sysmsg[0], kInfoFileSetAside);
}

void ShowCentred(const ui::Window& main, ui::Window& board) {
    // Integer centring: a 400-wide board on a 1000-wide table window at left 100 lands at
    // (1000-400)/2+100 = 400. A board wider than the window gets a left smaller than the window's.
    board.left = (main.width - board.width) / 2 + main.left;
    board.top = (main.height - board.height) / 2 + main.top;
    board.visible = true;
    // The board is un-minimized as well as shown, so a board minimized earlier comes back into
    // view.
    board.minimized = false;
}

void ShowRecordedDeal(app::Client& client, int n) {
    SetAsideOversizedInfoFile(client);
    files::classIniFile file(InfoFilePath(client));
    LoadDealRecord(file, client.scoreWindow, n, AvatarPicture);
    ShowCentred(client.tableWindow.window, client.scoreWindow.window);
}

bool OnBoardMouse(app::Client& client, const ui::ControlRef& control, const ui::MouseEvent& event) {
    // Every event on the Score window is reported as handled, even one that does nothing.
    if (control.window == "Score") {
        if (IsCloseButton(control) && event.action == MouseAction::Click) {
            client.scoreWindow.window.visible = false;
        } else if (control.name.empty() && event.action == MouseAction::Down &&
                   event.button == ui::kLeftButton) {
            // A left press on a part of the window with no control name starts a drag of the
            // window.
            client.ports.windows.StartWindowDrag("Score");
        }
        return true;
    }
    if (control.window != "Hero")
        return false;
    ui::HeroWindow& hero = client.heroWindow;
    if (IsCloseButton(control) && event.action == MouseAction::Click) {
        hero.window.visible = false;
    } else if (IsHeroList(control) && event.action == MouseAction::Click && event.row >= 0) {
        // Grade is indexed by the low two bits of the control index, which keeps it within the
        // four columns. The clicked list's own top row is passed on, so all the lists scroll to
        // where the user was looking.
        const ui::Control& list = control.name == "Num" ? hero.Num : hero.Grade[control.index & 3];
        SelectHeroRow(hero, event.row, list.topRow);
    } else if (IsHeroList(control) && event.action == MouseAction::DoubleClick) {
        // Rows count from 0 and deals from 1, so row 4 shows the section juNum:5.
        if (event.row >= 0)
            SelectHeroRow(hero, event.row, hero.Num.topRow);
        // With no row selected the board is shown as it is.
        ShowRecordedDeal(client, hero.Num.selectedRow + 1);
    }
    // Every Hero event is reported as handled, the same as in the Score branch.
    return true;
}

}  // namespace vantry::settle

/*
 * Swaps the table's buttons and clickable pictures between their normal and hover pictures as
 * mouse events arrive, and opens or closes the player card for the seat under the pointer.
 * OnHoverMouse is the entry point. It sends each move over a control to a helper that sets a hover
 * flag in client.hover and changes the picture only when that flag changes. Moves over background
 * pictures (Pic1, imgDilan, imgDinglan, imgLocation) are what clear those flags and restore the
 * normal pictures. BottomBarPair is shared with the layout code, so both agree on which picture
 * pair each bottom-bar button uses.
 */
#include "table/hover.h"

#include "seats/players.h"
#include "table/pictures.h"
#include "table/seat_players.h"

namespace vantry::table {
namespace {

constexpr int kPassHover = 7;   // operation list: pass, hover
constexpr int kSilentKind = 5;  // 不说话, a pass while a follow is offered
// Declaration kinds run from 0 to 11. A ButtonAction outside that range gets no hover picture.
constexpr int kDeclarationKinds = 12;

// Fixed resource ids, used directly rather than looked up in client.pictures. ShowHover and
// Restore swap each Normal/Hover pair.
constexpr int kBankNormal = 600;
constexpr int kBankHover = 601;
constexpr int kWord1Normal = 516;
constexpr int kWord2Normal = 517;
constexpr int kWord1Hover = 518;
constexpr int kWord2Hover = 519;

// Indices up to OperationPass take three slots in the operation picture list, and later ones take
// two. For example, index 1 (if it is at most OperationPass) has normal 3 and hover 4.
// OperationNormal must stay in step with the list index that LayoutTableStep2 computes.
int OperationNormal(int i) {
    return i <= ui::OperationPass ? 3 * i : 2 * i + 3;
}
int OperationHover(int i) {
    return i <= ui::OperationPass ? 3 * i + 1 : 2 * i + 4;
}

// The flag keeps repeated move events from setting the same picture again. Only the first move
// after a restore changes the control.
void ShowHover(bool& hovered, ui::Control& control, int id) {
    if (hovered)
        return;
    hovered = true;
    SetResourcePicture(control, id);
}

// Does nothing unless the control was shown hovered, so clearing moves over the background do not
// rewrite pictures that are already normal.
void Restore(bool& hovered, ui::Control& control, int id) {
    if (!hovered)
        return;
    hovered = false;
    SetResourcePicture(control, id);
}

// The hover picture is the odd slot of the button's pair. For pair 3 that is bottomBar[7], and
// Restore later puts back bottomBar[6].
void HoverBottomBar(app::Client& client, int i) {
    const int pair = BottomBarPair(client, i);
    ShowHover(client.hover.AnNiu[static_cast<std::size_t>(i)],
              client.tableWindow.AnNiu[static_cast<std::size_t>(i)],
              client.pictures.bottomBar[static_cast<std::size_t>(2 * pair + 1)]);
}

// The flag is set even for the pass button, which has no hover picture. A later
// RestoreBottomBarAndOperations therefore still writes pass's normal picture.
void HoverOperation(app::Client& client, int i) {
    bool& hovered = client.hover.Operation[static_cast<std::size_t>(i)];
    if (hovered)
        return;
    hovered = true;
    if (i != ui::OperationPass)  // the pass button has no hover picture
        SetResourcePicture(client.tableWindow.Operation[static_cast<std::size_t>(i)],
                           client.pictures.operation[static_cast<std::size_t>(OperationHover(i))]);
}

// Only one declaration button can show its hover picture at a time. Once one is hovered, others
// are ignored until RestoreDeclaration runs on a move over Pic1.
void HoverDeclaration(app::Client& client, int i) {
    HoverState& hover = client.hover;
    if (!hover.noDeclarationHovered)
        return;
    const int kind = client.tableView.ButtonAction[static_cast<std::size_t>(i)];
    if (kind < 0 || kind >= kDeclarationKinds)
        return;
    // The silent kind (5) borrows the pass button's hover picture while a follow is offered. Every
    // other kind uses its own odd slot, for example kind 3 uses declaration[7].
    const int id = kind == kSilentKind && client.tableState.FollowOffer
                       ? client.pictures.operation[kPassHover]
                       : client.pictures.declaration[static_cast<std::size_t>(2 * kind + 1)];
    hover.noDeclarationHovered = false;
    hover.declarationButton = i;
    // The hovered button and its picture id are kept so RestoreDeclaration can undo exactly this
    // change.
    hover.declarationHoverPicture = id;
    SetResourcePicture(client.tableWindow.btnJiaofen[static_cast<std::size_t>(i)], id);
}

void RestoreBottomBarAndOperations(app::Client& client) {
    for (int i = 0; i < static_cast<int>(client.tableWindow.AnNiu.size()); ++i) {
        const int pair = BottomBarPair(client, i);
        Restore(client.hover.AnNiu[static_cast<std::size_t>(i)],
                client.tableWindow.AnNiu[static_cast<std::size_t>(i)],
                client.pictures.bottomBar[static_cast<std::size_t>(2 * pair)]);
    }
    for (int i = 0; i < static_cast<int>(client.tableWindow.Operation.size()); ++i) {
        Restore(client.hover.Operation[static_cast<std::size_t>(i)],
                client.tableWindow.Operation[static_cast<std::size_t>(i)],
                client.pictures.operation[static_cast<std::size_t>(OperationNormal(i))]);
    }
}

// The normal picture is taken as the resource id one below the stored hover id.
void RestoreDeclaration(app::Client& client) {
    HoverState& hover = client.hover;
    if (hover.noDeclarationHovered)
        return;
    hover.noDeclarationHovered = true;
    SetResourcePicture(
        client.tableWindow.btnJiaofen[static_cast<std::size_t>(hover.declarationButton)],
        hover.declarationHoverPicture - 1);
}

template <typename Controls>
bool InRange(const Controls& controls, int index) {
    return index >= 0 && index < static_cast<int>(controls.size());
}

// All four seat label names are checked against Tou's range in OnHoverMouse, so their index must
// be the seat index.
bool IsSeatLabel(const std::string& name) {
    return name == "Tou" || name == "Nid" || name == "Cash" || name == "Level";
}

// The tooltip is shown only while a wealth multiplier is in effect. Its text is built from the
// current caption of lbwealth.
void ShowWealthToolTip(app::Client& client) {
    if (client.settle.WealthMultiplier == 0)
        return;
    ui::TableWindow& t = client.tableWindow;
    t.Imgwealth.toolTip = t.lbwealth.toolTip = "财富加倍 ×" + t.lbwealth.caption;
}

}  // namespace

// Unlike Restore, this clears the flag and sets the normal picture whether or not the button was
// hovered. Indices outside Operation are ignored.
void ShowOperationNormal(app::Client& client, int i) {
    if (!InRange(client.tableWindow.Operation, i))
        return;
    client.hover.Operation[static_cast<std::size_t>(i)] = false;
    SetResourcePicture(client.tableWindow.Operation[static_cast<std::size_t>(i)],
                       client.pictures.operation[static_cast<std::size_t>(OperationNormal(i))]);
}

// Below AnNiuStart the pair is the index itself, and above it the pair is the index plus one. The
// start button uses pair 2 until the first deal or click, then pair 3, so the buttons after it
// begin at pair 4 and up.
int BottomBarPair(const app::Client& client, int i) {
    if (i < ui::AnNiuStart)
        return i;
    if (i == ui::AnNiuStart)
        return client.records.DealNumber < 1 && client.buttons.startNotPressed ? 2 : 3;
    return i + 1;
}

// Returns true only when the event was handled here. A Leave hides the player card for seat labels
// only, and every other action apart from Move is passed on.
bool OnHoverMouse(app::Client& client, const ui::ControlRef& control, const ui::MouseEvent& event) {
    if (control.window != "MainForm")
        return false;
    ui::TableWindow& t = client.tableWindow;
    HoverState& hover = client.hover;
    const std::string& name = control.name;
    const int i = control.index;
    if (event.action == ui::MouseAction::Leave) {
        // The player card belongs to the seat under the pointer: it goes when
        // the pointer leaves the seat, wherever it goes (off the window, onto
        // the card itself, onto a control that reports no movement).
        if (!IsSeatLabel(name))
            return false;
        HidePlayerInformation(client.informationWindow);
        return true;
    }
    if (event.action != ui::MouseAction::Move)
        return false;

    if (name == "AnNiu" && InRange(t.AnNiu, i)) {
        HoverBottomBar(client, i);
    } else if (name == "Operation" && InRange(t.Operation, i)) {
        HoverOperation(client, i);
    } else if (name == "btnJiaofen" && InRange(t.btnJiaofen, i)) {
        HoverDeclaration(client, i);
    } else if (name == "Bank") {
        ShowHover(hover.Bank, t.Bank, kBankHover);
    } else if (name == "imgword1") {
        ShowHover(hover.imgword1, t.imgword1, kWord1Hover);
    } else if (name == "imgword2") {
        ShowHover(hover.imgword2, t.imgword2, kWord2Hover);
    } else if (IsSeatLabel(name) && InRange(t.Tou, i)) {
        ShowPlayerInformation(client, i);
    } else if (name == "Imgwealth" || name == "lbwealth") {
        ShowWealthToolTip(client);
    } else if (name == "Pic1") {
        Restore(hover.Bank, t.Bank, kBankNormal);
        RestoreBottomBarAndOperations(client);
        RestoreDeclaration(client);
        HidePlayerInformation(client.informationWindow);
    } else if (name == "imgDilan") {
        RestoreBottomBarAndOperations(client);
        HidePlayerInformation(client.informationWindow);
    } else if (name == "imgDinglan") {
        HidePlayerInformation(client.informationWindow);
    } else if (name == "imgLocation") {
        Restore(hover.Bank, t.Bank, kBankNormal);
        Restore(hover.imgword1, t.imgword1, kWord1Normal);
        Restore(hover.imgword2, t.imgword2, kWord2Normal);
    } else {
        return false;
    }
    return true;
}

}  // namespace vantry::table

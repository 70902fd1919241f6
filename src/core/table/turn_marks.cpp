#include "table/turn_marks.h"

#include <algorithm>

#include "rules/table_state.h"
#include "table/keyboard_play.h"
#include "table/layout.h"
#include "ui/list_box.h"

namespace vantry::table {
namespace {

namespace code = wire::code;

constexpr int kFrameWidth = 3;  // the turn frame's edges, in pixels
constexpr int kSideMarkSize = 24;
constexpr int kSideMarkGap = 6;  // between the avatar and its side mark

// Where the declaration list stands, in design pixels: left of the design's
// declaration panel, clear of the top seat's cards, bubble and clock.
constexpr int kListLeft = 700;
constexpr int kListTop = 104;
constexpr int kListWidth = 158;
constexpr int kHeaderHeight = 22;
constexpr int kListHeight = 99;
// A deal has a dozen declarations or so; a server that sends more keeps the
// list from growing without end.
constexpr std::size_t kMaxDeclarations = 64;

using rules::NamesOneSeat;

const char* Label(std::uint16_t c) {
    switch (c) {
        case code::kSayNothing:
            return "不说话";
        case code::kFindFriend:
            return "找朋友";
        case code::kDeclare:
            return "宣";
        case code::kSpread:
            return "摊";
        case code::kReport:
            return "报";
        case code::kTakeSubsidy:
            return "吃补助";
        case code::kGiveUp:
            return "舍";
        case code::kHold:
            return "揣";
        case code::kCounterHold:
            return "反揣";
        case code::kFollow:
            return "跟";
        case code::kFollowShow:
            return "跟亮";
        case code::kSpreadReport:
            return "摊报";
        default:
            return nullptr;
    }
}

int ContractFactor(std::uint16_t c) {
    switch (c) {
        case code::kDeclare:
            return 2;
        case code::kSpread:
        case code::kReport:
            return 4;
        case code::kSpreadReport:
            return 8;
        default:
            return 0;  // not a contract
    }
}

// Shows a control at a place; it comes to the front only when it appears or
// moves, so that a tick that changes nothing restacks nothing. Each of these
// says whether it changed anything: the marks are refreshed every tick, and
// a tick that changed nothing spares the windows a comparison.
bool ShowAt(ui::TableWindow& t, ui::Control& c, int left, int top, int width, int height) {
    const bool changed =
        !c.visible || c.left != left || c.top != top || c.width != width || c.height != height;
    c.Place(left, top, width, height);
    c.visible = true;
    if (changed)
        t.zorder.BringToFront(c);
    return changed;
}

bool Hide(ui::Control& c) {
    const bool changed = c.visible;
    c.visible = false;
    return changed;
}

bool SetText(std::string& text, std::string_view value) {
    if (text == value)
        return false;
    text = value;
    return true;
}

// The screen position of a seat bit, or -1 when it cannot be placed.
int PositionOf(const rules::TableState& state, std::uint8_t seatBit) {
    const std::uint8_t own = rules::OwnSeatBit(state);
    if (!NamesOneSeat(seatBit) || !NamesOneSeat(own))
        return -1;
    return rules::ScreenPosition(seatBit, own);
}

bool ShowTurnFrame(ui::TableWindow& window, int position) {
    ui::TableMarks& m = window.marks;
    bool changed = false;
    if (position < 0) {
        for (ui::Control& edge : m.turnFrame)
            changed |= Hide(edge);
        return changed;
    }
    const ui::Control& avatar = window.Tou[static_cast<std::size_t>(position)];
    const int l = avatar.left - kFrameWidth;
    const int t = avatar.top - kFrameWidth;
    const int w = avatar.width + 2 * kFrameWidth;
    const int h = avatar.height + 2 * kFrameWidth;
    changed |= ShowAt(window, m.turnFrame[ui::TurnFrameTop], l, t, w, kFrameWidth);
    changed |=
        ShowAt(window, m.turnFrame[ui::TurnFrameBottom], l, t + h - kFrameWidth, w, kFrameWidth);
    changed |= ShowAt(window, m.turnFrame[ui::TurnFrameLeft], l, t, kFrameWidth, h);
    changed |=
        ShowAt(window, m.turnFrame[ui::TurnFrameRight], l + w - kFrameWidth, t, kFrameWidth, h);
    return changed;
}

// A side mark beside the top right corner of a seat's avatar.
bool ShowSideMark(ui::TableWindow& window, ui::Control& mark, int position, int row) {
    if (position < 0)
        return Hide(mark);
    const ui::Control& avatar = window.Tou[static_cast<std::size_t>(position)];
    return ShowAt(window, mark, avatar.left + avatar.width + kSideMarkGap,
                  avatar.top + row * (kSideMarkSize + 2), kSideMarkSize, kSideMarkSize);
}

// The seat whose turn the table shows: the local player while its own
// declaration clock runs (the offered declarations, then the give-up
// choice), otherwise the seat last named.
int TurnPosition(const app::Client& client) {
    if (client.tableState.DeclareClockOn)
        return PositionOf(client.tableState, rules::OwnSeatBit(client.tableState));
    return PositionOf(client.tableState, client.marks.turnSeat);
}

bool ShowDeclarations(app::Client& client) {
    const DealSides& sides = client.marks.sides;
    ui::TableMarks& m = client.tableWindow.marks;
    if (sides.declarations.empty()) {
        const ui::Control& list = m.declarations;
        const bool changed = m.multiplier.visible || list.visible || !list.rows.empty() ||
                             list.selectedRow != -1 || list.topRow != 0;
        m.multiplier.visible = m.declarations.visible = false;
        ui::ClearList(m.declarations);
        return changed;
    }
    bool changed = SetText(m.multiplier.caption, "倍数 ×" + std::to_string(DealMultiplier(sides)));
    // Declarations are only ever added in a deal: the rows change with their count.
    if (m.declarations.rows.size() != sides.declarations.size()) {
        m.declarations.rows.clear();
        for (const DeclarationEntry& entry : sides.declarations)
            m.declarations.rows.push_back(DeclarationRow(entry));
        ui::ScrollListToEnd(m.declarations);
        changed = true;
    }
    ui::TableWindow& t = client.tableWindow;
    changed |=
        ShowAt(t, m.multiplier, ScaledX(client.app, kListLeft), ScaledY(client.app, kListTop),
               ScaledX(client.app, kListWidth), ScaledY(client.app, kHeaderHeight));
    changed |= ShowAt(t, m.declarations, ScaledX(client.app, kListLeft),
                      ScaledY(client.app, kListTop + kHeaderHeight),
                      ScaledX(client.app, kListWidth), ScaledY(client.app, kListHeight));
    return changed;
}

}  // namespace

void RecordDeclaration(DealSides& sides, const DeclarationEntry& entry) {
    if (Label(entry.code) == nullptr)
        return;
    if (sides.declarations.size() < kMaxDeclarations)
        sides.declarations.push_back(entry);
    if (const int factor = ContractFactor(entry.code)) {
        // A later contract takes over: its seat plays alone.
        sides.declarer = entry.seat;
        sides.friendSeat = 0;
        sides.alone = true;
        sides.contractFactor = factor;
        return;
    }
    switch (entry.code) {
        case code::kFindFriend:
            sides.declarer = entry.seat;
            sides.friendSeat = 0;
            sides.alone = false;
            ++sides.doublings;
            break;
        case code::kFollowShow:
            // Only the friend is offered 跟亮; it never is the declarer itself.
            if (entry.seat != sides.declarer)
                sides.friendSeat = entry.seat;
            ++sides.doublings;
            break;
        case code::kGiveUp:
        case code::kCounterHold:
            // Only the declarer gives up cards or holds back; a table joined
            // late learns the declarer from them.
            if (sides.declarer == 0) {
                sides.declarer = entry.seat;
                sides.alone = true;
            }
            sides.doublings += entry.code == code::kGiveUp ? std::clamp(entry.cards, 0, 6) : 1;
            break;
        case code::kHold:
        case code::kFollow:
            ++sides.doublings;
            break;
        default:
            return;
    }
    // Past the cap more doublings change nothing.
    sides.doublings = std::min(sides.doublings, 16);
}

int DealMultiplier(const DealSides& sides) {
    int multiplier = std::max(sides.contractFactor, 1);
    for (int d = 0; d < sides.doublings && multiplier < kMaxDealMultiplier; ++d)
        multiplier *= 2;
    return std::min(multiplier, kMaxDealMultiplier);
}

std::string DeclarationRow(const DeclarationEntry& entry) {
    const char* label = Label(entry.code);
    std::string row = label ? label : "";
    if (entry.code == code::kGiveUp)
        row += std::to_string(entry.cards) + "张";
    return row + "　" + entry.nickname;
}

void MarkDeclarationTurn(app::Client& client, std::uint8_t seatByte) {
    if (!client.app.options.turnMarks || !NamesOneSeat(seatByte))
        return;
    client.marks.turnSeat = static_cast<std::uint8_t>(seatByte & 0x0F);
    RefreshMarks(client);
}

void MarkDeclaration(app::Client& client, const wire::Declaration& declaration) {
    if (!client.app.options.turnMarks || !NamesOneSeat(declaration.seat))
        return;
    const auto seat = static_cast<std::uint8_t>(declaration.seat & 0x0F);
    // The seat has answered its turn; who answers next is not said.
    if (client.marks.turnSeat == seat)
        client.marks.turnSeat = 0;
    DeclarationEntry entry{seat, declaration.code, static_cast<int>(declaration.cards.size()), {}};
    const int p = PositionOf(client.tableState, seat);
    if (p >= 0)
        entry.nickname = client.players.records[static_cast<std::size_t>(p)].nickname;
    RecordDeclaration(client.marks.sides, entry);
    RefreshMarks(client);
}

void MarkPlayTurn(app::Client& client, std::uint8_t next) {
    if (!client.app.options.turnMarks)
        return;
    client.marks.turnSeat = NamesOneSeat(next) ? static_cast<std::uint8_t>(next & 0x0F) : 0;
    RefreshMarks(client);
}

void ClearMarks(app::Client& client) {
    client.marks = {};
    RefreshMarks(client);
}

bool RefreshMarks(app::Client& client) {
    ui::TableMarks& m = client.tableWindow.marks;
    bool changed = false;
    if (client.app.options.turnMarks) {
        const DealSides& sides = client.marks.sides;
        changed |= ShowTurnFrame(client.tableWindow, TurnPosition(client));
        const int declarer = PositionOf(client.tableState, sides.declarer);
        changed |= SetText(m.declarerMark.toolTip, sides.alone ? "庄家，一打三" : "庄家，找朋友");
        changed |= ShowSideMark(client.tableWindow, m.declarerMark, declarer, 0);
        const int friendPosition = PositionOf(client.tableState, sides.friendSeat);
        changed |= ShowSideMark(client.tableWindow, m.friendMark, friendPosition, 0);
        changed |= ShowDeclarations(client);
    }
    if (client.app.options.keyboard)
        changed |= ShowHandFocus(client);
    return changed;
}

}  // namespace vantry::table

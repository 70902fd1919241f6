#include "table/keyboard_play.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "rules/table_state.h"
#include "table/action_buttons.h"
#include "table/hand.h"

namespace vantry::table {
namespace {

constexpr int kCtrlOrAlt = 2 | 4;   // shift state bits of Ctrl and Alt
constexpr int kFocusBarHeight = 4;  // the focus mark under the card
constexpr int kFocusBarGap = 2;     // between the card and the mark

// The local cards in the hand as the player sees them, left to right.
std::vector<int> HandImagesLeftToRight(const app::Client& client) {
    const rules::SeatDisplay& hand = client.tableState.seats[0];
    std::vector<int> images;
    for (int s = 0; s < rules::HandCount(hand); ++s) {
        const int image = hand.slots[static_cast<std::size_t>(s)].image;
        if (image >= 0 && image < rules::kHandSlots &&
            client.tableWindow.cardImage0[static_cast<std::size_t>(image)].visible)
            images.push_back(image);
    }
    std::sort(images.begin(), images.end(), [&](int a, int b) {
        return client.tableWindow.cardImage0[static_cast<std::size_t>(a)].left <
               client.tableWindow.cardImage0[static_cast<std::size_t>(b)].left;
    });
    return images;
}

// Where the focus is among the hand's cards: its own card, or once that card
// has left the hand, the card now nearest to where it stood. -1: no cards.
int FocusedIndex(const app::Client& client, const std::vector<int>& hand) {
    const KeyboardFocus& focus = client.marks.focus;
    int best = -1;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (hand[i] == focus.image)
            return static_cast<int>(i);
        const auto distance = [&](std::size_t k) {
            return std::abs(client.tableWindow.cardImage0[static_cast<std::size_t>(hand[k])].left -
                            focus.left);
        };
        if (best < 0 || distance(i) < distance(static_cast<std::size_t>(best)))
            best = static_cast<int>(i);
    }
    return best;
}

void FocusOn(app::Client& client, int image) {
    KeyboardFocus& focus = client.marks.focus;
    focus.shown = true;
    focus.image = image;
    focus.left = client.tableWindow.cardImage0[static_cast<std::size_t>(image)].left;
}

void MoveFocus(app::Client& client, int step) {
    const std::vector<int> hand = HandImagesLeftToRight(client);
    if (hand.empty())
        return;
    const int at = client.marks.focus.shown ? FocusedIndex(client, hand) : -1;
    // The first key of a deal starts from the end it points away from.
    const int next = at < 0 ? (step > 0 ? 0 : static_cast<int>(hand.size()) - 1)
                            : std::clamp(at + step, 0, static_cast<int>(hand.size()) - 1);
    FocusOn(client, hand[static_cast<std::size_t>(next)]);
}

void ToggleFocusedCard(app::Client& client) {
    const std::vector<int> hand = HandImagesLeftToRight(client);
    if (hand.empty())
        return;
    if (!client.marks.focus.shown)
        return FocusOn(client, hand.front());
    const int at = FocusedIndex(client, hand);
    const int image = hand[static_cast<std::size_t>(at)];
    FocusOn(client, image);
    ToggleCard(client, image);
}

// The operation button a key stands for, clicked as the mouse would: only a
// button that is there to be clicked.
void ClickOperation(app::Client& client, int index) {
    const ui::Control& button = client.tableWindow.Operation[static_cast<std::size_t>(index)];
    if (!button.visible || !button.enabled || !button.created)
        return;
    OnActionButton(client, {"MainForm", "Operation", index}, {ui::MouseAction::Click});
}

// The key help's two columns, a line each (the keys, what they do).
struct HelpLine {
    const char* keys;
    const char* does;
};
constexpr HelpLine kHelpLines[] = {
    {"← →", "在手牌上移动焦点（牌下的金条）"},
    {"空格", "提起或放下焦点处的牌"},
    {"回车", "出牌"},
    {"H", "提示"},
    {"P", "不出"},
    {"Tab", "键盘交给聊天框 / 交回牌桌"},
    {"聊天框中回车", "发送，键盘交回牌桌"},
    {"聊天框中 Esc", "键盘交回牌桌"},
    {"Esc", "退出"},
    {"Alt+C", "聊天记录"},
    {"L", "牌局记录"},
    {"F1", "老板键"},
    {"?", "显示或关闭本帮助"},
};
constexpr int kHelpLineHeight = 20;
constexpr int kHelpKeysWidth = 120;
constexpr int kHelpTextWidth = 280;
constexpr int kHelpMargin = 12;

void GiveKeyboardToTable(ui::TableWindow& t) {
    ++t.Pic1.focusStamp;
}

void GiveKeyboardToChatBox(ui::TableWindow& t) {
    ui::Control& box = t.Chat;
    if (box.visible && box.enabled)
        ++box.focusStamp;
}

void ShowKeyHelp(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    ui::TableMarks& m = t.marks;
    std::string keys;
    std::string does;
    for (const HelpLine& line : kHelpLines) {
        // The deal log's key only where there is a deal log.
        if (std::string_view(line.keys) == "L" && !client.app.options.dealLog)
            continue;
        keys += std::string(keys.empty() ? "" : "\r\n") + line.keys;
        does += std::string(does.empty() ? "" : "\r\n") + line.does;
    }
    const int lines = static_cast<int>(std::count(keys.begin(), keys.end(), '\n')) + 1;
    const int width = kHelpKeysWidth + kHelpTextWidth + 2 * kHelpMargin;
    const int height = lines * kHelpLineHeight + 2 * kHelpMargin;
    // Over the middle of the table, above the hand.
    const ui::Control& area = t.Pic1;
    const int left = area.left + (area.width - width) / 2;
    const int top = area.top + std::max(0, (area.height - height) / 2 - area.height / 10);
    m.keyHelp.Place(left, top, width, height);
    m.keyHelpKeys.Place(left + kHelpMargin, top + kHelpMargin, kHelpKeysWidth,
                        lines * kHelpLineHeight);
    m.keyHelpText.Place(left + kHelpMargin + kHelpKeysWidth, top + kHelpMargin, kHelpTextWidth,
                        lines * kHelpLineHeight);
    m.keyHelpKeys.caption = keys;
    m.keyHelpText.caption = does;
    for (ui::Control* c : {&m.keyHelp, &m.keyHelpKeys, &m.keyHelpText}) {
        c->visible = true;
        t.zorder.BringToFront(*c);
    }
}

bool IsTable(const ui::ControlRef& focus) {
    return focus.Is("MainForm", "Pic1") || focus.Is("MainForm", "Pic2");
}

}  // namespace

void HideKeyHelp(ui::TableWindow& t) {
    ui::TableMarks& m = t.marks;
    for (ui::Control* c : {&m.keyHelp, &m.keyHelpKeys, &m.keyHelpText})
        c->visible = false;
}

bool OnKeyboardShareKey(app::Client& client, const ui::ControlRef& focus,
                        const ui::KeyEvent& event) {
    if (!client.app.options.keyboard || (event.shift & kCtrlOrAlt) != 0)
        return false;
    if (focus.Is("MainForm", "Chat")) {
        switch (event.keyCode) {
            case kKeyEnter:  // the chat box has sent its line already
                GiveKeyboardToTable(client.tableWindow);
                return false;
            case kKeyTab:
            case kKeyEscape:
                GiveKeyboardToTable(client.tableWindow);
                return true;
            default:
                return false;
        }
    }
    if (!IsTable(focus))
        return false;
    const bool helpShown = client.tableWindow.marks.keyHelp.visible;
    switch (event.keyCode) {
        case kKeyTab:
            GiveKeyboardToChatBox(client.tableWindow);
            return true;
        case kKeyHelp:
            if (helpShown)
                HideKeyHelp(client.tableWindow);
            else
                ShowKeyHelp(client);
            return true;
        case kKeyEscape:
            // Escape puts the help away before it opens the exit confirmation.
            if (!helpShown)
                return false;
            HideKeyHelp(client.tableWindow);
            return true;
        default:
            return false;
    }
}

bool OnPlayKey(app::Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event) {
    if (!client.app.options.keyboard || !client.protocol.loginAccepted)
        return false;
    // Keys typed into the chat box are the chat box's.
    if (!focus.Is("MainForm", "Pic1") && !focus.Is("MainForm", "Pic2"))
        return false;
    if ((event.shift & kCtrlOrAlt) != 0)
        return false;
    switch (event.keyCode) {
        case kKeyLeft:
            MoveFocus(client, -1);
            break;
        case kKeyRight:
            MoveFocus(client, +1);
            break;
        case kKeySpace:
            ToggleFocusedCard(client);
            break;
        case kKeyEnter:
            ClickOperation(client, ui::OperationPlay);
            break;
        case kKeyHint:
            ClickOperation(client, ui::OperationHint);
            break;
        case kKeyPass:
            ClickOperation(client, ui::OperationPass);
            break;
        default:
            return false;
    }
    ShowHandFocus(client);
    return true;
}

bool ShowHandFocus(app::Client& client) {
    ui::Control& bar = client.tableWindow.marks.handFocus;
    const std::vector<int> hand = HandImagesLeftToRight(client);
    const int at = client.marks.focus.shown ? FocusedIndex(client, hand) : -1;
    if (!client.app.options.keyboard || at < 0) {
        const bool changed = bar.visible;
        bar.visible = false;
        return changed;
    }
    const auto i = static_cast<std::size_t>(at);
    const ui::Control& card = client.tableWindow.cardImage0[static_cast<std::size_t>(hand[i])];
    // The bar spans the part of the card that the next one leaves in sight.
    const int right =
        i + 1 < hand.size()
            ? client.tableWindow.cardImage0[static_cast<std::size_t>(hand[i + 1])].left
            : card.left + card.width;
    const int left = card.left;
    // Under the hand's bottom edge, where a raised card leaves it in sight.
    const int top = client.tableView.handTop + card.height + kFocusBarGap;
    const int width = std::max(right - left, 1);
    const bool changed = !bar.visible || bar.left != left || bar.top != top || bar.width != width;
    bar.Place(left, top, width, kFocusBarHeight);
    bar.visible = true;
    if (changed)
        client.tableWindow.zorder.BringToFront(bar);
    // The focus follows its card, or moves to the card nearest to where it was.
    FocusOn(client, hand[i]);
    return changed;
}

}  // namespace vantry::table

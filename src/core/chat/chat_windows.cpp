/*
 * Opens, places and closes the history window `Talk` and the quick-phrase window `huifu` held in
 * the client, and handles their mouse and key input. Each show places its window again from the
 * table window's current position, so a moved table is followed. Opening the quick phrases always
 * hides the history first. The Alt-then-C flags live in client.chat and are shared by the table's
 * key handling and the history's.
 */
#include "chat/chat_windows.h"

#include <cmath>

#include "chat/quick_phrases.h"

namespace vantry::chat {
namespace {

constexpr int kAlt = 18;
constexpr int kKeyC = 67;

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// Both chat windows stand in the lower left corner of the table, on the felt
// just above the bottom bar (which starts 643/768 of the way down): the
// design's places, a third of the way across, covered the player's hand.
void PlaceLeftOfTheHand(const ui::Window& main, ui::Window& w) {
    w.left = main.left;
    // The window's bottom meets the bar's top. With a table 768 high the offset is 643, so a
    // window 200 high gets top = main.top + 443; the window's height must already be set.
    w.top = main.top + Round(643.0 / 768.0 * main.height) - w.height;
}

}  // namespace

void ToggleChatHistory(app::Client& client) {
    if (client.Talk.visible)
        HideChatHistory(client);
    else
        ShowChatHistory(client);
}

void HideChatHistory(app::Client& client) {
    client.Talk.visible = false;
}

void HideChatWindows(app::Client& client) {
    client.Talk.visible = false;
    client.huifu.visible = false;
}

bool StepAltThenC(app::Client& client, int keyCode) {
    ChatState& chat = client.chat;
    if (keyCode == kAlt) {
        chat.altPressed = true;
    } else if (keyCode == kKeyC && chat.altPressed) {
        chat.altThenC = true;
    } else {
        chat.altPressed = false;
        chat.altThenC = false;
    }
    // Alt then C returns true and clears both flags. Alt then any other key clears them and
    // returns false. A C with no Alt before it also clears them, and repeated Alt presses keep
    // altPressed set.
    if (!chat.altPressed || !chat.altThenC)
        return false;
    chat.altPressed = false;
    chat.altThenC = false;
    return true;
}

void ShowChatHistory(app::Client& client) {
    ui::Window& talk = client.Talk;
    talk.topmost = true;
    PlaceLeftOfTheHand(client.tableWindow.window, talk);
    talk.visible = true;
}

void ToggleQuickPhrases(app::Client& client, int list) {
    ui::QuickPhraseWindow& phrases = client.huifu;
    client.Talk.visible = false;
    // The lists are filled only on the first open, because LoadQuickPhrases checks `loaded`.
    if (!phrases.visible) {
        LoadQuickPhrases(client);
        PlaceLeftOfTheHand(client.tableWindow.window, phrases);
        phrases.ShowList(list);
        phrases.visible = true;
    } else if (phrases.ShownList() == list) {
        phrases.visible = false;
    } else {
        phrases.ShowList(list);
    }
}

bool OnChatWindowMouse(app::Client& client, const ui::ControlRef& control,
                       const ui::MouseEvent& event) {
    const bool talk = control.window == "Talk";
    // Every event on either window returns true, so it is consumed even when no branch below acts
    // on it.
    if (!talk && control.window != "huifu")
        return false;
    if (control.name == "Label1" && event.action == ui::MouseAction::Click) {
        (talk ? static_cast<ui::Window&>(client.Talk) : client.huifu).visible = false;
    } else if (!talk && event.action == ui::MouseAction::DoubleClick &&
               (control.name == "List1" || control.name == "List2")) {
        SendQuickPhrase(client, control.name == "List1" ? 1 : 2, event.row);
    } else if (event.action == ui::MouseAction::Down && event.row >= 0) {
        ui::Control& list =
            talk ? client.Talk.Text1
                 : (control.name == "List2" ? client.huifu.List2 : client.huifu.List1);
        // A press only selects a row, and only on these three controls; a negative row is kept out
        // by the condition above.
        if (control.name == "Text1" || control.name == "List1" || control.name == "List2")
            list.selectedRow = event.row;
    }
    return true;
}

bool OnChatWindowKey(app::Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event) {
    if (focus.window != "Talk")
        return false;
    if (StepAltThenC(client, event.keyCode))
        client.Talk.visible = false;
    return true;
}

}  // namespace vantry::chat

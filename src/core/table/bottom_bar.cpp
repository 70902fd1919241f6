/*
 * Routes mouse clicks on the table's bottom bar and a few nearby controls to the chat, sound,
 * records, hero, rules and exit windows. OnBottomBarClick sorts a click by window and control
 * name. An `AnNiu` click goes on by index through BottomBarClick. Before the sound, records, hero
 * or exit window opens or closes, the props plugin's storage panel is told to give way.
 */
#include "table/bottom_bar.h"

#include <cmath>
#include <string>

#include "chat/chat_box.h"
#include "chat/chat_windows.h"
#include "props/plugin_host.h"
#include "settle/board_input.h"
#include "shell/rules_page.h"
#include "table/hand.h"
#include "table/sound_settings.h"

namespace vantry::table {
namespace {

constexpr std::int16_t kBankBehindWindow = 2;  // the storage panel gives way to a window
// Converts twips to pixels: the raise of 1700 twips is 1700 / 15 = 113.3 pixels, times ScaleX, so
// 113 at scale 1.
constexpr double kTwipsPerPixel = 15.0;

// The sound settings sit in the bottom right corner of the table, raised
// clear of the bottom bar.
void ToggleSoundSettings(app::Client& client) {
    ui::SoundSettingsWindow& settings = client.VosSet;
    if (settings.visible) {
        settings.visible = false;
        return;
    }
    // The settings are loaded only when the window has not loaded them yet, so reopening keeps
    // what was read before.
    if (!settings.loaded)
        LoadSoundSettings(client);
    const ui::Window& main = client.tableWindow.window;
    const ui::Control& pic1 = client.tableWindow.Pic1;
    const int raise = static_cast<int>(std::lround(1700 / kTwipsPerPixel * client.app.ScaleX));
    // The window's right and bottom edges line up with Pic1's, measured from the table window's
    // origin; the bottom then goes up by the raise.
    settings.left = main.left + pic1.left + pic1.width - settings.width;
    settings.top = main.top + pic1.top + pic1.height - settings.height - raise;
    settings.minimized = false;
    settings.visible = true;
}

void ToggleCentred(ui::TableWindow& t, ui::Window& window) {
    if (window.visible)
        window.visible = false;
    else
        settle::ShowCentred(t.window, window);
}

// A second click hides the score window; a first click shows the deal whose number is kept in
// records.DealNumber.
void ToggleRecords(app::Client& client) {
    if (client.scoreWindow.window.visible)
        client.scoreWindow.window.visible = false;
    else
        settle::ShowRecordedDeal(client, client.records.DealNumber);
}

// The index i has already been checked against the size of the `AnNiu` bar; an index with no case
// does nothing.
void BottomBarClick(app::Client& client, int i) {
    switch (i) {
        case ui::AnNiuSend:
            return chat::SendChatBoxText(client);
        case ui::AnNiuChat:
            return chat::ToggleChatHistory(client);
        case ui::AnNiuSound:
            props::SetBankState(client, kBankBehindWindow);
            return ToggleSoundSettings(client);
        case ui::AnNiuBossKey:
            // Hides the windows of the table and minimises it like F1 on the window.
            return BossKey(client, KeySource::Window);
        case ui::AnNiuRecords:
            ToggleRecords(client);
            return props::SetBankState(client, kBankBehindWindow);
        case ui::AnNiuHero:
            ToggleCentred(client.tableWindow, client.heroWindow.window);
            return props::SetBankState(client, kBankBehindWindow);
        case ui::AnNiuRules:
            return shell::OpenRules(client);
        case ui::AnNiuExit:
            props::SetBankState(client, kBankBehindWindow);
            return ToggleExitConfirmation(client);
        default:
            return;
    }
}

}  // namespace

bool OnBottomBarClick(app::Client& client, const ui::ControlRef& control,
                      const ui::MouseEvent& event) {
    if (event.action != ui::MouseAction::Click)
        return false;
    const int i = control.index;
    // Every click in the ChuPai window is taken, but only Label1 closes it.
    if (control.window == "ChuPai") {
        if (control.name == "Label1")
            client.ChuPai.visible = false;
        return true;
    }
    if (control.window != "MainForm")
        return false;
    if (control.Is("MainForm", "AnNiu") && i >= 0 &&
        i < static_cast<int>(client.tableWindow.AnNiu.size())) {
        BottomBarClick(client, i);
        return true;
    }
    if (control.name == "Lbchat") {
        chat::ToggleChatHistory(client);
        return true;
    }
    if (control.name == "Tou") {
        // Addressing chat to a seat needs an accepted login; the click is taken either way.
        if (client.protocol.loginAccepted)
            chat::AddressChatTo(client, i);
        return true;
    }
    if (control.name == "imgword1" || control.name == "imgword2") {
        chat::ToggleQuickPhrases(client, control.name == "imgword1" ? 1 : 2);
        return true;
    }
    return false;
}

}  // namespace vantry::table

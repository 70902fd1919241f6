/*
 * Runs the sound settings dialog VosSet. Each Command2 row toggles its setting at once and flips
 * that row's pending flag. Confirm keeps the changes and clears the flags, while Cancel toggles
 * every pending row again to undo it. LoadSoundSettings shows the buttons and marks the dialog
 * loaded before use. OnSoundSettingsMouse routes the dialog's clicks to these handlers.
 */
#include "table/sound_settings.h"

#include "props/plugin_host.h"
#include "sound/sound.h"
#include "table/pictures.h"

namespace vantry::table {
namespace {

// Slots of the dialog-button picture list.
constexpr std::size_t kOkPicture = 0;
constexpr std::size_t kCancelPicture = 2;
// Each toggle shows the picture of the action it would take, not of the current state.
constexpr std::size_t kOffPicture = 4;    // shown while a sound is on: offers to switch it off
constexpr std::size_t kOnPicture = 5;     // shown while it is off
constexpr std::size_t kBluePicture = 6;   // shown while the table is green
constexpr std::size_t kGreenPicture = 7;  // shown while the table is blue

constexpr std::int16_t kRecStateFunctionSounds = 1;

void ShowPicture(app::Client& client, ui::Control& button, std::size_t slot) {
    // A picture that cannot be loaded leaves the button's previous one.
    SetResourcePicture(button, client.pictures.dialogButtons[slot]);
}

ui::Control& Toggle(app::Client& client, int row) {
    return client.VosSet.Command2[static_cast<std::size_t>(row)];
}

// A setting that is on shows the off picture.
void ShowSwitch(app::Client& client, int row, bool on) {
    ShowPicture(client, Toggle(client, row), on ? kOffPicture : kOnPicture);
}

void ShowColour(app::Client& client) {
    ShowPicture(client, Toggle(client, kTableColourRow),
                client.tableView.blueBackground ? kGreenPicture : kBluePicture);
}

// The table area takes the other background at its own size, behind everything on it.
void SwitchTableColour(app::Client& client) {
    TableViewState& view = client.tableView;
    // The table area's picture is replaced by the other background bitmap and sent behind
    // everything else.
    view.blueBackground = !view.blueBackground;
    ui::Control& area = client.tableWindow.Pic1;
    area.picture = {};
    area.picture.bitmap = view.blueBackground ? "table-blue" : "table-green";
    client.tableWindow.zorder.SendToBack(area);
    ShowColour(client);
}

void ClearPending(app::Client& client) {
    client.VosSet.pending.fill(false);
}

}  // namespace

void LoadSoundSettings(app::Client& client) {
    ui::SoundSettingsWindow& dialog = client.VosSet;
    ClearPending(client);
    for (ui::Control& toggle : dialog.Command2) {
        toggle.created = true;
        toggle.visible = true;
    }
    ShowPicture(client, dialog.Command1[0], kOkPicture);
    ShowPicture(client, dialog.Command1[1], kCancelPicture);
    // The three sound rows start with the off picture, the one shown for a sound that is on;
    // SoundState is not read here.
    for (int row : {kMusicRow, kSystemSoundsRow, kFunctionSoundsRow})
        ShowPicture(client, Toggle(client, row), kOffPicture);
    ShowColour(client);
    dialog.loaded = true;
}

void UnloadSoundSettings(ui::SoundSettingsWindow& settings) {
    settings.visible = false;
    settings.loaded = false;
}

void ToggleSetting(app::Client& client, int row) {
    if (row < 0 || row >= ui::SoundSettingsWindow::kRows)
        return;
    bool& pending = client.VosSet.pending[static_cast<std::size_t>(row)];
    // The pending flag flips with every toggle, so a row toggled twice is no longer pending and
    // Cancel leaves it alone.
    pending = !pending;
    sound::SoundState& s = client.sound;
    switch (row) {
        case kMusicRow:
            s.musicOn = !s.musicOn;
            // Switching music on starts it; switching it off stops sound through the sound port.
            if (s.musicOn)
                sound::StartMusic(client.sound, client.ports.sound);
            else
                sound::StopSound(client.sound, client.ports.sound);
            return ShowSwitch(client, row, s.musicOn);
        case kSystemSoundsRow:
            s.systemSoundsOn = !s.systemSoundsOn;
            return ShowSwitch(client, row, s.systemSoundsOn);
        case kFunctionSoundsRow:
            s.functionSoundsOn = !s.functionSoundsOn;
            ShowSwitch(client, row, s.functionSoundsOn);
            return props::RecState(client, kRecStateFunctionSounds, s.systemSoundsOn);
        // Rows other than the three sound rows land here, and their pending flag flips even when
        // the colour stays.
        default:
            // The small table has one background only.
            if (client.app.ScaleX == 1.0f)
                SwitchTableColour(client);
            return;
    }
}

void ConfirmSoundSettings(app::Client& client) {
    client.VosSet.visible = false;
    ClearPending(client);
}

void CancelSoundSettings(app::Client& client) {
    client.VosSet.visible = false;
    // Toggling each pending row again undoes it; music switched off and then cancelled is switched
    // back on and restarted.
    for (int row = 0; row < ui::SoundSettingsWindow::kRows; ++row)
        if (client.VosSet.pending[static_cast<std::size_t>(row)])
            ToggleSetting(client, row);
    ClearPending(client);
}

bool OnSoundSettingsMouse(app::Client& client, const ui::ControlRef& control,
                          const ui::MouseEvent& event) {
    // Events for other windows return false so other handlers can take them; every VosSet event is
    // consumed, but only clicks while the dialog is visible act.
    if (control.window != "VosSet")
        return false;
    if (event.action != ui::MouseAction::Click || !client.VosSet.visible)
        return true;
    if (control.name == "Command2")
        ToggleSetting(client, control.index);
    else if (control.name == "Command1" && control.index == 0)
        ConfirmSoundSettings(client);
    else if (control.name == "Command1" && control.index == 1)
        CancelSoundSettings(client);
    return true;
}

}  // namespace vantry::table

#pragma once
// The sound settings dialog `VosSet`. Every toggle takes effect at once as a
// preview; confirm keeps the changes and cancel toggles back every row
// changed since the dialog was loaded or last closed with one of its buttons.
// Nothing is saved between runs.

#include "app/client.h"
#include "ui/input.h"

namespace vantry::table {

enum SettingsRow {
    kMusicRow = 0,
    kSystemSoundsRow = 1,
    kFunctionSoundsRow = 2,
    kTableColourRow = 3
};

// Sizes and pictures the buttons and clears the pending flags: on first use
// and again after the boss key unloaded the dialog. The three sound rows start
// on the off picture.
void LoadSoundSettings(app::Client& client);
// The boss key on the table closes the dialog for good: the next opening loads it again.
void UnloadSoundSettings(ui::SoundSettingsWindow& settings);
// One toggle of a row, with its sound, picture and plugin call.
void ToggleSetting(app::Client& client, int row);
void ConfirmSoundSettings(app::Client& client);
void CancelSoundSettings(app::Client& client);

// Clicks on the dialog's buttons; false for events of other windows.
bool OnSoundSettingsMouse(app::Client& client, const ui::ControlRef& control,
                          const ui::MouseEvent& event);

}  // namespace vantry::table

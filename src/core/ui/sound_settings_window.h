#pragma once
// The sound settings dialog `VosSet`: four rows (background music, system
// sounds, function sounds, table colour), each a label picture and a toggle
// button, and the confirm and cancel buttons at the bottom.

#include <array>

#include "ui/control.h"

namespace vantry::ui {

struct SoundSettingsWindow : Window {
    static constexpr int kRows = 4;
    static constexpr int kLabelLeft = 16;
    static constexpr int kLabelWidth = 91;
    static constexpr int kLabelHeight = 35;
    static constexpr int kButtonWidth = 65;
    static constexpr int kButtonHeight = 30;

    ZOrder zorder;
    Control Background;                   // the picture stored with the dialog
    std::array<Control, kRows> Image1;    // row labels
    std::array<Control, kRows> Command2;  // row toggles
    std::array<Control, 2> Command1;      // confirm, cancel
    // One flag per row, inverted by each toggle of the row since the dialog
    // was last loaded or closed with one of its buttons: cancel toggles these
    // rows back.
    std::array<bool, kRows> pending{};
    // The load step has run; the boss key on the table unloads the dialog so
    // that the next opening runs it again.
    bool loaded = false;

    SoundSettingsWindow() {
        caption = "音效设置";
        width = 221;
        height = 331;
        opacity = 200;
        Background.picture.bitmap = "dialog-sound";
        Background.Place(0, 0, width, height);
        const char* labels[kRows] = {"sound-row-music", "sound-row-system", "sound-row-function",
                                     "sound-row-colour"};
        for (int i = 0; i < kRows; ++i) {
            Control& label = Image1[static_cast<std::size_t>(i)];
            label.picture.bitmap = labels[i];
            label.Place(kLabelLeft, 40 + 56 * i, kLabelWidth, kLabelHeight);
            Control& toggle = Command2[static_cast<std::size_t>(i)];
            toggle.kind = ControlKind::Button;
            toggle.stretch = true;
            toggle.Place(kLabelLeft + kLabelWidth + 20, label.top + 3, kButtonWidth, kButtonHeight);
            // Only the first toggle exists before the dialog is loaded.
            toggle.created = i == 0;
            toggle.visible = i == 0;
        }
        for (Control& b : Command1) {
            b.kind = ControlKind::Button;
            b.stretch = true;
        }
        Command1[0].Place(28, 264, kButtonWidth, kButtonHeight);
        // The cancel button keeps four tenths of a button between the two.
        Command1[1].Place(28 + kButtonWidth * 14 / 10, 264, kButtonWidth, kButtonHeight);
    }

    template <typename Fn>
    void ForEachControl(Fn&& fn) const {
        fn("Background", 0, Background);
        for (int i = 0; i < kRows; ++i)
            fn("Image1", i, Image1[static_cast<std::size_t>(i)]);
        for (int i = 0; i < kRows; ++i)
            fn("Command2", i, Command2[static_cast<std::size_t>(i)]);
        fn("Command1", 0, Command1[0]);
        fn("Command1", 1, Command1[1]);
    }
};

}  // namespace vantry::ui

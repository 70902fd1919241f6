// The sound settings dialog: previews, confirm, cancel, the table colour and
// the boss key's unload.

#include "table/sound_settings.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "table/hand.h"

namespace vantry::test {
namespace {

// The looping music path that the fake channel must hold whenever cancel restarts the music.
constexpr const char* kMusic = "/opt/vantry/bin/../common/music/majiang.wav";

class SoundSettings : public ::testing::Test {
  protected:
    void Start(app::ScreenSize screen = {1024, 768}) {
        h.Start(DirectArgument(), screen);
        const auto& pictures = h.client.pictures.dialogButtons;
        // The dialog pictures are read once at start so the tests compare resource ids rather than
        // picture indices.
        ok = pictures[0];
        cancel = pictures[2];
        off = pictures[4];
        on = pictures[5];
        blue = pictures[6];
        green = pictures[7];
    }
    void Click(const char* name, int index) {
        // Every dialog click goes through app::OnMouse under the form name VosSet as a left-button
        // click, the same route a real click takes.
        app::OnMouse(h.client, {"VosSet", name, index}, {ui::MouseAction::Click, ui::kLeftButton});
    }
    // The main form's sound button opens the dialog and, when it is already shown, hides it.
    void OpenDialog() { app::OnMouse(h.client, {"MainForm", "AnNiu", ui::AnNiuSound}, {}); }
    // Rows are Command2 indices; Command1 index 0 confirms and index 1 cancels.
    void Toggle(int row) { Click("Command2", row); }
    void Confirm() { Click("Command1", 0); }
    void Cancel() { Click("Command1", 1); }
    int Picture(int row) const {
        return h.client.VosSet.Command2[static_cast<std::size_t>(row)].picture.resourceId;
    }
    const ui::SoundSettingsWindow& Dialog() const { return h.client.VosSet; }

    Harness h;
    int ok = 0, cancel = 0, off = 0, on = 0, blue = 0, green = 0;
};

TEST_F(SoundSettings, OpeningLoadsTheDialogWithEveryRowInPlace) {
    Start();
    // The dialog stays unloaded until it is first opened.
    EXPECT_FALSE(Dialog().loaded);
    OpenDialog();
    const ui::SoundSettingsWindow& d = Dialog();
    ASSERT_TRUE(d.visible);
    EXPECT_EQ(d.width, 221);
    EXPECT_EQ(d.height, 331);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(d.Command2[i].created && d.Command2[i].visible) << i;
        EXPECT_EQ(d.Command2[i].left, 127) << i;
        // Each toggle button sits 3 pixels below its row's Image1.
        EXPECT_EQ(d.Command2[i].top, d.Image1[i].top + 3) << i;
    }
    EXPECT_EQ(d.Command1[0].picture.resourceId, ok);
    EXPECT_EQ(d.Command1[1].picture.resourceId, cancel);
    EXPECT_EQ(d.Command1[1].left, 119);
    // With every setting on at start, rows 0 to 2 show the off picture and the colour row blue:
    // each picture shows what a click would switch to.
    EXPECT_EQ((std::array{Picture(0), Picture(1), Picture(2), Picture(3)}),
              (std::array{off, off, off, blue}));
    // A freshly opened dialog has no pending rows, so an immediate cancel reverts nothing.
    EXPECT_EQ(d.pending, (std::array<bool, 4>{}));
}

TEST_F(SoundSettings, MusicOffThenCancelPlaysTheMusicAgainAndShowsTheOffPicture) {
    Start();
    OpenDialog();
    Toggle(table::kMusicRow);
    // A toggle acts at once: the music stops before any confirm.
    EXPECT_FALSE(h.client.sound.musicOn);
    EXPECT_FALSE(h.sound.playing);
    EXPECT_EQ(Picture(0), on);

    Cancel();
    EXPECT_FALSE(Dialog().visible);
    EXPECT_TRUE(h.client.sound.musicOn);
    // Cancel restarts the music as a looping sound on the single channel.
    EXPECT_EQ(h.sound.channel, (FakeSound::Sound{kMusic, true}));
    EXPECT_TRUE(h.sound.playing);
    EXPECT_EQ(Picture(0), off);
    EXPECT_EQ(Dialog().pending, (std::array<bool, 4>{}));
}

TEST_F(SoundSettings, ConfirmKeepsTheChangesAndLaterCancelsUndoNothing) {
    Start();
    OpenDialog();
    Toggle(table::kSystemSoundsRow);
    Toggle(table::kFunctionSoundsRow);
    // Confirm clears the pending rows, so the cancel after reopening has nothing to undo.
    Confirm();
    EXPECT_FALSE(Dialog().visible);
    OpenDialog();
    Cancel();
    EXPECT_FALSE(h.client.sound.systemSoundsOn);
    EXPECT_FALSE(h.client.sound.functionSoundsOn);
    EXPECT_EQ(Picture(1), on);
    EXPECT_EQ(Picture(2), on);
}

TEST_F(SoundSettings, TogglingARowTwiceLeavesNothingForCancel) {
    Start();
    OpenDialog();
    Toggle(table::kSystemSoundsRow);
    EXPECT_TRUE(Dialog().pending[1]);
    Toggle(table::kSystemSoundsRow);
    // The second toggle clears the pending flag rather than marking the row twice.
    EXPECT_FALSE(Dialog().pending[1]);
    // Earlier calls are dropped so the check below covers only what cancel does.
    h.sound.calls.clear();
    Cancel();
    EXPECT_TRUE(h.client.sound.systemSoundsOn);
    EXPECT_EQ(Picture(1), off);
    EXPECT_TRUE(h.sound.calls.empty());
}

TEST_F(SoundSettings, PendingTogglesSurviveAHideByTheSettingsButton) {
    Start();
    OpenDialog();
    Toggle(table::kFunctionSoundsRow);
    // Hiding through the settings button keeps the pending toggle, so the later cancel still
    // reverts it.
    OpenDialog();  // hides it
    EXPECT_FALSE(Dialog().visible);
    OpenDialog();
    Cancel();
    EXPECT_TRUE(h.client.sound.functionSoundsOn);
}

TEST_F(SoundSettings, TheTableColourSwitchesAtFullSizeAndCancelTurnsItBack) {
    Start();
    OpenDialog();
    Toggle(table::kTableColourRow);
    EXPECT_TRUE(h.client.tableView.blueBackground);
    EXPECT_EQ(h.client.tableWindow.Pic1.picture.bitmap, "table-blue");
    // The swapped background keeps a negative z so it stays behind the other controls.
    EXPECT_LT(h.client.tableWindow.Pic1.z, 0);
    EXPECT_EQ(Picture(3), green);
    Cancel();
    EXPECT_FALSE(h.client.tableView.blueBackground);
    EXPECT_EQ(h.client.tableWindow.Pic1.picture.bitmap, "table-green");
    EXPECT_EQ(Picture(3), blue);
}

TEST_F(SoundSettings, OnTheSmallTableTheColourRowOnlyFlipsItsPendingFlag) {
    Start({800, 600});
    // A ScaleX other than 1 at 800 × 600 is what makes this the small table.
    ASSERT_NE(h.client.app.ScaleX, 1.0f);
    const ui::Picture table = h.client.tableWindow.Pic1.picture;
    OpenDialog();
    Toggle(table::kTableColourRow);
    EXPECT_TRUE(Dialog().pending[3]);
    EXPECT_FALSE(h.client.tableView.blueBackground);
    // Neither the bitmap nor the row picture changes; only the pending flag records the click.
    EXPECT_EQ(h.client.tableWindow.Pic1.picture, table);
    EXPECT_EQ(Picture(3), blue);
    Cancel();
    EXPECT_EQ(h.client.tableWindow.Pic1.picture, table);
}

TEST_F(SoundSettings, ReopeningAfterTheBossKeyUnloadedItShowsTheOffPictures) {
    Start();
    OpenDialog();
    Toggle(table::kMusicRow);
    Toggle(table::kSystemSoundsRow);
    // The boss key from Pic1 unloads the dialog as well as hiding it.
    table::BossKey(h.client, table::KeySource::Pic1);
    EXPECT_FALSE(Dialog().visible);
    EXPECT_FALSE(Dialog().loaded);

    OpenDialog();
    EXPECT_EQ(Picture(0), off);
    // Reloading rebuilds the pictures from scratch, so they show off although the sounds were
    // turned off.
    EXPECT_EQ(Picture(1), off);
    // The load forgot the toggles: cancel leaves the sounds as they are.
    EXPECT_EQ(Dialog().pending, (std::array<bool, 4>{}));
    Cancel();
    EXPECT_FALSE(h.client.sound.musicOn);
    EXPECT_FALSE(h.client.sound.systemSoundsOn);
}

TEST_F(SoundSettings, TheBossKeyFromElsewhereOnlyHidesItSoCancelStillUndoes) {
    Start();
    OpenDialog();
    Toggle(table::kSystemSoundsRow);
    // From Pic2 the boss key only hides the dialog, so it stays loaded and keeps its pending
    // toggle.
    table::BossKey(h.client, table::KeySource::Pic2);
    EXPECT_FALSE(Dialog().visible);
    EXPECT_TRUE(Dialog().loaded);
    OpenDialog();
    Cancel();
    EXPECT_TRUE(h.client.sound.systemSoundsOn);
}

TEST_F(SoundSettings, ClicksOnAHiddenDialogOrOnNoRowChangeNothing) {
    Start();
    OpenDialog();
    // Rows outside 0 to 3 are ignored and mark nothing pending.
    Toggle(7);
    Toggle(-1);
    EXPECT_EQ(Dialog().pending, (std::array<bool, 4>{}));
    Confirm();
    // After confirm hides the dialog, a click on a row no longer changes the music.
    Toggle(table::kMusicRow);
    EXPECT_TRUE(h.client.sound.musicOn);
}

}  // namespace
}  // namespace vantry::test

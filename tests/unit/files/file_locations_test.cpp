/*
 * Tests where the client keeps its settings, records, sounds, plugin and web helper, and how it
 * prepares those folders. DecideFileLocations maps a FileEnvironment to a FileLocations. The
 * environment holds the executable folder, two flags, the XDG config and data variables and the
 * home folder, and a table of layouts checks the mapping. PrepareFileLocations then creates the
 * folders, takes over files from the earlier folder, and returns either an empty string or a line
 * naming a folder it could not make. The last test starts a whole client through the fake harness.
 * It shows that such a line lands among the table's system messages while the client still
 * connects.
 */
#include "files/file_locations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "fakes.h"

namespace vantry::files {
namespace {

namespace fs = std::filesystem;

TEST(FileLocations, OneDecisionForEveryLayoutAndEnvironment) {
    const std::string exe = "/home/p/vantry/build-play/bin";
    const std::string installed = "/usr/bin";
    // The installed data and modules folders are relative paths joined onto the bin folder, so
    // they follow wherever the executable sits and not a fixed prefix.
    const std::string data = installed + "/" + kInstalledDataFromBin;
    const std::string modules = installed + "/" + kInstalledModulesFromBin;
    struct Case {
        const char* what;
        FileEnvironment env;
        FileLocations want;
    };
    // Across these cases, earlierDir is the executable folder whenever the settings move
    // elsewhere, and it is empty when the settings already live beside the executable.
    // besideExecutable is true only in the build-tree case.
    const Case cases[] = {
        {"a build tree keeps everything beside the executable",
         {exe, true, false, "/x/config", "/x/data", "/home/p"},
         {exe, exe, exe + "/../common", exe + "/plugin/tools/PropDll.so", exe + "/vantry-web", "",
          true}},
        {"a read-only copy keeps its data and puts the player's files in the XDG defaults",
         {exe, false, false, "", "", "/home/p"},
         {"/home/p/.config/vantry", "/home/p/.local/share/vantry", exe + "/../common",
          exe + "/plugin/tools/PropDll.so", exe + "/vantry-web", exe, false}},
        {"an installed client reads its data from the prefix and honours the XDG variables",
         {installed, false, true, "/x/config", "/x/data", "/home/p"},
         {"/x/config/vantry", "/x/data/vantry", data + "/sounds", modules + "/PropDll.so",
          installed + "/vantry-web", installed, false}},
        {"an install into a writable prefix (~/.local) still keeps the files out of bin/",
         {"/home/p/.local/bin", true, true, "", "", "/home/p"},
         {"/home/p/.config/vantry", "/home/p/.local/share/vantry",
          "/home/p/.local/bin/" + std::string(kInstalledDataFromBin) + "/sounds",
          "/home/p/.local/bin/" + std::string(kInstalledModulesFromBin) + "/PropDll.so",
          "/home/p/.local/bin/vantry-web", "/home/p/.local/bin", false}},
        {"relative XDG variables are ignored",
         {installed, false, true, "config", "./data", "/home/p"},
         {"/home/p/.config/vantry", "/home/p/.local/share/vantry", data + "/sounds",
          modules + "/PropDll.so", installed + "/vantry-web", installed, false}},
        {"without a home folder the files are looked for beside the executable",
         {installed, false, true, "", "", ""},
         {installed, installed, data + "/sounds", modules + "/PropDll.so",
          installed + "/vantry-web", "", false}},
    };
    // Each field is compared on its own, so a failure names both the field and, through c.what,
    // the case.
    for (const Case& c : cases) {
        const FileLocations got = DecideFileLocations(c.env);
        EXPECT_EQ(got.settingsDir, c.want.settingsDir) << c.what;
        EXPECT_EQ(got.recordsDir, c.want.recordsDir) << c.what;
        EXPECT_EQ(got.soundDir, c.want.soundDir) << c.what;
        EXPECT_EQ(got.pluginFile, c.want.pluginFile) << c.what;
        EXPECT_EQ(got.webHelperFile, c.want.webHelperFile) << c.what;
        EXPECT_EQ(got.earlierDir, c.want.earlierDir) << c.what;
        EXPECT_EQ(got.besideExecutable, c.want.besideExecutable) << c.what;
    }
}

class PlayerFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vantry-places-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Both flags are false and the home folder is empty, so the two XDG arguments decide the
    // folders. The bin folder under root becomes the earlier folder that files are taken over
    // from.
    FileLocations Xdg(const fs::path& config, const fs::path& data) const {
        return DecideFileLocations(
            {(root / "bin").string(), false, false, config.string(), data.string(), ""});
    }

    fs::path root;
};

TEST_F(PlayerFolders, TheFilesOfAnEarlierFolderAreTakenOverWithoutReplacingNewerOnes) {
    Write(root / "bin/info.qv", "[Deal1]\nx=1\n");
    Write(root / "bin/chat.txt", "old phrases");
    Write(root / "bin/deals/deal-1.json", "{}");
    Write(root / "bin/deals/notes.txt", "not ours");
    // chat.txt already exists in the new settings folder, so it must keep its new contents. Of the
    // two files in deals/, only deal-1.json is expected to be taken over.
    Write(root / "config/vantry/chat.txt", "new phrases");

    const FileLocations l = Xdg(root / "config", root / "data");
    // An empty string means every folder was made and the files were taken over.
    EXPECT_EQ(PrepareFileLocations(l), "");
    EXPECT_EQ(Read(root / "config/vantry/info.qv"), "[Deal1]\nx=1\n");
    EXPECT_EQ(Read(root / "config/vantry/chat.txt"), "new phrases");
    EXPECT_FALSE(fs::exists(root / "config/vantry/options.ini"));
    EXPECT_EQ(Read(root / "data/vantry/deals/deal-1.json"), "{}");
    EXPECT_FALSE(fs::exists(root / "data/vantry/deals/notes.txt"));
    // The earlier copy is left as it was.
    EXPECT_EQ(Read(root / "bin/chat.txt"), "old phrases");
}

TEST_F(PlayerFolders, AFolderThatCannotBeMadeGivesALineNamingIt) {
    Write(root / "file", "a file where the config folder should be");
    // The file written above blocks one folder in each case: first the config folder, then the
    // data folder. The expected bad path is the vantry subfolder that could not be created beneath
    // it.
    for (const auto& [config, data, bad] :
         {std::tuple{root / "file", root / "data", root / "file/vantry"},
          std::tuple{root / "config", root / "file/sub", root / "file/sub/vantry"}}) {
        const std::string line = PrepareFileLocations(Xdg(config, data));
        // The line must equal CannotMakeFolderLine for that path and must contain the path itself.
        EXPECT_EQ(line, CannotMakeFolderLine(bad.string()));
        EXPECT_NE(line.find(bad.string()), std::string::npos);
    }
}

TEST(FileLocationsAtStartup, AFolderThatCannotBeMadeIsSaidAndPlayGoesOn) {
    test::Harness h;
    FileLocations l = DecideFileLocations({"/opt/vantry/bin", false, false, "", "", ""});
    // Both folders point under /proc, where the folders cannot be created, so preparing them fails
    // during startup.
    l.settingsDir = l.recordsDir = "/proc/vantry-cannot-be-made";
    h.process.locations = l;
    h.Start(test::DirectArgument(6123));
    EXPECT_FALSE(h.client.app.ended);
    EXPECT_EQ(h.socket.connectCount, 1);
    // The failure line follows the connecting line in the first system-message box. No message box
    // is shown, and the single connect shows that startup carried on.
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows,
              (std::vector<std::string>{"正在连接服务器...",
                                        CannotMakeFolderLine("/proc/vantry-cannot-be-made")}));
    EXPECT_TRUE(h.messageBoxes.shown.empty());
}

}  // namespace
}  // namespace vantry::files

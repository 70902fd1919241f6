/*
 * Tests the client options file kept in a given folder. Loading a missing file gives the default
 * ClientOptions and writes those defaults out. An existing file is parsed but left as it is, and
 * saved options load back equal. A directory standing where the file should be leaves the defaults
 * in force. Each test works in its own temporary folder, named from the process id and the test
 * name and removed in TearDown.
 */
#include "files/client_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry::files {
namespace {

namespace fs = std::filesystem;

class ClientOptionsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vantry-options-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteRaw(const std::string& text) const {
        std::ofstream(dir / std::string(kClientOptionsFile), std::ios::binary) << text;
    }
    std::string Raw() const {
        std::ifstream in(dir / std::string(kClientOptionsFile), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

TEST_F(ClientOptionsFile, AMissingFileGivesTheDefaultsAndIsWrittenWithThem) {
    EXPECT_EQ(LoadClientOptions(dir.string()), ClientOptions{});
    EXPECT_NE(Raw().find("fill_window=1"), std::string::npos);
    EXPECT_NE(Raw().find("deal_log=1"), std::string::npos);
}

TEST_F(ClientOptionsFile, OnlyZeroTurnsAnOptionOff) {
    // Only fill_window is 0, so it is the only option read as off. "no" and an empty value both
    // still read as on, and deal_log, which is absent, keeps its default.
    WriteRaw("; mine\r\n[Table]\r\nfill_window=0\r\nturn_marks=no\r\nkeyboard=\r\n");
    const ClientOptions read = LoadClientOptions(dir.string());
    EXPECT_FALSE(read.fillWindow);
    EXPECT_TRUE(read.turnMarks);
    EXPECT_TRUE(read.keyboard);
    EXPECT_TRUE(read.dealLog);
    // rfind at position 0 checks that the file still starts with the player's comment line and CR
    // LF, which shows that loading did not rewrite it.
    EXPECT_EQ(Raw().rfind("; mine\r\n", 0), 0u) << "an existing file is only read";
}

TEST_F(ClientOptionsFile, SavedOptionsReadBack) {
    // All four fields are false, so every field has to survive the save and load rather than come
    // back as a default.
    const ClientOptions off{false, false, false, false};
    ASSERT_TRUE(SaveClientOptions(dir.string(), off));
    EXPECT_EQ(LoadClientOptions(dir.string()), off);
}

TEST_F(ClientOptionsFile, AFolderInPlaceOfTheFileKeepsTheDefaults) {
    fs::create_directories(dir / std::string(kClientOptionsFile));
    EXPECT_EQ(LoadClientOptions(dir.string()), ClientOptions{});
    EXPECT_TRUE(fs::is_directory(dir / std::string(kClientOptionsFile)));
}

}  // namespace
}  // namespace vantry::files

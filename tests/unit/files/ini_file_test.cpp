// The sectioned settings file beside the executable.

#include "files/ini_file.h"

#include "text/gbk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace vantry::files {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder and an ini file aimed at info.qv inside it. Raw returns the exact
// bytes on disk so tests can check encoding, line endings, and whether a file was rewritten.
class IniFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vantry-ini-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        ini.SetPath(dir.string(), "info.qv");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Raw() const {
        std::ifstream in(ini.INIFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
    classIniFile ini;
};

TEST_F(IniFile, AMissingFileSectionOrKeyReadsEmpty) {
    // The empty string comes back in three situations: before the file exists, for a section that
    // is absent, and for a key that is absent from a present section.
    EXPECT_EQ(ini.GetIniKey("juNum:1", "name( 0 )"), "");
    ini.WriteIniKey("juNum:1", "name( 0 )", "alice");
    EXPECT_EQ(ini.GetIniKey("juNum:2", "name( 0 )"), "");
    EXPECT_EQ(ini.GetIniKey("juNum:1", "name( 1 )"), "");
}

TEST_F(IniFile, WritesAndReadsKeysWithoutRegardToCase) {
    ini.WriteIniKey("juNum:7", "count( 0 )( 1 )", "  胜利 +120  ");
    ini.WriteIniKey("juNum:7", "name( 0 )", "alice");
    // The section and key match without regard to case, so this overwrites alice on her own line.
    // The single "bob" found by find and rfind together confirms that no second line was added.
    ini.WriteIniKey("JUNUM:7", "NAME( 0 )", "bob");  // replaces, does not add
    ini.WriteIniKey("chat", "num", "2");
    // The spaces around the written value do not come back when it is read.
    EXPECT_EQ(ini.GetIniKey("juNum:7", "count( 0 )( 1 )"), "胜利 +120");
    EXPECT_EQ(ini.GetIniKey("junum:7", "Name( 0 )"), "bob");
    EXPECT_EQ(ini.GetIniKey("chat", "num"), "2");
    // GBK on disk: 胜利 is four bytes, not six.
    EXPECT_NE(Raw().find("\xCA\xA4\xC0\xFB"), std::string::npos);
    EXPECT_EQ(Raw().find("bob"), Raw().rfind("bob"));
}

// The cut counts GBK bytes and never splits a character. The third value is 1020 z characters plus
// two two-byte characters, 1024 bytes in all. The second character would end at byte 1024, so it
// is dropped whole, leaving 1022 bytes.
TEST_F(IniFile, ValuesAreCutTo1023Bytes) {
    ini.WriteIniKey("s", "exact", std::string(1023, 'x'));
    ini.WriteIniKey("s", "long", std::string(1024, 'y'));
    ini.WriteIniKey("s", "wide", std::string(1020, 'z') + "牌牌");  // 1024 bytes in GBK
    EXPECT_EQ(ini.GetIniKey("s", "exact"), std::string(1023, 'x'));
    EXPECT_EQ(ini.GetIniKey("s", "long"), std::string(1023, 'y'));
    EXPECT_EQ(ini.GetIniKey("s", "wide"), std::string(1020, 'z') + "牌");
}

TEST_F(IniFile, DeletesKeysAndSections) {
    ini.WriteIniKey("juNum:1", "a", "1");
    ini.WriteIniKey("juNum:1", "b", "2");
    ini.WriteIniKey("juNum:2", "a", "3");
    // Deleting ignores key case just as reading does: "A" removes "a" and leaves b. Deleting the
    // section then removes b, while juNum:2 is untouched.
    ini.DelIniKey("juNum:1", "A");
    EXPECT_EQ(ini.GetIniKey("juNum:1", "a"), "");
    EXPECT_EQ(ini.GetIniKey("juNum:1", "b"), "2");
    ini.DelIniSec("juNum:1");
    EXPECT_EQ(ini.GetIniKey("juNum:1", "b"), "");
    EXPECT_EQ(ini.GetIniKey("juNum:2", "a"), "3");
}

// No value can add a line to the file: line breaks become spaces, so the
// value reads back on its one line and every other key keeps its value.
TEST_F(IniFile, HostileValuesStayOnTheirOwnLine) {
    // The read-back values show the rule: a CR LF pair, or a lone CR or LF, becomes one space, NUL
    // bytes vanish, and the outer spaces are trimmed.
    const struct {
        std::string value, readBack;
    } cases[] = {
        {"\n[juNum:2]\n", "[juNum:2]"},
        {"alice\r\nname( 1 )=evil", "alice name( 1 )=evil"},
        {"x\rcount( 0 )=99\r", "x count( 0 )=99"},
        {"]\n[", "] ["},
        {"=[juNum:2]=", "=[juNum:2]="},
        {"; not a comment\n;x", "; not a comment ;x"},
        {std::string("a\0b", 3), "ab"},
        {"\r\n\r\n", ""},
    };
    for (const auto& c : cases) {
        // Each case starts from no file, so the line count below depends on that case alone.
        std::filesystem::remove(ini.INIFileName);
        ini.WriteIniKey("juNum:1", "name( 0 )", c.value);
        ini.WriteIniKey("juNum:2", "name( 0 )", "bob");
        ini.WriteIniKey("juNum:1", "name( 1 )", "carol");
        EXPECT_EQ(ini.GetIniKey("juNum:1", "name( 0 )"), c.readBack) << c.value;
        EXPECT_EQ(ini.GetIniKey("juNum:1", "name( 1 )"), "carol") << c.value;
        EXPECT_EQ(ini.GetIniKey("juNum:1", "count( 0 )"), "") << c.value;
        EXPECT_EQ(ini.GetIniKey("juNum:2", "name( 0 )"), "bob") << c.value;
        EXPECT_EQ(ini.GetIniKey("juNum:2", "name( 1 )"), "") << c.value;
        // Two sections and three keys: five lines.
        const std::string raw = Raw();
        // Each line holds a newline, so counting LF bytes counts lines. A sixth line would mean
        // the value broke out of its own line.
        EXPECT_EQ(std::count(raw.begin(), raw.end(), '\n'), 5) << c.value;
    }
}

// A name that would read back as something else is not written at all.
TEST_F(IniFile, NamesThatWouldChangeTheStructureAreNotWritten) {
    // Each pair below has a section or key that would read back differently, for example one with
    // a line break, "]" in a section, or "=" in a key. Such a write is dropped and the bytes stay
    // as they were.
    ini.WriteIniKey("s", "k", "v");
    const std::string before = Raw();
    const std::pair<std::string, std::string> refused[] = {
        {"a]b", "k"}, {"a\nb", "k"},   {"s", "k=v"}, {"s", "[k]"},
        {"s", ";k"},  {"s", "k\r\nx"}, {"s\r", "k"},
    };
    for (const auto& [section, key] : refused) {
        ini.WriteIniKey(section, key, "x");
        EXPECT_EQ(Raw(), before) << section << " / " << key;
    }
    // An opening bracket in the section and a closing one in the key cannot end a header, so this
    // pair is written and reads back unchanged.
    ini.WriteIniKey("a[b", "k]", "brackets that cannot close a section");
    EXPECT_EQ(ini.GetIniKey("a[b", "k]"), "brackets that cannot close a section");
}

// Lines the client does not write keep their bytes, line endings and
// whatever encoding they are in; the client's own lines end in CR LF.
TEST_F(IniFile, LinesOfOthersAreKeptByteForByte) {
    // "\x81\x5D" is one GBK character whose second byte is "]".
    const std::string foreign =
        "; \xD7\xA2\xCA\xCD\n"
        "[\x81\x5D]\r\n"
        "k=\xFF\xFE raw\n"
        "\n"
        "[other]\n"
        "a=1\n"
        "\n"
        "[last]\n"
        "z=end";
    { std::ofstream(ini.INIFileName, std::ios::binary) << foreign; }
    // The existing a=1 line is replaced in place: it takes the new key spelling and value and
    // keeps its own LF ending. b is inserted after it, ahead of the blank line, with CR LF. z=end
    // gains CR LF before the new section is appended at the end.
    ini.WriteIniKey("other", "b", "2");
    ini.WriteIniKey("other", "A", "3");
    ini.WriteIniKey("new", "c", "牌");
    EXPECT_EQ(Raw(),
              "; \xD7\xA2\xCA\xCD\n"
              "[\x81\x5D]\r\n"
              "k=\xFF\xFE raw\n"
              "\n"
              "[other]\n"
              "A=3\n"
              "b=2\r\n"
              "\n"
              "[last]\n"
              "z=end\r\n"
              "[new]\r\n"
              "c=\xC5\xC6\r\n");
    // GetIniKey takes UTF-8, so the section name is converted with FromGbk. It is still matched
    // even though its second byte is "]". Each byte that cannot be decoded comes back as U+FFFD.
    EXPECT_EQ(ini.GetIniKey(text::FromGbk("\x81\x5D"), "k"), "\uFFFD\uFFFD raw");
    EXPECT_EQ(ini.GetIniKey("last", "z"), "end");
}

TEST_F(IniFile, TheJoinLeavesExactlyOneSeparator) {
    classIniFile f;
    // Trailing separators on the folder and leading ones on the name, whether slashes or
    // backslashes, collapse to a single slash.
    f.SetPath("/opt/vantry\\\\", "\\\\info.qv");
    EXPECT_EQ(f.INIFileName, "/opt/vantry/info.qv");
    f.SetPath("/opt/vantry//", "//chat.txt");
    EXPECT_EQ(f.INIFileName, "/opt/vantry/chat.txt");
}

TEST_F(IniFile, AFailedWriteLeavesTheFileAsItWasAndLeavesNoTemporaryFile) {
    ini.WriteIniKey("s", "k", "kept");
    // A directory where the temporary file would go makes the write fail.
    fs::create_directory(ini.INIFileName + ".tmp");
    ini.WriteIniKey("s", "k", "lost");
    EXPECT_EQ(ini.GetIniKey("s", "k"), "kept");
    fs::remove(ini.INIFileName + ".tmp");

    // When the folder does not exist the write fails, and a read afterwards gives the empty
    // string.
    classIniFile nowhere("/nonexistent-dir/info.qv");
    nowhere.WriteIniKey("s", "k", "v");
    EXPECT_EQ(nowhere.GetIniKey("s", "k"), "");
}

TEST_F(IniFile, BadFilesReadAsEmptyAtOnceAndAreNeverWrittenOver) {
    const std::string path = ini.INIFileName;
    struct Case {
        const char* what;
        std::function<void()> make;
        IniFileCheck check;
    };
    // Each case puts something unusable at the path. CheckIniFile must classify it, a read must
    // return empty without waiting, and a write must leave the file's type and size unchanged with
    // no .tmp file left behind.
    const Case cases[] = {
        {"a FIFO nobody writes to", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         IniFileCheck::NotRegular},
        {"a directory", [&] { fs::create_directory(path); }, IniFileCheck::NotRegular},
        {"50 MB of garbage",
         [&] {
             std::ofstream(path, std::ios::binary) << "[juNum:1]\nname( 0 )=x\n\xFF\xFE";
             // 50u << 20 is 52,428,800 bytes. resize_file pads the short text with zero bytes up
             // to that size.
             fs::resize_file(path, 50u << 20);
         },
         IniFileCheck::TooLarge},
        {"one byte over the limit",
         [&] {
             std::ofstream(path, std::ios::binary) << "[s]\nk=v\n";
             fs::resize_file(path, kIniFileMax + 1);
         },
         IniFileCheck::TooLarge},
    };
    for (const Case& c : cases) {
        fs::remove_all(path);
        c.make();
        EXPECT_EQ(CheckIniFile(path), c.check) << c.what;
        // The type and size are taken before the write so the checks after it can prove nothing
        // was replaced or grown.
        const auto type = fs::symlink_status(path).type();
        const auto size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
        EXPECT_EQ(ini.GetIniKey("juNum:1", "name( 0 )"), "") << c.what;
        ini.WriteIniKey("juNum:1", "name( 0 )", "alice");
        EXPECT_EQ(fs::symlink_status(path).type(), type) << c.what;
        if (type == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(path), size) << c.what;
        }
        EXPECT_FALSE(fs::exists(path + ".tmp")) << c.what;
    }
}

TEST_F(IniFile, AFileAtTheLimitIsReadAndSettingAsideStartsAFreshOne) {
    { std::ofstream(ini.INIFileName, std::ios::binary) << "[s]\nk=v\n"; }
    // A file of exactly kIniFileMax bytes is still Usable and its key is read. One byte more makes
    // it TooLarge, as the previous test shows.
    fs::resize_file(ini.INIFileName, kIniFileMax);
    EXPECT_EQ(CheckIniFile(ini.INIFileName), IniFileCheck::Usable);
    EXPECT_EQ(ini.GetIniKey("s", "k"), "v");

    fs::resize_file(ini.INIFileName, kIniFileMax + 1);
    // SetAsideIniFile moves the oversized file to SetAsideName(path). The original path then reads
    // as Missing, and the next write starts a new file holding only the client's own CR LF lines.
    ASSERT_TRUE(SetAsideIniFile(ini.INIFileName));
    EXPECT_EQ(CheckIniFile(ini.INIFileName), IniFileCheck::Missing);
    EXPECT_EQ(fs::file_size(SetAsideName(ini.INIFileName)), kIniFileMax + 1);
    ini.WriteIniKey("s", "k", "fresh");
    EXPECT_EQ(Raw(), "[s]\r\nk=fresh\r\n");
}

TEST_F(IniFile, KeysOfALargeSectionReadAsTheFirstLineOfEachAfterEveryChange) {
    // A deal damaged by hand: eight lists of 4096 lines, as many as a count is
    // followed, with a key given twice (the first counts) and keys in other
    // cases and with spaces (they match), comments and lines without "=".
    std::string deal = "[juNum:1]\r\n; comment=no\r\nno equals sign\r\n";
    // 8 × 4096 gives 32768 State lines, with values i*10000+j, so State( 7 )( 4095 ) holds 74095.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4096; ++j)
            deal += "State( " + std::to_string(i) + " )( " + std::to_string(j) +
                    " )=" + std::to_string(i * 10000 + j) + "\r\n";
    deal += "  NAME( 0 ) =first\r\nname( 0 )=second\r\n[\xC5\xC6]\r\nk\xC5\x41=gbk\r\n";
    { std::ofstream(ini.INIFileName, std::ios::binary) << deal; }
    IniDocument doc = IniDocument::Read(ini.INIFileName);
    EXPECT_EQ(doc.Get("juNum:1", "State( 7 )( 4095 )"), "74095");
    EXPECT_EQ(doc.Get("juNum:1", "state( 0 )( 0 )"), "0");
    // The spaced, upper-case NAME( 0 ) line comes before name( 0 )=second, so this lookup proves
    // both the case-insensitive match and the first-line rule.
    EXPECT_EQ(doc.Get("juNum:1", "name( 0 )"), "first");
    EXPECT_EQ(doc.Get("juNum:1", "; comment"), "");
    EXPECT_EQ(doc.Get("juNum:1", "no equals sign"), "");
    // The second byte of a double-byte character is not folded: "\xC5\x41"
    // and "\xC5\x61" are different characters.
    EXPECT_EQ(doc.Get("牌", text::FromGbk("k\xC5\x41")), "gbk");
    EXPECT_EQ(doc.Get("牌", text::FromGbk("k\xC5\x61")), "");
    // Set changes the first matching line, so a later Get in another case sees "changed" and not
    // the duplicate second line.
    ASSERT_TRUE(doc.Set("juNum:1", "name( 0 )", "changed"));
    EXPECT_EQ(doc.Get("juNum:1", "NAME( 0 )"), "changed");
    ASSERT_TRUE(doc.DeleteKey("juNum:1", "State( 7 )( 4095 )"));
    EXPECT_EQ(doc.Get("juNum:1", "State( 7 )( 4095 )"), "");
    // A copy taken after the set and the delete still finds the neighbouring key in the same
    // section.
    const IniDocument copy = doc;
    EXPECT_EQ(copy.Get("juNum:1", "State( 7 )( 4094 )"), "74094");
}

TEST_F(IniFile, ManySectionsAreReadAndTheLastOneChanged) {
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "[juNum:" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    { std::ofstream(ini.INIFileName, std::ios::binary) << many; }
    // Read, Set on the very last of 100000 sections, and Write must all work at this size. The
    // first section is checked through classIniFile to show the rewrite kept it.
    IniDocument doc = IniDocument::Read(ini.INIFileName);
    EXPECT_EQ(doc.Get("juNum:99999", "k"), "99999");
    EXPECT_TRUE(doc.Set("juNum:99999", "k", "changed"));
    ASSERT_TRUE(doc.Write(ini.INIFileName));
    EXPECT_EQ(ini.GetIniKey("juNum:99999", "k"), "changed");
    EXPECT_EQ(ini.GetIniKey("juNum:0", "k"), "0");
}

}  // namespace
}  // namespace vantry::files

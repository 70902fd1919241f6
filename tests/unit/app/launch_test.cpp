/*
 * Checks three pieces of startup: parsing the '$'-separated launch argument, building the login
 * frame from the parsed account and key, and sizing the window for a screen. Argument builds a
 * valid fifteen-field argument and swaps in chosen fields, so each parse test differs from a good
 * argument only in the fields it names. Parse tests look at either the filled params or the error
 * kind. Login frame tests pin byte offsets, and the geometry test compares every field for four
 * screen sizes.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/launch_params.h"
#include "app/login_frame.h"
#include "app/startup_layout.h"

namespace vantry::app {
namespace {

// Fields 1..15 with the given ones replaced, each '$'-terminated.
std::string Argument(std::map<int, std::string> replace = {}) {
    // Defaults give a valid direct connection: port 6000, proxy type 0, a non-empty field 8 and
    // field 11 "0", which means no custom titles.
    std::vector<std::string> f = {"alice", "k3y", "127.0.0.1", "6000", "练习室", "0", "", "0",
                                  "",      "",    "0",         "",     "",       "0", "0"};
    std::string arg;
    for (int i = 1; i <= 15; ++i) {
        auto it = replace.find(i);
        // Field numbers are 1-based, so field i is f[i-1]. Every field, the fifteenth included,
        // gets a '$', which the parser requires.
        arg += (it != replace.end() ? it->second : f[static_cast<std::size_t>(i - 1)]) + "$";
    }
    return arg;
}

TEST(LaunchArgument, FifteenFieldsForADirectConnection) {
    // The spaces around the argument are trimmed and do not make it malformed.
    const ParseResult r = ParseLaunchArgument("  " + Argument() + "  ");
    ASSERT_TRUE(r.params);
    EXPECT_EQ(r.params->Account, "alice");
    EXPECT_EQ(r.params->LoginKey, "k3y");
    EXPECT_EQ(r.params->ServerHost, "127.0.0.1");
    EXPECT_EQ(r.params->ServerPort, 6000);
    EXPECT_EQ(r.params->RoomName, "练习室");
    EXPECT_EQ(r.params->ProxyType, 0);
    EXPECT_FALSE(r.params->CustomTitles);
}

TEST(LaunchArgument, MalformedArgumentsFail) {
    std::string fourteen = Argument();
    // The last "0$" is field 15. Erasing from there to the end leaves fourteen fields that still
    // end in '$', e.g. "...$0$0$" becomes "...$0$".
    fourteen.erase(fourteen.rfind("0$"));  // drop field 15 and its '$'
    struct Case {
        const char* what;
        std::string argument;
    };
    // Port and proxy type must fit a signed 16-bit number, proxy user and password of 256
    // characters are refused, and every text field must be valid UTF-8. The lobby title case sets
    // field 11 to "1" so that field 12 is used at all.
    const std::vector<Case> cases = {
        {"no final $", Argument().substr(0, Argument().size() - 1)},
        {"fourteen fields", fourteen},
        {"field 8 empty", Argument({{8, ""}})},
        {"port not a number", Argument({{4, "60x0"}})},
        {"port above 32767", Argument({{4, "40000"}})},
        {"proxy type below -32768", Argument({{6, "-32769"}})},
        {"user of 256 characters", Argument({{9, std::string(256, 'u')}})},
        {"password of 256 characters", Argument({{10, std::string(256, 'p')}})},
        {"text after the last $", Argument() + "extra"},
        {"account with bytes that are not UTF-8", Argument({{1,
                                                             "\xff\xfe"
                                                             "al"}})},
        {"login key cut inside a character", Argument({{2, "k3y\xe7\xbb"}})},
        {"room name with a lone continuation byte", Argument({{5, "\x80room"}})},
        {"proxy user in an overlong form", Argument({{9, "\xc0\xaf"}})},
        {"proxy password with a surrogate", Argument({{10, "\xed\xa0\x80"}})},
        {"lobby title in GBK", Argument({{11, "1"}, {12, "\xc1\xb7\xcf\xb0"}})},
        {"window caption beyond U+10FFFF", Argument({{13, "\xf4\x90\x80\x80"}})},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseLaunchArgument(c.argument);
        EXPECT_FALSE(r.params) << c.what;
        // Each case must give Malformed and not Empty, because startup handles the two
        // differently.
        EXPECT_EQ(r.error, ArgumentError::Malformed) << c.what;
    }
}

TEST(LaunchArgument, AnEmptyArgumentIsNotFromTheLobby) {
    // An argument of only spaces counts as empty, not malformed.
    EXPECT_EQ(ParseLaunchArgument("   ").error, ArgumentError::Empty);
}

TEST(LaunchArgument, FieldsAfterTheFifteenthAreIgnored) {
    // The parse stops after fifteen fields, so extra '$' fields neither fail it nor change the
    // parsed values.
    const ParseResult r = ParseLaunchArgument(Argument() + "more$fields$");
    ASSERT_TRUE(r.params);
    EXPECT_EQ(r.params->PropInitArg, 0);
}

TEST(LaunchArgument, CustomTitlesOnlyWhenFieldElevenIsExactlyOne) {
    struct Case {
        std::string field;
        bool custom;
    };
    // Field 11 is compared as a number, so " 1" and "1.0" count as one while "1.5" does not. A bad
    // flag never makes the argument malformed, since every case parses.
    for (const Case& c :
         {Case{"1", true}, Case{" 1", true}, Case{"1.0", true}, Case{"2", false},
          Case{"abc", false}, Case{"", false}, Case{"1.5", false}, Case{"0", false}}) {
        const ParseResult r = ParseLaunchArgument(Argument({{11, c.field}}));
        ASSERT_TRUE(r.params) << c.field;
        EXPECT_EQ(r.params->CustomTitles, c.custom) << "field 11 '" << c.field << "'";
    }
}

TEST(LaunchArgument, ProxyCredentialsKeepTheirCharacterCounts) {
    // Lengths count characters, not bytes: "密码x" is seven UTF-8 bytes but three characters.
    const ParseResult r = ParseLaunchArgument(Argument({{9, "ab"}, {10, "密码x"}}));
    ASSERT_TRUE(r.params);
    EXPECT_EQ(r.params->ProxyUserLength, 2);
    EXPECT_EQ(r.params->ProxyPasswordLength, 3);
}

TEST(LaunchArgument, TheLobbyTitleOfAnUnusableArgument) {
    // The title comes from field 12 whenever field 11 is "1", even if the rest is broken.
    // Otherwise, or with too few fields, the default is used.
    EXPECT_EQ(LobbyTitleFromArgument("a$b$c$d$e$f$g$h$i$j$1$My Lobby$broken"), "My Lobby");
    EXPECT_EQ(LobbyTitleFromArgument("a$b$c$d$e$f$g$h$i$j$2$My Lobby$"), kDefaultLobbyTitle);
    EXPECT_EQ(LobbyTitleFromArgument("a$b$"), kDefaultLobbyTitle);
}

TEST(LoginFrame, AccountAndKeyOneBytePerCharacter) {
    LaunchParams p;
    p.Account = "alice";
    p.LoginKey = "k3y";
    const auto f = BuildLoginFrame(p);
    ASSERT_TRUE(f);
    // Byte 3 holds 18, byte 14 holds 1 and byte 2 stays 0. The account starts at offset 16 and the
    // key at offset 32.
    EXPECT_EQ((*f)[3], 18);
    EXPECT_EQ((*f)[14], 1);
    EXPECT_EQ((*f)[2], 0);
    EXPECT_EQ(std::string(f->bytes.begin() + 16, f->bytes.begin() + 21), "alice");
    EXPECT_EQ(std::string(f->bytes.begin() + 32, f->bytes.begin() + 35), "k3y");
    int nonZero = 0;
    for (std::uint8_t b : f->bytes)
        nonZero += b != 0;
    // Only the two header bytes and the characters are non-zero (2 + 5 + 3 = 10), so every other
    // byte is zero padding.
    EXPECT_EQ(nonZero, 2 + 5 + 3);
}

TEST(LoginFrame, ATwentyCharacterAccountIsOverwrittenByTheKey) {
    LaunchParams p;
    p.Account = "abcdefghijklmnopqrst";
    p.LoginKey = "WXYZ";
    const auto f = BuildLoginFrame(p);
    ASSERT_TRUE(f);
    // The account fills offsets 16..35, but the key is written afterwards at 32, so "qrst" becomes
    // "WXYZ".
    EXPECT_EQ(std::string(f->bytes.begin() + 16, f->bytes.begin() + 36), "abcdefghijklmnopWXYZ");
}

TEST(LoginFrame, RefusedWhenItCannotBeBuilt) {
    struct Case {
        const char* what;
        std::string account, key;
    };
    // The limits are 256 account and 240 key characters, each of a single byte. The boundary
    // values below must still build.
    const std::vector<Case> cases = {
        {"account of 257 characters", std::string(257, 'a'), "k"},
        {"key of 241 characters", "a", std::string(241, 'k')},
        {"account character beyond one byte", "玩家", "k"},
        {"key character beyond one byte", "a", "钥匙"},
    };
    for (const Case& c : cases) {
        LaunchParams p;
        p.Account = c.account;
        p.LoginKey = c.key;
        EXPECT_FALSE(BuildLoginFrame(p)) << c.what;
    }
    LaunchParams longest;
    longest.Account = std::string(256, 'a');
    longest.LoginKey = std::string(240, 'k');
    EXPECT_TRUE(BuildLoginFrame(longest));
}

TEST(WindowGeometry, FollowsTheScreen) {
    struct Case {
        ScreenSize screen;
        WindowGeometry expected;
    };
    // 800x600 scales by 800/1024. 1280x1024 gets a framed 1040x796 window with the 1024x768 table
    // inset at (8, 20). 1280x720 keeps its height, so the table is 720 high at top 0.
    const std::vector<Case> cases = {
        {{800, 600}, {0, 0, 800, 600, 0, 0, 800, 600, false, 0.78125f}},
        {{1024, 768}, {0, 0, 1024, 768, 0, 0, 1024, 768, false, 1.0f}},
        {{1280, 1024}, {0, 0, 1040, 796, 8, 20, 1024, 768, true, 1.0f}},
        {{1280, 720}, {0, 0, 1040, 720, 8, 0, 1024, 720, true, 0.78125f}},
    };
    for (const Case& c : cases) {
        const WindowGeometry g = ComputeWindowGeometry(c.screen);
        const WindowGeometry& e = c.expected;
        // Labels every failure with the screen size being checked.
        SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height);
        EXPECT_EQ(g.windowWidth, e.windowWidth);
        EXPECT_EQ(g.windowHeight, e.windowHeight);
        EXPECT_EQ(g.tableLeft, e.tableLeft);
        EXPECT_EQ(g.tableTop, e.tableTop);
        EXPECT_EQ(g.tableWidth, e.tableWidth);
        EXPECT_EQ(g.tableHeight, e.tableHeight);
        EXPECT_EQ(g.chrome, e.chrome);
        EXPECT_EQ(g.scale, e.scale);
    }
}

}  // namespace
}  // namespace vantry::app

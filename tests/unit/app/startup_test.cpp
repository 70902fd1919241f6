// Startup from the launch argument to the table window shown and connecting.

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "fakes.h"

namespace vantry::test {
namespace {

// Startup tests expect this message posted to the lobby window whenever the client restores the
// lobby.
const platform::WindowMessage kRestore{0x112, 0xF120, 0};

// Same builder as in the launch tests: fields 1..15 from valid defaults, each followed by '$'.
std::string WithFields(std::map<int, std::string> replace) {
    std::vector<std::string> f = {"alice", "k3y", "127.0.0.1", "6000", "练习室", "0", "", "0",
                                  "",      "",    "0",         "",     "",       "0", "0"};
    std::string arg;
    for (int i = 1; i <= 15; ++i) {
        auto it = replace.find(i);
        arg += (it != replace.end() ? it->second : f[static_cast<std::size_t>(i - 1)]) + "$";
    }
    return arg;
}

// The port given reaches the socket. The Bong timer runs and the login waits for the connection.
// The window takes the default caption and listens under it, and the lobby gets exactly one
// restore.
TEST(Startup, ADirectArgumentConnectsAndShowsTheTable) {
    Harness h;
    h.Start(DirectArgument(6123));
    EXPECT_FALSE(h.client.app.ended);
    EXPECT_TRUE(h.client.app.started);
    EXPECT_EQ(h.socket.host, "127.0.0.1");
    EXPECT_EQ(h.socket.port, 6123);
    EXPECT_TRUE(h.timers.IsRunning(platform::TimerId::Bong));
    EXPECT_TRUE(h.client.net.loginPending);
    EXPECT_EQ(h.client.tableWindow.window.caption, "Vantry");
    EXPECT_EQ(h.client.app.launch.LobbyTitle, kLobby);
    EXPECT_TRUE(h.client.tableWindow.window.visible);
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows, std::vector<std::string>{"正在连接服务器..."});
    EXPECT_EQ(h.client.tableWindow.Location.caption, "练习室");
    EXPECT_EQ(h.windows.PostsTo(kLobby), std::vector<platform::WindowMessage>{kRestore});
    EXPECT_EQ(h.windows.listeningAs, "Vantry");
    EXPECT_TRUE(h.messageBoxes.shown.empty());
}

TEST(Startup, MalformedArgumentsRestoreTheLobbyAndEndWithoutAMessage) {
    std::string noFinalDollar = DirectArgument();
    noFinalDollar.pop_back();
    // The cases are a missing final '$', an empty field 8, an account the login frame cannot
    // encode as one byte per character, and too few fields. Each ends silently after quitting
    // once, never connects and still restores the lobby.
    for (const std::string& arg :
         {noFinalDollar, WithFields({{8, ""}}), WithFields({{1, "玩家"}}), std::string("a$b$c$")}) {
        Harness h;
        h.Start(arg);
        EXPECT_TRUE(h.client.app.ended) << arg;
        EXPECT_EQ(h.process.quitCount, 1) << arg;
        EXPECT_EQ(h.socket.connectCount, 0) << arg;
        EXPECT_TRUE(h.messageBoxes.shown.empty()) << arg;
        EXPECT_EQ(h.windows.PostsTo(kLobby), std::vector<platform::WindowMessage>{kRestore}) << arg;
    }
}

// Field 14 "x" makes the argument malformed, yet the custom lobby title from field 12 still picks
// the window to restore. That window must exist in the fake window list.
TEST(Startup, AMalformedArgumentWithCustomTitlesRestoresThatLobby) {
    Harness h;
    h.windows.windows.insert("Test Lobby");
    h.Start(WithFields({{11, "1"}, {12, "Test Lobby"}, {13, "Test Table"}, {14, "x"}}));
    EXPECT_TRUE(h.client.app.ended);
    EXPECT_EQ(h.windows.PostsTo("Test Lobby"), std::vector<platform::WindowMessage>{kRestore});
}

// Unlike a malformed argument, an empty one shows a warning box before ending.
TEST(Startup, AnEmptyArgumentShowsTheWarningAndEnds) {
    Harness h;
    h.Start("   ");
    EXPECT_TRUE(h.client.app.ended);
    ASSERT_EQ(h.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(h.messageBoxes.shown[0].first, "本游戏需从游戏大厅中启动！");
    EXPECT_EQ(h.messageBoxes.shown[0].second, "警告");
}

TEST(Startup, ASecondInstanceShowsTheWarningRestoresTheLobbyAndEnds) {
    Harness h;
    // A held instance lock stands for another running client: the client warns, restores the lobby
    // and never connects.
    h.process.lockFree = false;
    h.Start(DirectArgument());
    EXPECT_TRUE(h.client.app.ended);
    ASSERT_EQ(h.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(h.messageBoxes.shown[0].first, "Vantry已经运行！");
    EXPECT_EQ(h.windows.PostsTo(kLobby), std::vector<platform::WindowMessage>{kRestore});
    EXPECT_EQ(h.socket.connectCount, 0);
}

TEST(Startup, ASecondInstanceIsRefusedBeforeTheArgumentIsLookedAt) {
    Harness h;
    h.process.lockFree = false;
    // With an empty argument as well, the only box is the already-running warning, so the instance
    // check comes before the argument is read.
    h.Start("");
    ASSERT_EQ(h.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(h.messageBoxes.shown[0].first, "Vantry已经运行！");
}

TEST(Startup, WithoutTheLobbyWindowTheClientEnds) {
    Harness h;
    // With no lobby window to find, the client ends before showing the table.
    h.windows.windows.clear();
    h.Start(DirectArgument());
    EXPECT_TRUE(h.client.app.ended);
    EXPECT_FALSE(h.client.tableWindow.window.visible);
}

TEST(Startup, CustomTitlesNameTheWindowAndTheLobby) {
    Harness h;
    h.windows.windows.insert("Test Lobby");
    h.Start(WithFields({{11, "1"}, {12, "Test Lobby"}, {13, "Test Table"}}));
    EXPECT_FALSE(h.client.app.ended);
    EXPECT_EQ(h.client.tableWindow.window.caption, "Test Table");
    EXPECT_EQ(h.client.app.launch.LobbyTitle, "Test Lobby");
    // Custom titles also set TurnTime to 1 instead of the default 10. The restore goes only to the
    // named lobby.
    EXPECT_EQ(h.client.tableState.TurnTime, 1);
    EXPECT_EQ(h.windows.PostsTo("Test Lobby"), std::vector<platform::WindowMessage>{kRestore});
    EXPECT_TRUE(h.windows.PostsTo(kLobby).empty());
    EXPECT_EQ(h.windows.listeningAs, "Test Table");
}

TEST(Startup, WithoutCustomTitlesFieldsTwelveAndThirteenAreIgnored) {
    // Any flag but one leaves the default caption, lobby and TurnTime.
    for (const char* flag : {"2", "yes"}) {
        Harness h;
        h.Start(WithFields({{11, flag}, {12, "Test Lobby"}, {13, "Test Table"}}));
        EXPECT_EQ(h.client.tableWindow.window.caption, "Vantry") << flag;
        EXPECT_EQ(h.client.app.launch.LobbyTitle, kLobby) << flag;
        EXPECT_EQ(h.client.tableState.TurnTime, 10) << flag;
    }
}

TEST(Startup, AnUnknownProxyTypeNeverConnects) {
    Harness h;
    // Proxy type 3 keeps the client up on the connecting line, but even after 100 ticks it never
    // connects or starts Bong.
    h.Start(WithFields({{6, "3"}}));
    EXPECT_FALSE(h.client.app.ended);
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows, std::vector<std::string>{"正在连接服务器..."});
    h.Ticks(100);
    EXPECT_EQ(h.socket.connectCount, 0);
    EXPECT_FALSE(h.timers.IsRunning(platform::TimerId::Bong));
}

TEST(Startup, TheRoomNameFontShrinksForLongNamesAndSmallScreens) {
    struct Case {
        const char* room;
        app::ScreenSize screen;
        int fontSize;
    };
    const int design = ui::TableWindow().Location.fontSize;
    // Ten characters keep the design size at 1024x768 and eleven take 2 off it. At 800x600 a short
    // name gets 10 and a long one 8. The caption always keeps the full name.
    for (const Case& c :
         {Case{"十个字的房间名字啊啊", {1024, 768}, design},
          Case{"十一个字的房间名字啊啊", {1024, 768}, design - 2}, Case{"短", {800, 600}, 10},
          Case{"十一个字的房间名字啊啊", {800, 600}, 8}}) {
        Harness h;
        h.Start(WithFields({{5, c.room}}), c.screen);
        EXPECT_EQ(h.client.tableWindow.Location.fontSize, c.fontSize) << c.room;
        EXPECT_EQ(h.client.tableWindow.Location.caption, c.room);
    }
}

TEST(Startup, TheScreenSizesTheWindowAndTheScale) {
    struct Case {
        app::ScreenSize screen;
        int width, height;
        float scale;
        bool framed;
        int sysmsgFont;
    };
    // The window always sits at (0, 0), both axes share one scale, and the system message font is
    // 8 only at 800x600.
    for (const Case& c : {Case{{800, 600}, 800, 600, 0.78125f, false, 8},
                          Case{{1024, 768}, 1024, 768, 1.0f, false, 9},
                          Case{{1280, 1024}, 1040, 796, 1.0f, true, 9}}) {
        Harness h;
        h.Start(DirectArgument(), c.screen);
        const ui::TableWindow& t = h.client.tableWindow;
        SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height);
        EXPECT_EQ(t.window.width, c.width);
        EXPECT_EQ(t.window.height, c.height);
        EXPECT_EQ(t.window.left, 0);
        EXPECT_EQ(t.window.top, 0);
        EXPECT_EQ(h.client.app.ScaleX, c.scale);
        EXPECT_EQ(h.client.app.ScaleY, c.scale);
        EXPECT_EQ(t.window.framed, c.framed);
        EXPECT_EQ(t.Sysmsg[0].fontSize, c.sysmsgFont);
    }
    Harness big;
    // On the large screen Pic1 takes the table rectangle from the geometry: (8, 20), 1024x768.
    big.Start(DirectArgument(), {1280, 1024});
    const ui::Control& pic1 = big.client.tableWindow.Pic1;
    EXPECT_EQ(std::tie(pic1.left, pic1.top, pic1.width, pic1.height),
              std::make_tuple(8, 20, 1024, 768));
}

}  // namespace
}  // namespace vantry::test

// The advertisement panes: what is loaded into them, when they show, and how
// a failed page keeps them hidden; the rules button's fallback.

#include "shell/ad_panes.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "shell/reset_table.h"
#include "shell/rules_page.h"
#include "shell/web_addresses.h"
#include "wire/messages.h"

namespace vantry::test {
namespace {

using platform::WebPaneEvent;
using platform::WebPaneId;

// The login address used by most tests; the second pane's address is this string with ".gamead"
// appended.
constexpr const char* kAd = "http://127.0.0.1:8080/ad";

// Drives one Harness through start, login and the first table status, with shortcuts to the table
// window's two web panes and to the pane-event handler.
class AdPanes : public ::testing::Test {
  protected:
    // Starts on the direct path and marks the socket connected before the ticks. After the same
    // sequence, a later test finds a login frame sent. An accepted login result carrying the given
    // address is then received.
    void LogInWithAd(const std::string& ad) {
        h.Start(DirectArgument());
        h.socket.state = platform::SocketState::Connected;
        h.Ticks(4);
        h.Receive(wire::BuildLoginResult({0, 10, wire::LoginOutcome::Accepted, ad}));
    }
    // The first table status after the login, with the random-seating notice.
    void TableAboutToStart() {
        h.Receive(wire::BuildTableStatus({.randomSeating = true, .showShuffleNotice = true}));
    }
    // Hands a pane event to the application handler, as the platform does once a navigation ends.
    void Event(WebPaneId pane, WebPaneEvent event) { app::OnWebPaneEvent(h.client, pane, event); }
    ui::Control& Pane1() { return h.client.tableWindow.WebBrowser1; }
    ui::Control& Pane2() { return h.client.tableWindow.WebBrowser2; }

    Harness h;
};

TEST_F(AdPanes, TheLoginAddressIsLoadedIntoTheFirstPaneAndShownInFrontOfItsFrame) {
    LogInWithAd(kAd);
    EXPECT_EQ(h.web.loaded[0], std::vector<std::string>{kAd});
    EXPECT_TRUE(Pane1().visible);
    // Placement is checked only after the page completes: 2 pixels inside Bird's top-left corner
    // and above it in z-order.
    Event(WebPaneId::First, WebPaneEvent::DocumentComplete);
    const ui::Control& bird = h.client.tableWindow.Bird;
    EXPECT_EQ(Pane1().left, bird.left + 2);
    EXPECT_EQ(Pane1().top, bird.top + 2);
    EXPECT_GT(Pane1().z, bird.z);
}

TEST_F(AdPanes, ALoginWithoutAnAddressNavigatesNothing) {
    h.Start(DirectArgument());
    // An address left from before, showing that an empty login address neither loads anything nor
    // overwrites it.
    h.client.protocol.secondAdAddress = "http://earlier.example/a.gamead";
    h.socket.state = platform::SocketState::Connected;
    h.Ticks(4);
    h.Receive(wire::BuildLoginResult({0, 10, wire::LoginOutcome::Accepted, ""}));
    EXPECT_TRUE(h.web.loaded[0].empty());
    EXPECT_FALSE(Pane1().visible);
    EXPECT_EQ(h.client.protocol.secondAdAddress, "http://earlier.example/a.gamead");
    // Nor does the second pane get an address to load.
    h.client.protocol.secondAdAddress.clear();
    // With no second address, the table status has nothing to load into the second pane and leaves
    // it hidden.
    TableAboutToStart();
    EXPECT_TRUE(h.web.loaded[1].empty());
    EXPECT_FALSE(Pane2().visible);
}

TEST_F(AdPanes, OnlyWebAddressesAreLoaded) {
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "FILE:/x", "data:text/html,x",
          "ftp://host/a", "http://", "about:blank", "http://a\nb", "httpx://host", "//host/a"}) {
        EXPECT_FALSE(shell::IsWebAddress(refused)) << refused;
        // A new harness for each string, so loaded[0] and the pane's visibility reflect this login
        // alone.
        Harness fresh;
        fresh.Start(DirectArgument());
        fresh.socket.state = platform::SocketState::Connected;
        fresh.Ticks(4);
        fresh.Receive(wire::BuildLoginResult({0, 10, wire::LoginOutcome::Accepted, refused}));
        EXPECT_TRUE(fresh.web.loaded[0].empty()) << refused;
        EXPECT_FALSE(fresh.client.tableWindow.WebBrowser1.visible) << refused;
    }
    for (const char* accepted : {"http://a", "https://ads.example/x?y=1", "HTTPS://A.example"})
        EXPECT_TRUE(shell::IsWebAddress(accepted)) << accepted;
}

TEST_F(AdPanes, TheSecondPaneLoadsTheSecondAddressInFrontWhenTheTableIsAboutToStart) {
    LogInWithAd(kAd);
    TableAboutToStart();
    // Only one navigation: kAd with the ".gamead" suffix.
    EXPECT_EQ(h.web.loaded[1], std::vector<std::string>{std::string(kAd) + ".gamead"});
    EXPECT_TRUE(Pane2().visible);
    // Above the shuffle notice picture in z-order, and placed directly below it: its top equals
    // the picture's top plus its height.
    EXPECT_GT(Pane2().z, h.client.tableWindow.ImgShuffle.z);
    EXPECT_EQ(Pane2().top,
              h.client.tableWindow.ImgShuffle.top + h.client.tableWindow.ImgShuffle.height);
}

TEST_F(AdPanes, AFailedPageHidesThePaneForTheRestOfTheRun) {
    LogInWithAd(kAd);
    Event(WebPaneId::First, WebPaneEvent::NavigationFailed);
    EXPECT_FALSE(Pane1().visible);
    // AdFailed[0] records the first pane's failure; once set, a completed document no longer shows
    // that pane.
    EXPECT_TRUE(h.client.protocol.AdFailed[0]);
    Event(WebPaneId::First, WebPaneEvent::DocumentComplete);
    EXPECT_FALSE(Pane1().visible);

    TableAboutToStart();
    Event(WebPaneId::Second, WebPaneEvent::NavigationFailed);
    EXPECT_FALSE(Pane2().visible);
    // A later navigation shows the pane until its page completes, which hides it again.
    shell::ShowAdPane(h.client, WebPaneId::Second);
    EXPECT_TRUE(Pane2().visible);
    Event(WebPaneId::Second, WebPaneEvent::DocumentComplete);
    EXPECT_FALSE(Pane2().visible);
}

TEST_F(AdPanes, ResettingTheTableHidesTheSecondPane) {
    LogInWithAd(kAd);
    TableAboutToStart();
    ASSERT_TRUE(Pane2().visible);
    // The reset hides the second pane even though no failure was recorded for it.
    shell::ResetTable(h.client);
    EXPECT_FALSE(Pane2().visible);
}

TEST_F(AdPanes, ACompletedSecondPageComesToTheFront) {
    LogInWithAd(kAd);
    TableAboutToStart();
    // Raise the shuffle picture over the pane first, so the check shows that DocumentComplete
    // itself brings the second pane back to the front.
    h.client.tableWindow.zorder.BringToFront(h.client.tableWindow.ImgShuffle);
    Event(WebPaneId::Second, WebPaneEvent::DocumentComplete);
    EXPECT_TRUE(Pane2().visible);
    EXPECT_GT(Pane2().z, h.client.tableWindow.ImgShuffle.z);
}

TEST(RulesButton, OpensThePlatformRulesPageInTheBrowser) {
    Harness h;
    h.LogIn();
    // AnNiuRules picks the rules button out of the AnNiu array. With a browser, the opened address
    // is scheme, host and path joined, and the bundled rules window stays hidden.
    app::OnMouse(h.client, {"MainForm", "AnNiu", ui::AnNiuRules}, {});
    EXPECT_EQ(h.process.opened,
              std::vector<std::string>{std::string(shell::kPlatformWebScheme) +
                                       shell::kPlatformWebHost + shell::kRulesPagePath});
    EXPECT_FALSE(h.client.rulesWindow.visible);
}

TEST(RulesButton, WithoutABrowserSaysSoAndShowsTheBundledRules) {
    Harness h;
    h.LogIn();
    // The fallback: one line in each of the two Sysmsg panels, and the rules window shown.
    h.process.browserStarts = false;
    app::OnMouse(h.client, {"MainForm", "AnNiu", ui::AnNiuRules}, {});
    EXPECT_EQ(h.client.tableWindow.Sysmsg[0].rows, std::vector<std::string>{shell::kNoBrowserLine});
    EXPECT_EQ(h.client.tableWindow.Sysmsg[1].rows,
              std::vector<std::string>{shell::kBundledRulesLine});
    EXPECT_TRUE(h.client.rulesWindow.visible);
    // The window system's close hides it.
    app::OnWindowChange(h.client, "Rules", ui::WindowChange::CloseRequested);
    EXPECT_FALSE(h.client.rulesWindow.visible);
}

}  // namespace
}  // namespace vantry::test

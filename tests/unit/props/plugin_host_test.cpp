// The props plugin host with a scripted plugin: loading, the plugin-routed
// messages, the coin changes, the requests of the polling step and the
// end-of-deal chest show up to the settlement board.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <stdexcept>

#include "app/events.h"
#include "fakes.h"
#include "props/chest_show.h"
#include "props/plugin_host.h"
#include "rules/table_state.h"
#include "table/auto_play.h"
#include "text/gbk.h"
#include "wire/messages.h"

namespace vantry::test {
namespace {

using net::GameFrame;
using props::ChestText;
using props::PluginRequest;
using props::PropPlugin;

// What the scripted plugin was told and what it answers. It outlives the
// plugin object, which the client owns.
struct Script {
    // Each flag and array is what the matching plugin method hands back: init is the Initdll
    // result, chests the GetBaoInfo result, and lines, bonus and texts are the GetScoreInfo
    // results, written in UTF-8 and turned into GBK when returned.
    bool init = true;
    bool chests = true;
    props::ChestLayout layout;
    // Requests queue up for the polling step; CheckSendBuff reports how many are left and
    // GetSendBuff takes the oldest, so they come out in the order pushed.
    std::deque<PluginRequest> requests;
    // While false, GetScoreInfo returns 0 without filling its arguments.
    bool resultsReady = true;
    std::array<std::string, 4> lines;
    std::array<double, 4> bonus{};
    std::array<ChestText, 4> texts;
    std::string throwIn;  // the method that throws
    // Every plugin call appends its name here in order, so tests can check both whether a call
    // happened and where it fell among the others.
    std::vector<std::string> calls;
    // A copy of each frame passed to Rec_MSG, kept so a test can compare it byte for byte with
    // what was received.
    std::vector<std::array<std::uint8_t, 272>> received;
};

// Each override records its name through Call, which may throw, and then answers from the shared
// Script, so a test steers the plugin only by editing that Script.
class ScriptedPlugin final : public PropPlugin {
  public:
    explicit ScriptedPlugin(Script& s) : s_(s) {}
    bool Initdll(std::string&, std::string&, const std::string&, std::uint32_t, const std::string&,
                 PropPlugin*&, std::int16_t&, std::int16_t&) override {
        Call("Initdll");
        return s_.init;
    }
    bool GetBaoInfo(props::ChestLayout& layout) override {
        Call("GetBaoInfo");
        layout = s_.layout;
        return s_.chests;
    }
    std::int16_t CheckSendBuff() override {
        Call("CheckSendBuff");
        return static_cast<std::int16_t>(s_.requests.size());
    }
    void GetSendBuff(PluginRequest& request) override {
        Call("GetSendBuff");
        request = s_.requests.front();
        s_.requests.pop_front();
    }
    // Copies the frame rather than keeping the reference, because the host's buffer can change
    // after the call.
    void Rec_MSG(std::array<std::uint8_t, 272>& frame) override {
        Call("Rec_MSG");
        s_.received.push_back(frame);
    }
    void InitShowEnd() override { Call("InitShowEnd"); }
    std::int16_t GetScoreInfo(std::array<std::string, 4>& lines, std::array<double, 4>& bonus,
                              std::array<ChestText, 4>& texts) override {
        Call("GetScoreInfo");
        // Returning 0 here leaves the host with no results for the deal, and the arguments are
        // left untouched.
        if (!s_.resultsReady)
            return 0;
        // The script is written in UTF-8; the plugin speaks GBK.
        for (std::size_t p = 0; p < 4; ++p) {
            lines[p] = text::ToGbk(s_.lines[p]);
            texts[p] = {text::ToGbk(s_.texts[p].heading), text::ToGbk(s_.texts[p].lines)};
        }
        bonus = s_.bonus;
        return 1;
    }
    void InitShowNext(bool dealStart) override {
        // The flag is folded into the recorded name so tests can tell the deal-start call from the
        // deal-end call.
        Call(dealStart ? "InitShowNext(true)" : "InitShowNext(false)");
    }
    void ShowGif(std::int16_t, bool opening) override {
        Call(opening ? "ShowGif(true)" : "ShowGif(false)");
    }
    bool SetUserinfo(std::string&, std::string&, std::uint8_t&, std::int16_t&, bool, std::uint8_t&,
                     std::string&, std::string&) override {
        Call("SetUserinfo");
        return true;
    }
    void ClearUser(std::int16_t) override { Call("ClearUser"); }
    void rec_state(std::int16_t, bool&) override { Call("rec_state"); }
    void SetKeyDown(std::int16_t) override { Call("SetKeyDown"); }
    void setbankstate(std::int16_t) override { Call("setbankstate"); }
    void FixBuffPos() override { Call("FixBuffPos"); }
    void UpdataMyProp(bool) override { Call("UpdataMyProp"); }
    void InitExit(std::int16_t& closing) override {
        // The recorded name carries the value passed in, so ClosePlugin(client, 0) shows up as
        // "InitExit(0)".
        Call("InitExit(" + std::to_string(closing) + ")");
    }

  private:
    void Call(const std::string& name) {
        s_.calls.push_back(name);
        // The match is by prefix, so "ShowGif" would fail both ShowGif(true) and ShowGif(false);
        // the emptiness test keeps a default Script from throwing on every call, since any name
        // starts with an empty string.
        if (name.starts_with(s_.throwIn) && !s_.throwIn.empty())
            throw std::runtime_error("scripted failure in " + name);
    }
    Script& s_;
};

// Fifteen chest places in three rows of five, 60 apart across and 50 down: chest 1 sits at (160,
// 200) and chest 7 at (220, 250). Both chest sizes are nonzero, which makes the layout usable for
// the chest show.
props::ChestLayout TestLayout() {
    props::ChestLayout l;
    for (std::size_t k = 0; k < 15; ++k)
        l.chestPlaces[k] = {100 + 60 * static_cast<int>(k % 5), 200 + 50 * static_cast<int>(k / 5)};
    l.centre = {500, 400};
    l.targets = {500, 100, 500, 900, 650, 300, 300, 650};
    l.labelAnchor = {512, 300};
    l.tally = {100, 10};
    l.closedChest = {1, 2, 3};
    l.closedChestSize = {40, 30};
    l.openedChest = {4, 5, 6};
    l.openedChestSize = {50, 40};
    return l;
}

// Seats are given as bits 1, 2, 4 and 8; the records for bits 1 and 4 are marked as winners with a
// coin result of 1, the others as losers.
GameFrame Record(std::uint8_t seat) {
    wire::Settlement s;
    s.seat = seat;
    s.baseStake = 100;
    s.place = 1;
    s.winner = seat == 1 || seat == 4;
    s.coinResult = s.winner ? 1 : 0;
    s.finalAmount = 300;
    return wire::BuildSettlement(s);
}

// The text is converted to GBK because that is the encoding the plugin hands back.
PluginRequest Request(std::int16_t kind, const std::string& utf8Text) {
    PluginRequest r;
    r.kind = kind;
    r.text = text::ToGbk(utf8Text);
    return r;
}

class PluginHost : public ::testing::Test {
  protected:
    // The temporary directory is named after the process id so test processes running side by side
    // do not share it; the plugin path is built under it.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("vantry-props-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        h.process.executableDir = dir.string();
        script.layout = TestLayout();
        // Each load builds a new ScriptedPlugin, but all of them share this one Script, so calls
        // and answers survive reloads.
        h.plugins.make = [this] { return std::make_unique<ScriptedPlugin>(script); };
        h.LogIn();
        // Seat bit 1 puts the local player in seat 0, the first of the four records filled below.
        h.client.tableState.seats[0].seatBit = 1;
        const char* names[] = {"我", "西风", "北斗", "东篱"};
        for (std::size_t p = 0; p < 4; ++p) {
            h.client.players.records[p].nickname = names[p];
            h.client.players.records[p].account = std::string("acct") + std::to_string(p);
            h.client.players.records[p].coins = 1000;
            h.client.players.joinTable[p] = {names[p], std::to_string(p)};
        }
        h.client.app.launch.Prop_swicth = 1;
        h.timers.Stop(platform::TimerId::KeepAlive);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void Load() {
        // Clears the call record after loading, so a test sees only the calls that its own actions
        // cause.
        ASSERT_TRUE(props::LoadPlugin(h.client));
        script.calls.clear();
    }
    // Announces a newcomer in seat 2; with noPlugin set the join forbids the plugin for good.
    GameFrame Join(bool noPlugin) {
        wire::PlayerJoin j;
        j.receiverSeat = 1;
        j.seat = 2;
        j.player.account = "newcomer";
        j.player.nickname = "新人";
        j.player.avatar = "m1";
        j.player.coins = 500;
        j.noPlugin = noPlugin;
        return wire::BuildPlayerJoin(j);
    }
    // The props results, then the four records of a deal.
    void EndDeal() {
        // The plugin-results frame comes first so its arrival is already noted when the four
        // settlement records complete the deal.
        h.Receive(wire::MakeFrame(wire::MessageType::PluginData46));
        for (std::uint8_t seat : {1, 2, 4, 8})
            h.Receive(Record(seat));
    }
    bool Called(const std::string& name) const {
        return std::find(script.calls.begin(), script.calls.end(), name) != script.calls.end();
    }
    // Counts the chest pictures that are currently visible, whether or not they are enabled.
    int VisibleChests() const {
        int n = 0;
        for (const ui::Control& c : h.client.tableWindow.ImgProp)
            n += c.visible ? 1 : 0;
        return n;
    }
    const std::vector<std::string>& History() const { return h.client.Talk.Text1.rows; }
    // The last field picks which of the chest pictures was clicked.
    void Click(int chest) { app::OnMouse(h.client, {"MainForm", "ImgProp", chest}, {}); }

    std::filesystem::path dir;
    Script script;
    Harness h;
};

// --- Loading -----------------------------------------------------------------

TEST_F(PluginHost, AFalseInitdllLeavesItUndecidedAndTheNextJoinLoadsAgain) {
    // A false Initdll is not held against the plugin: the state stays undecided and the next join
    // tries again, loading the library a second time.
    script.init = false;
    h.Receive(Join(false));
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginUndecided);
    EXPECT_FALSE(h.client.props.PluginPolling);
    EXPECT_FALSE(h.client.props.plugin);

    script.init = true;
    h.Receive(Join(false));
    EXPECT_EQ(h.plugins.paths.size(), 2u);
    EXPECT_EQ(h.plugins.paths[1], dir.string() + "/plugin/tools/PropDll.so");
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginChests);
    EXPECT_TRUE(h.client.props.PluginPolling);
    EXPECT_TRUE(Called("SetUserinfo"));  // the newcomer is introduced once loaded
    EXPECT_TRUE(h.client.tableWindow.ImgProp[14].created);
    EXPECT_FALSE(h.client.tableWindow.ImgProp[14].visible);
}

TEST_F(PluginHost, ForbiddenByTheJoinOrMissingOrUnusableLayoutDecideTheState) {
    h.Receive(Join(true));
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginNever);
    EXPECT_TRUE(h.plugins.paths.empty());

    // Resets the state before each step so that every step of this test starts out undecided.
    h.client.props.Prop_GameDllState = props::kPluginUndecided;
    h.plugins.make = nullptr;  // no library beside the client
    EXPECT_FALSE(props::LoadPlugin(h.client));
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginNever);

    // A layout whose chests have no size plays without the chest show.
    h.client.props.Prop_GameDllState = props::kPluginUndecided;
    h.plugins.make = [this] { return std::make_unique<ScriptedPlugin>(script); };
    // A zero width on the closed chest is enough for the layout to be refused, yet the plugin
    // itself still loads.
    script.layout.closedChestSize = {0, 30};
    EXPECT_TRUE(props::LoadPlugin(h.client));
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginActive);

    // A plugin that throws while starting is not tried again on this connection.
    props::ClosePlugin(h.client, 0);
    // The failure is thrown from inside Initdll, so the plugin is dropped and a notice goes into
    // the chat history.
    script.throwIn = "Initdll";
    EXPECT_FALSE(props::LoadPlugin(h.client));
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginNever);
    EXPECT_FALSE(h.client.props.plugin);
    EXPECT_EQ(History(), std::vector<std::string>{"道具插件出错，已关闭"});
}

TEST_F(PluginHost, ClosingTellsThePluginTakesTheShowOffAndKeepsTheObjectForTheNextJoin) {
    Load();
    // Shows a chest and the label and starts the props timer first, so the test can see that
    // closing takes all three away.
    h.client.tableWindow.ImgProp[3].visible = true;
    h.client.tableWindow.LbProp.visible = true;
    h.timers.Start(platform::TimerId::Prop, 100);
    props::ClosePlugin(h.client, 0);
    EXPECT_EQ(script.calls, std::vector<std::string>{"InitExit(0)"});
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginUndecided);
    EXPECT_FALSE(h.client.tableWindow.ImgProp[3].created);
    EXPECT_FALSE(h.client.tableWindow.LbProp.visible);
    EXPECT_FALSE(h.timers.IsRunning(platform::TimerId::Prop));
    EXPECT_TRUE(h.client.props.plugin);

    h.Receive(Join(false));
    // Only one library path is recorded because the kept object is started again rather than
    // loaded anew.
    EXPECT_EQ(h.plugins.paths.size(), 1u);  // the same object starts again
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginChests);
}

TEST_F(PluginHost, CallsOfTheTableReachTheLoadedPluginOnly) {
    // The key is pressed before loading, so nothing should reach the plugin yet.
    app::OnKey(h.client, {"MainForm", "Pic1", 0}, {114, 0});  // F3, not loaded yet
    app::OnMouse(h.client, {"MainForm", "Bank", 0}, {});
    EXPECT_TRUE(script.calls.empty());
    Load();
    app::OnKey(h.client, {"MainForm", "Pic1", 0}, {114, 0});
    app::OnKey(h.client, {"MainForm", "Chat", 0}, {115, 0});  // the chat box passes it once
    app::OnMouse(h.client, {"MainForm", "Bank", 0}, {});
    EXPECT_EQ(script.calls, (std::vector<std::string>{"SetKeyDown", "SetKeyDown", "setbankstate"}));
}

TEST_F(PluginHost, FunctionKeysReachThePluginFromTheControlAndFromTheWindow) {
    Load();
    // F1 is passed by the window always and once more by the table's pictures
    // and the chat box; F2..F6 by the window unless the chat box has them.
    struct Case {
        const char* focus;
        int key;
        int told;
    };
    // told is how many SetKeyDown calls one press yields: F1 on a table picture or the chat box
    // gives 2, F1 with no focused control 1, F2 on a picture 1, and key 118 on a picture gives
    // none.
    for (const Case& c : {Case{"Pic1", 112, 2}, Case{"Pic2", 112, 2}, Case{"pic3", 112, 2},
                          Case{"pic4", 112, 2}, Case{"Chat", 112, 2}, Case{"", 112, 1},
                          Case{"Pic1", 113, 1}, Case{"Chat", 117, 1}, Case{"Pic1", 118, 0}}) {
        script.calls.clear();
        app::OnKey(h.client, {"MainForm", c.focus, 0}, {c.key, 0});
        EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "SetKeyDown"), c.told)
            << c.focus << " " << c.key;
        // Restores the window after each case so every key is pressed with the table showing.
        h.client.tableWindow.window.minimized = false;
    }
}

TEST_F(PluginHost, EscapeAndTheAutomaticBossKeyTellThePluginAsTheirKeysDo) {
    Load();
    // Escape opens the exit form and tells the plugin's bank state rather than passing a key.
    app::OnKey(h.client, {"MainForm", "Pic1", 0}, {27, 0});
    EXPECT_TRUE(h.client.frmExit.visible);
    EXPECT_EQ(script.calls, std::vector<std::string>{"setbankstate"});

    script.calls.clear();
    // With a limit of 2 the first timeout does nothing and the second acts as the boss key: it
    // tells the plugin and minimizes the table window.
    h.client.protocol.unattendedLimit = 2;
    table::CountTimeout(h.client);
    EXPECT_TRUE(script.calls.empty());
    table::CountTimeout(h.client);
    EXPECT_EQ(script.calls, std::vector<std::string>{"SetKeyDown"});
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
}

TEST_F(PluginHost, EveryLinkCheckThatFindsTheLinkDownTellsThePlugin) {
    Load();
    auto told = [&] { return std::count(script.calls.begin(), script.calls.end(), "rec_state"); };
    // Before the login was accepted nothing reconnects: each check repeats it.
    h.client.protocol.reconnectAllowed = false;
    h.client.net.linkCheck = true;
    h.socket.state = platform::SocketState::Closed;
    // Six ticks give three link checks, one every two ticks, and each check finds the socket
    // closed.
    h.Ticks(6);
    EXPECT_EQ(told(), 3);
    // A check that starts a reconnection tells it once, and the checks stop.
    script.calls.clear();
    h.client.protocol.reconnectAllowed = true;
    h.Ticks(6);
    EXPECT_EQ(told(), 1);
    EXPECT_TRUE(h.client.reconnect.running);
}

// --- Plugin-routed messages and coin changes ----------------------------------

TEST_F(PluginHost, PluginFramesReachRecMsgOnlyWhileLoaded) {
    // Type 50 is not handled by the table, so while the plugin is loaded the frame goes on to
    // Rec_MSG; byte 100 is set so the copy can be told apart from an empty frame.
    GameFrame unlisted = wire::MakeFrame(static_cast<wire::MessageType>(50));
    unlisted[100] = 0xAB;
    // Before loading, the results frame is not even noted.
    h.Receive(wire::MakeFrame(wire::MessageType::PluginData46));
    EXPECT_FALSE(h.client.props.PropsResultSeen);

    Load();
    h.Receive(unlisted);
    ASSERT_EQ(script.received.size(), 1u);
    EXPECT_EQ(script.received[0], unlisted.bytes);
    h.Receive(wire::MakeFrame(wire::MessageType::PluginData46));
    EXPECT_TRUE(h.client.props.PropsResultSeen);

    props::ClosePlugin(h.client, 0);
    h.Receive(unlisted);
    h.Receive(wire::MakeFrame(wire::MessageType::PluginData44));
    // Only the two frames received while loaded reach the plugin; the two after closing do not.
    EXPECT_EQ(script.received.size(), 2u);
}

TEST_F(PluginHost, CoinChangesMoveTheNamedPlayersCoinsAndNeverBelowZero) {
    auto& records = h.client.players.records;
    // 0x2710 is 10000, so 1000 + 10000 = 11000 coins, shown in the caption with the coin unit.
    h.Receive(wire::BuildOwnCoinChange({.subtract = false, .amount = 0x2710, .account = {}}));
    EXPECT_EQ(records[0].coins, 11000);
    EXPECT_EQ(h.client.tableWindow.Cash[0].caption, "11000金币");

    GameFrame minus = wire::BuildOwnCoinChange({.amount = 50000, .account = {}});
    // Setting byte 16 to 1 makes the change a loss: 11000 - 50000 would go negative, so the coins
    // stop at 0.
    minus[16] = 1;
    h.Receive(minus);
    EXPECT_EQ(records[0].coins, 0);
    EXPECT_EQ(h.client.tableWindow.Cash[0].caption, "0金币");

    records[2].account = "abcdefghijklmnopq";  // 17 characters, no ending 0 byte
    records[0].account = records[2].account;   // the local player is never named by 92
    // Only the record in seat 2 loses 300 (1000 to 700), even though seat 0 holds the same
    // account.
    h.Receive(
        wire::BuildCoinChange({.subtract = true, .amount = 300, .account = records[2].account}));
    EXPECT_EQ(records[2].coins, 700);
    EXPECT_EQ(h.client.tableWindow.Cash[2].caption, "700金币");
    EXPECT_EQ(records[0].coins, 0);
    // An account matching no record changes no one's coins.
    h.Receive(wire::BuildCoinChange({.amount = 300, .account = "nobody"}));
    EXPECT_EQ(records[1].coins, 1000);
    EXPECT_EQ(records[3].coins, 1000);
}

// --- Requests of the polling step ------------------------------------------------

TEST_F(PluginHost, RequestsShowTextsLabelsAndSendWholeFramesOnly) {
    Load();
    // A frame request of exactly 272 bytes, marked by type 45 at byte 3; the copy cut to 271 bytes
    // must not be sent.
    PluginRequest frame = Request(2, "");
    frame.frame.assign(272, 0);
    frame.frame[3] = 45;
    PluginRequest shortFrame = frame;
    shortFrame.frame.resize(271);
    PluginRequest notGbk = Request(0, "");
    // This text is not valid GBK, so it must not reach the chat history.
    notGbk.text = "\x81\x20";
    PluginRequest label = Request(1, "双倍积分卡生效");
    // The geometry gives the label a width of 200 and a left edge of 400; the copy with one value
    // removed is dropped.
    label.geometry = {200, 30, 400, 320};
    label.style = {100, 3, 12, 0x0000FF, 2};
    PluginRequest badLabel = label;
    badLabel.geometry.pop_back();
    for (auto& r : {Request(0, "道具：小喇叭"), notGbk, shortFrame, frame, badLabel, label})
        script.requests.push_back(r);
    h.socket.sent.clear();
    h.Ticks(2);

    EXPECT_EQ(History(), std::vector<std::string>{"道具：小喇叭"});
    std::size_t sent = 0;
    // Walks what was written in 272-byte frames and counts those carrying type 45 at byte 3.
    for (std::size_t at = 0; at + 272 <= h.socket.sent.size(); at += 272)
        sent += h.socket.sent[at + 3] == 45 ? 1 : 0;
    EXPECT_EQ(sent, 1u);
    const ui::Control& lb = h.client.tableWindow.LbProp;
    EXPECT_TRUE(lb.visible);
    EXPECT_EQ(lb.caption, "双倍积分卡生效");
    EXPECT_EQ(lb.left, 400);
    EXPECT_EQ(lb.width, 200);
    EXPECT_EQ(lb.foreColor, ui::kRed);
    EXPECT_EQ(lb.alignment, ui::Alignment::Centre);
    // The label is hidden and its caption cleared once its time runs out.
    h.timers.Advance(300);  // three label ticks of 100 ms
    EXPECT_FALSE(lb.visible);
    EXPECT_TRUE(lb.caption.empty());
}

TEST_F(PluginHost, APluginsLeaveFrameGivesTheTableBackToTheLobbyOnceWritten) {
    Load();
    auto asRequest = [&](const net::GameFrame& f) {
        PluginRequest r = Request(2, "");
        r.frame.assign(f.bytes.begin(), f.bytes.end());
        return r;
    };
    // Both requests are table requests for the local player's own seat bit, differing only in the
    // ready flag.
    const std::uint8_t own = rules::OwnSeatBit(h.client.tableState);
    h.client.tableWindow.window.minimized = false;  // the player is at the table
    script.requests.push_back(asRequest(wire::BuildTableRequest({own, true})));
    h.Ticks(3);
    // The ready request goes out but leaves the table showing.
    EXPECT_FALSE(h.client.tableWindow.window.minimized);  // a ready frame is only sent

    script.requests.push_back(asRequest(wire::BuildTableRequest({own, false})));
    h.socket.sent.clear();
    h.Ticks(3);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::TableRequest> leave = wire::ReadTableRequest(sent[0]);
    ASSERT_TRUE(leave);
    EXPECT_FALSE(leave->ready);
    // Once the leave frame is written, the table window is minimized and the lobby takes over.
    EXPECT_TRUE(h.client.tableWindow.window.minimized);
}

TEST_F(PluginHost, AKeyOrClickTheNextRequestsFollowIsActedOnBeforeThem) {
    Load();
    // Escape on the table tells the plugin's storage panel at once: its call
    // comes between the requests, not after the last of them.
    for (auto& r :
         {Request(4, "27"), Request(0, "道具：小喇叭"), Request(3, "1"), Request(4, "27")})
        script.requests.push_back(r);
    // A single tick drains all four requests in one polling step.
    h.Ticks(1);
    // CheckSendBuff is asked once, then each Escape request (kind 4 with text 27) is followed at
    // once by setbankstate, before the next GetSendBuff.
    const std::vector<std::string> expected = {"CheckSendBuff", "GetSendBuff", "setbankstate",
                                               "GetSendBuff",   "GetSendBuff", "GetSendBuff",
                                               "setbankstate"};
    ASSERT_GE(script.calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(script.calls.begin(), script.calls.begin() + 7), expected);
}

TEST_F(PluginHost, AThrowingPluginIsShutDownAndTheHeldBoardStillComes) {
    Load();
    // The failure comes while the end-of-deal results are being read, after the board has already
    // been held back for the chest show.
    script.throwIn = "GetScoreInfo";
    EndDeal();
    EXPECT_EQ(h.client.props.Prop_GameDllState, props::kPluginNever);
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
    EXPECT_EQ(History(), std::vector<std::string>{"道具插件出错，已关闭"});
    EXPECT_FALSE(h.client.props.PluginPolling);
}

// --- The end-of-deal show ---------------------------------------------------------

TEST_F(PluginHost, WithoutHeadingsOrLinesThereAreNoChestsAndTheBoardShowsThePluginLines) {
    Load();
    // The trailing eight characters after the text do not appear in the board row; the row shows
    // the text alone.
    script.lines[1] = "幸运星 +100金币000000FF";
    EndDeal();
    // With neither headings nor lines in the texts the show ends at once: no chests, and the board
    // comes straight up.
    EXPECT_TRUE(Called("InitShowEnd"));
    EXPECT_TRUE(Called("InitShowNext(false)"));
    EXPECT_EQ(VisibleChests(), 0);
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
    const auto& rows = h.client.scoreWindow.State[1].rows;
    EXPECT_NE(std::find(rows.begin(), rows.end(), "幸运星 +100金币"), rows.end());
}

TEST_F(PluginHost, NoResultsBeforeThePollThatFollowsTheFourthRecordMeansTheBoardAtOnce) {
    Load();
    // No results frame comes before the records, so the board appears at once and the plugin is
    // never asked for results.
    for (std::uint8_t seat : {1, 2, 4, 8})
        h.Receive(Record(seat));
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
    EXPECT_FALSE(Called("GetScoreInfo"));
    EXPECT_TRUE(Called("InitShowNext(false)"));
}

TEST_F(PluginHost, TheLocalPlayerChoosesAmongFiveChestsOrTheCountdownOpensOne) {
    Load();
    script.bonus[0] = 100;
    script.texts[0] = {"我的奖励：", "获得小喇叭x1"};
    // A draw of half of 1 << 20 gives r = 0.5, and 0.5 * 5 = 2.5 picks chest 2 of five.
    h.random.draws = {(1 << 20) / 2};  // r = 0.5: chest 2
    EndDeal();
    ASSERT_EQ(VisibleChests(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(h.client.tableWindow.ImgProp[static_cast<std::size_t>(k)].enabled) << k;
    // Chest 1 sits at its layout place, 100 + 60 * 1 = 160.
    EXPECT_EQ(h.client.tableWindow.ImgProp[1].left, 160);
    EXPECT_FALSE(h.client.scoreWindow.window.visible);
    // Nine Chinese characters take three UTF-8 bytes each, so 27 bytes cover the prompt alone.
    EXPECT_EQ(h.client.tableWindow.LbProp.caption.substr(0, 27), "请选择一个宝箱打开");

    // One hundred ticks of 50 ms make the five-second countdown.
    h.Ticks(100);  // five seconds without a click
    EXPECT_EQ(h.client.props.OpenedChests[0], 2);
    EXPECT_TRUE(Called("ShowGif(true)"));
    h.timers.Advance(2000);  // the tally's ten steps of 100 ms
    EXPECT_TRUE(Called("ShowGif(false)"));
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
    // The bonus is placed after the heading, and the heading and line are joined with CRLF in the
    // label but kept as separate rows in the history.
    EXPECT_EQ(h.client.tableWindow.LbProp.caption, "我的奖励：100金币\r\n获得小喇叭x1");
    EXPECT_EQ(History(), (std::vector<std::string>{"我的奖励：100金币", "获得小喇叭x1"}));
}

TEST_F(PluginHost, OnlyTheFirstClickOnAChestCounts) {
    Load();
    script.texts[0] = {"我的奖励：", "获得小喇叭x1"};
    EndDeal();
    // Clicking chest 3 opens it and hides it; the second click below comes after chest 1 has been
    // made clickable again by hand.
    Click(3);
    EXPECT_EQ(h.client.props.OpenedChests[0], 3);
    EXPECT_FALSE(h.client.tableWindow.ImgProp[3].visible);
    h.client.tableWindow.ImgProp[1].visible = h.client.tableWindow.ImgProp[1].enabled = true;
    Click(1);
    EXPECT_EQ(h.client.props.OpenedChests[0], 3);
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "ShowGif(true)"), 1);
}

TEST_F(PluginHost, OthersChestsAreDrawnAtOnceAndOpenWhenTheCountdownReachesTwo) {
    Load();
    script.bonus[2] = 50;
    script.texts[2] = {"北斗：", ""};
    script.texts[3] = {"东篱：", ""};
    // Draw 0 picks chest 0 of the first group and the highest draw chest 4 of the second, so seats
    // 2 and 3 open chests 0 and 5 + 4 = 9.
    h.random.draws = {0, (1 << 20) - 1};  // chests 0 and 4 of their groups
    EndDeal();
    // Ten chests, five for each of the two other players, are shown; none belongs to the local
    // player, who has no text, so none can be clicked.
    EXPECT_EQ(VisibleChests(), 10);
    EXPECT_FALSE(h.client.tableWindow.ImgProp[0].enabled);
    EXPECT_EQ(h.client.props.OpenedChests, (std::array<int, 4>{-1, -1, 0, 9}));
    EXPECT_EQ(h.client.tableWindow.LbProp.caption,
              "请等待玩家打开宝箱\r\n5");  // the countdown speaks

    // After 58 ticks the countdown still shows 3; the 59th tick, about three seconds in, brings it
    // to 2 and opens the others' chests.
    h.Ticks(58);
    EXPECT_FALSE(Called("ShowGif(true)"));
    h.Ticks(1);  // three seconds: the countdown shows 2
    EXPECT_TRUE(Called("ShowGif(true)"));
    EXPECT_EQ(VisibleChests(), 0);
}

TEST_F(PluginHost, TheTallyCountsUpInTenStepsAndShowsNoLineForABonusOfZero) {
    Load();
    // 250 over ten steps rises by 25 each step, so after seven steps it reads 150.
    script.bonus = {0, 250, 0, -30};
    script.texts[1] = {"西风：", ""};
    script.texts[0] = {"我：", "无奖励"};
    EndDeal();
    Click(0);
    const ui::Control& lb = h.client.tableWindow.LbProp;
    // The first tally tick still shows every amount at 0.
    h.timers.Advance(100);
    EXPECT_EQ(lb.caption, "西风：  0金币\r\n  0金币");  // step 1: amounts still 0
    h.timers.Advance(600);
    EXPECT_EQ(lb.caption, "西风：150金币\r\n  0金币");  // step 7: six increments of 25
    h.timers.Advance(300);
    // The player with a bonus of 0 keeps only the text line, with no amount line.
    EXPECT_EQ(lb.caption, "无奖励\r\n西风：250金币\r\n-30金币");
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
}

TEST_F(PluginHost, ATallyWithoutStepsShowsTheFinalAmountsAtTheFirstTick) {
    // A tally with zero steps skips the counting up.
    script.layout.tally = {100, 0};
    Load();
    script.bonus[0] = 80;
    script.texts[0] = {"我：", ""};
    EndDeal();
    Click(4);
    h.timers.Advance(100);
    // The first tick shows the final amount of 80 straight away, and the board follows.
    EXPECT_EQ(h.client.tableWindow.LbProp.caption, "我：80金币");
    EXPECT_TRUE(h.client.scoreWindow.window.visible);
}

}  // namespace
}  // namespace vantry::test

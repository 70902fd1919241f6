/*
 * Loads the props plugin at a join, keeps its progress in Prop_GameDllState and forwards the
 * table's calls into it. LoadPlugin makes the object only while the state is undecided and no
 * object exists, initialises it with the account and login key in GBK, checks the chest layout it
 * reports, and settles on chests or plain active. A throw during initialisation or in any later
 * call reaches PluginFailed, which takes the show off the table and posts a ticker line.
 * ClosePlugin returns the state to undecided but keeps the object. The forwarding functions all go
 * through CallPlugin, so each does nothing while the plugin is not loaded.
 */
#include "props/plugin_host.h"

#include <cstdio>
#include <optional>
#include <string>

#include "chat/chat_lines.h"
#include "props/chest_show.h"
#include "settle/settlement.h"
#include "table/layout.h"
#include "text/gbk.h"

namespace vantry::props {
namespace {

constexpr const char* kPluginFailed = "道具插件出错，已关闭";

// The plugin is told the window's size mode: 1 at the design height, else 2.
std::int16_t SizeMode(const app::Client& client) {
    // An exact float comparison: a ScaleY of exactly 1.0 gives 1, and any other value, such as 1.5
    // or 0.999, gives 2.
    return client.app.ScaleY == 1.0f ? 1 : 2;
}

// Timers, labels and chest images of the plugin's show leave the table.
void TakeShowOffTable(app::Client& client) {
    PropsState& props = client.props;
    // Clears the flags that keep polling, the timed label, the countdown and the tally running, as
    // well as the visible parts, so a later load starts with none of them on.
    props.PluginPolling = false;
    client.ports.timers.Stop(platform::TimerId::Prop);
    props.labelTimerOn = false;
    props.countdownOn = false;
    props.tally.on = false;
    RemoveChestImages(client);
    client.tableWindow.LbProp.caption.clear();
    client.tableWindow.LbProp.visible = false;
}

// The chest layout must fit the table and count up in at least one step;
// anything else turns the chest show off (the board lines still show).
bool LayoutUsable(const ChestLayout& l) {
    // Each side must be 1..2048 pixels, so a size of {64, 0} or {3000, 64} turns the chest show
    // off.
    auto sizeOk = [](const std::array<std::int32_t, 2>& s) {
        return s[0] > 0 && s[1] > 0 && s[0] <= 2048 && s[1] <= 2048;
    };
    // Places may lie partly off the table, from -2048 to 4096, so a chest can start outside the
    // visible area.
    auto placeOk = [](std::int32_t v) { return v >= -2048 && v <= 4096; };
    for (const auto& place : l.chestPlaces)
        if (!placeOk(place[0]) || !placeOk(place[1]))
            return false;
    for (std::int32_t v : l.targets)
        if (!placeOk(v))
            return false;
    return sizeOk(l.closedChestSize) && sizeOk(l.openedChestSize) && placeOk(l.centre[0]) &&
           placeOk(l.centre[1]) && placeOk(l.labelAnchor[0]) && placeOk(l.labelAnchor[1]) &&
           l.tally[0] > 0 && l.tally[1] >= 0;
}

}  // namespace

bool PluginLoaded(const app::Client& client) {
    return client.props.Prop_GameDllState > 0 && client.props.plugin != nullptr;
}

std::unique_ptr<PropPlugin> CreatePluginObject(app::Client& client) {
    return client.ports.plugins.Load(client.ports.process.Files().pluginFile);
}

bool LoadPlugin(app::Client& client) {
    PropsState& props = client.props;
    ui::TableWindow& window = client.tableWindow;
    table::ShowBank(window);
    // The bonus tally is cleared on every load attempt, including those that fail.
    props.tally = {};

    const bool loginAccepted = client.protocol.loginAccepted;
    // An accepted login is required before any object is made; without it the state becomes never
    // and no file is loaded.
    if (!props.plugin && props.Prop_GameDllState == kPluginUndecided) {
        // A shared library needs no registration step: the loader only finds
        // the plugin file where the client keeps it, and a missing file
        // or factory gives no object.
        if (!loginAccepted) {
            props.Prop_GameDllState = kPluginNever;
            return false;
        }
        props.plugin = CreatePluginObject(client);
    }
    props.ChestRecordCount = 0;
    if (!props.plugin || !loginAccepted) {
        props.Prop_GameDllState = kPluginNever;
        return false;
    }

    // The state stays at never while the plugin initialises; only the outcomes below move it on.
    props.Prop_GameDllState = kPluginNever;
    bool active = false;
    bool chests = false;
    std::optional<std::string> failure;
    try {
        // Initdll takes non-const references, so it is given local copies; whatever the plugin
        // writes into them never reaches client.app.
        std::string account = text::ToGbk(client.app.launch.Account);
        std::string key = text::ToGbk(client.app.launch.LoginKey);
        PropPlugin* self = props.plugin.get();
        std::int16_t sizeMode = SizeMode(client);
        std::int16_t initArg = client.app.launch.PropInitArg;
        active = props.plugin->Initdll(account, key, "DLL", 0, "pelquin", self, sizeMode, initArg);
        if (active) {
            ChestLayout layout;
            // The layout is kept only when the plugin reports one and it passes LayoutUsable;
            // otherwise the previous props.layout stays and the state below becomes active rather
            // than chests.
            chests = props.plugin->GetBaoInfo(layout) && LayoutUsable(layout);
            if (chests)
                props.layout = std::move(layout);
        }
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    if (failure) {
        // Not tried again on this connection.
        props.plugin.reset();
        PluginFailed(client, *failure);
        return false;
    }
    // A plain refusal is not a failure: no ticker line, the object is dropped, and the undecided
    // state lets the next join make a new one.
    if (!active) {
        props.PluginPolling = false;
        props.Prop_GameDllState = kPluginUndecided;  // the next join tries again
        props.plugin.reset();
        return false;
    }
    props.Prop_GameDllState = chests ? kPluginChests : kPluginActive;
    // Image 0 is the design chest and stays hidden; the others are marked created but stay hidden
    // until the show uses them.
    window.ImgProp[0].visible = window.ImgProp[0].enabled = false;
    for (std::size_t k = 1; k < window.ImgProp.size(); ++k) {
        window.ImgProp[k].created = true;
        window.ImgProp[k].visible = window.ImgProp[k].enabled = false;
    }
    props.PluginPolling = true;
    return true;
}

void CloseWhenTableClosed(app::Client& client) {
    // While the board waits for the chest show, closing is deferred through CloseAfterBoard so the
    // show can finish first.
    if (client.props.ShowState == 1)
        client.props.CloseAfterBoard = true;
    else if (client.props.Prop_GameDllState > 0)
        ClosePlugin(client, 0);
}

void ClosePlugin(app::Client& client, std::int16_t reason) {
    if (client.props.Prop_GameDllState <= 0)
        return;
    // InitExit takes its argument by reference, so it gets a copy; a change the plugin makes is
    // discarded.
    std::int16_t closing = reason;
    CallPlugin(client, [&](PropPlugin& p) { p.InitExit(closing); });
    // The object itself is kept, so the next LoadPlugin skips loading the file and calls Initdll
    // on the same object.
    client.props.Prop_GameDllState = kPluginUndecided;
    TakeShowOffTable(client);
}

void PluginFailed(app::Client& client, std::string_view what) {
    PropsState& props = client.props;
    std::fprintf(stderr, "vantry: props plugin failed and is shut down: %.*s\n",
                 static_cast<int>(what.size()), what.data());
    props.Prop_GameDllState = kPluginNever;
    TakeShowOffTable(client);
    chat::AddToHistory(client.Talk.Text1, kPluginFailed);
    chat::ShowInTicker(client.tableWindow.Sysmsg[0], client.tableWindow.Sysmsg[1], kPluginFailed);
    // A board held back for the plugin's show is shown now, without it.
    if (props.ShowState == 1) {
        // Both flags are cleared before the board is built from KeptRecord, so the held board is
        // not waited on again.
        props.ShowPending = false;
        props.PropsResultSeen = false;
        settle::BuildSettlementBoard(client, client.settle.KeptRecord);
    }
}

void SetBankState(app::Client& client, std::int16_t state) {
    CallPlugin(client, [&](PropPlugin& p) { p.setbankstate(state); });
}

void SetKeyDown(app::Client& client, std::int16_t keyCode) {
    CallPlugin(client, [&](PropPlugin& p) { p.SetKeyDown(keyCode); });
}

void ClearUser(app::Client& client, int position) {
    CallPlugin(client, [&](PropPlugin& p) { p.ClearUser(static_cast<std::int16_t>(position)); });
}

void SetUserinfo(app::Client& client, int position) {
    const auto at = static_cast<std::size_t>(position);
    const seats::PlayerRecord& r = client.players.records[at];
    // Players with no coins are never introduced to the plugin.
    if (r.coins <= 0)
        return;
    bool accepted = true;
    const bool called = CallPlugin(client, [&](PropPlugin& p) {
        std::string nickname = text::ToGbk(r.nickname);
        std::string account = text::ToGbk(r.account);
        std::uint8_t seatBit = client.tableState.seats[at].seatBit;
        auto pos = static_cast<std::int16_t>(position);
        std::uint8_t sex = r.sex;
        std::string title = text::ToGbk(r.title);
        std::string avatar = text::ToGbk(r.avatarCode);
        accepted =
            p.SetUserinfo(nickname, account, seatBit, pos, r.credit != 0, sex, title, avatar);
    });
    // A throw was already handled inside CallPlugin, which then returns false; only a refusal from
    // a completed call gets here.
    if (called && !accepted) {
        ClosePlugin(client, 0);
        client.props.Prop_GameDllState = kPluginNever;
    }
}

void RecState(app::Client& client, std::int16_t kind, bool& flag) {
    CallPlugin(client, [&](PropPlugin& p) { p.rec_state(kind, flag); });
}

void RecConnection(app::Client& client, bool up) {
    bool flag = up;
    // Kind 3 is the connection notice; the flag is a local copy, so a change the plugin makes to
    // it is ignored.
    RecState(client, 3, flag);
}

void FixBuffPos(app::Client& client) {
    CallPlugin(client, [](PropPlugin& p) { p.FixBuffPos(); });
}

void UpdataMyProp(app::Client& client) {
    // The quarter-second wait happens only when the call ran and returned without throwing.
    if (CallPlugin(client, [](PropPlugin& p) { p.UpdataMyProp(false); }))
        client.ports.timers.PumpWait(0.25);
}

void InitShowEnd(app::Client& client) {
    CallPlugin(client, [](PropPlugin& p) { p.InitShowEnd(); });
}

void InitShowNext(app::Client& client, bool dealStart) {
    CallPlugin(client, [&](PropPlugin& p) { p.InitShowNext(dealStart); });
}

}  // namespace vantry::props

// Players joining and leaving, the table closed, players ready.

#include "platform/ports.h"
#include "props/plugin_host.h"
#include "protocol/handlers.h"
#include "protocol/pause.h"
#include "protocol/wealth_display.h"
#include "rules/table_state.h"
#include "seats/players.h"
#include "settle/board_input.h"
#include "settle/settlement.h"
#include "shell/ad_panes.h"
#include "shell/exit_flows.h"
#include "shell/lobby.h"
#include "shell/main_frame.h"
#include "table/layout.h"
#include "table/seat_players.h"

namespace vantry::protocol {
namespace {

constexpr int kKeepAliveMs = 5000;

void StopShuffleNotice(app::Client& client) {
    table::EndShuffleNotice(client);
    shell::HideAdPane(client.tableWindow, platform::WebPaneId::Second);
}

// The visibility of the OK marks at positions 1 to 3 stands for their ready state; local position
// 0 is not checked.
bool OthersAllReady(const app::Client& client) {
    const auto& ok = client.tableWindow.OK;
    return ok[1].visible && ok[2].visible && ok[3].visible;
}

// The table is cleared for the first deal once it is full or everybody is ready.
void ClearForFirstDeal(app::Client& client) {
    settle::ClearTableForNextDeal(client);
}

}  // namespace

void HandlePlayerJoin(app::Client& client, const net::GameFrame& frame) {
    const std::optional<wire::PlayerJoin> join = wire::ReadPlayerJoin(frame);
    if (!join)
        return;
    StopShuffleNotice(client);
    seats::PlayerRecord joined;
    seats::TakePlayerInfo(join->player, joined);
    ++client.players.joinCounter;

    rules::TableState& state = client.tableState;
    // The own seat is learned from each join frame before the joining seat is mapped to a screen
    // position, 0 being the local player.
    rules::LearnOwnSeat(state, join->receiverSeat);
    const int p = rules::ScreenPosition(join->seat, rules::OwnSeatBit(state));
    const auto at = static_cast<std::size_t>(p);
    if (p == 0)
        table::FreeStartButton(client.buttons);

    ++client.players.seatedCount;
    // When the fourth player sits and no deal has started since login, the main window is brought
    // up. That step may end the client, and the join then stops here.
    if (client.players.seatedCount == 4 && !client.protocol.dealStartedSinceLogin) {
        if (client.tableWindow.window.minimized)
            shell::OnMainWindowRestored(client);
        else
            shell::MinimizeLobby(client);
        if (client.app.ended)
            return;
    }

    if (p != 0)
        props::ClearUser(client, p);
    rules::SeatPlayer(state, p, joined.account, join->seat);
    seats::RecordPlayer(client.players, at, joined);

    props::PropsState& props = client.props;
    // The plugin is marked never if the joiner has none or the launch switch is not 1. Otherwise
    // it is loaded only while still undecided.
    if (join->noPlugin || client.app.launch.Prop_swicth != 1) {
        props.Prop_GameDllState = props::kPluginNever;
    } else if (props.Prop_GameDllState == props::kPluginUndecided) {
        props::LoadPlugin(client);
    }
    props::SetUserinfo(client, p);
    table::ShowSeatAvatar(client.tableWindow, p);

    if (join->ready) {
        table::ShowReadyMark(client.tableWindow, static_cast<int>(at));
    }
    // Three visible OK marks before any deal since login clear the table for the first deal. The
    // full-table path below instead needs TableCleared unset.
    if (OthersAllReady(client) && !client.protocol.dealStartedSinceLogin)
        ClearForFirstDeal(client);
    table::ShowPlayer(client, p);  // also gives OK(p) the ready mark of the coin tier

    if (client.players.seatedCount == 4 && !client.settle.TableCleared) {
        ClearForFirstDeal(client);
        ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], "游戏将在15秒内开始");
    }
    // Voices are assigned to all players when the join counter reaches 3, and the counter moves on
    // to 4. Later joiners each get one voice once voices are assigned.
    if (client.players.joinCounter == 3) {
        client.players.joinCounter = 4;
        seats::AssignVoices(client.players, client.ports.random);
    } else if (client.players.voicesAssigned) {
        seats::AssignLateVoice(client.players, client.ports.random, p);
    }

    // A multiplier of zero means the room has none: the display is hidden and no seat wealth is
    // recorded.
    client.settle.WealthMultiplier = static_cast<std::int32_t>(join->wealthMultiplier);
    if (client.settle.WealthMultiplier == 0) {
        table::HideWealthMultiplier(client.tableWindow);
        return;
    }
    client.tableWindow.lbfont[1].caption = "最少金币定倍数";
    client.tableWindow.lbfont[2].caption = "个人金币数封顶";
    client.tableWindow.lbfont[1].visible = client.tableWindow.lbfont[2].visible = true;
    client.protocol.seatWealth[at] = client.settle.WealthMultiplier;
    UpdateWealthDisplay(client);
}

void HandlePlayerLeave(app::Client& client, const net::GameFrame& frame) {
    const std::optional<wire::PlayerLeave> leave = wire::ReadPlayerLeave(frame);
    if (!leave)
        return;
    StopShuffleNotice(client);
    const std::string account = seats::AccountText(leave->account);
    rules::TableState& state = client.tableState;
    // If the local player is the one leaving, the client ends. An empty account matches nobody.
    if (!account.empty() && account == state.seats[0].name) {
        shell::EndClient(client);
        return;
    }
    // Each of positions 1 to 3 whose name matches is cleared, and the seated count drops once per
    // match.
    for (std::size_t p = 1; p < 4 && !account.empty(); ++p) {
        if (state.seats[p].name != account)
            continue;
        settle::MarkTableToClear(client.settle);
        --client.players.seatedCount;
        const platform::TimeOfDay t = client.ports.timers.LocalTime();
        // The notice carries the leaver's nickname and the local time without zero padding, for
        // example 9:5:7.
        ui::TableWindow::SetLine(client.tableWindow.Sysmsg[1],
                                 client.players.records[p].nickname + "退出了游戏 " +
                                     std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
                                     std::to_string(t.second));
        ui::TableWindow::ClearLine(client.tableWindow.Sysmsg[0]);
        table::ClearPlayer(client, static_cast<int>(p));
        props::ClearUser(client, static_cast<int>(p));
        if (client.settle.WealthMultiplier != 0) {
            client.protocol.seatWealth[p] = 0;
            UpdateWealthDisplay(client);
        } else {
            table::HideWealthMultiplier(client.tableWindow);
        }
    }
    // A pending g_bTimeLimit turns this leave into a restart of the ready countdown: 1 second on
    // fast turn, otherwise 10 or 12 as the frame asks. The flag is set again at the end either
    // way.
    if (client.protocol.g_bTimeLimit) {
        client.protocol.g_bTimeLimit = false;
        table::FreeStartButton(client.buttons);
        MarkNoDeal(client.protocol);
        client.buttons.localReady = false;
        settle::MarkTableToClear(client.settle);
        const int seconds = client.tableState.FastTurn ? 1 : leave->tenSecondCountdown ? 10 : 12;
        settle::StartReadyCountdown(client, seconds, ui::kBlack);
    }
    // The keep-alive timer is started only if it is not already running, so a repeated leave does
    // not restart its period.
    if (!client.ports.timers.IsRunning(platform::TimerId::KeepAlive))
        client.ports.timers.Start(platform::TimerId::KeepAlive, kKeepAliveMs);
    client.protocol.g_bTimeLimit = true;
}

void HandleTableClosed(app::Client& client, const net::GameFrame& frame) {
    const std::optional<wire::TableClosed> closed = wire::ReadTableClosed(frame);
    if (!closed)
        return;
    // The deal ends at once, while the plugin close and the notice wait for the pause to run out,
    // in FinishTableClosed.
    MarkNoDeal(client.protocol);
    if (!client.tableState.FastTurn)
        settle::ShowCentred(client.tableWindow.window, client.heroWindow.window);
    StartPause(client, PausedFlow::TableClosed, kBoardsPauseMs);
    // The text is stored after StartPause, because starting over a pending pause resumes it and
    // clears the whole Pause, text included.
    client.protocol.pause.tableClosedText = closed->text;
}

void FinishTableClosed(app::Client& client, const std::string& text) {
    props::CloseWhenTableClosed(client);
    client.otherExitWindow.Label1.caption = text;
    shell::ShowOtherExit(client);
}

void HandlePlayerReady(app::Client& client, const net::GameFrame& frame) {
    const std::optional<wire::PlayerReady> ready = wire::ReadPlayerReady(frame);
    if (!ready)
        return;
    const std::string account = seats::AccountText(ready->account);
    if (ready->ready) {
        for (std::size_t p = 0; p < 4; ++p) {
            // Only occupied positions (those with a nickname caption) whose seat name matches the
            // account get the ready mark. A not-ready frame marks nothing.
            if (client.tableWindow.Nid[p].caption.empty() ||
                client.tableState.seats[p].name != account)
                continue;
            table::ShowReadyMark(client.tableWindow, static_cast<int>(p));
        }
    }
    if (OthersAllReady(client) && !client.protocol.dealStartedSinceLogin)
        ClearForFirstDeal(client);
}

}  // namespace vantry::protocol

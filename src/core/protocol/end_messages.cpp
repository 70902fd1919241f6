// The end of a deal: settlement records and the table status between deals.

#include "props/plugin_host.h"
#include "protocol/handlers.h"
#include "protocol/pause.h"
#include "protocol/wealth_display.h"
#include "rules/table_state.h"
#include "seats/players.h"
#include "session/leave.h"
#include "settle/board_input.h"
#include "settle/settlement.h"
#include "shell/ad_panes.h"
#include "shell/exit_flows.h"
#include "table/clock.h"
#include "table/layout.h"
#include "table/seat_players.h"
#include "ui/list_box.h"

namespace vantry::protocol {

void HandleSettlementRecord(app::Client& client, const net::GameFrame& frame) {
    const std::optional<wire::Settlement> record = wire::ReadSettlement(frame);
    if (!record)
        return;
    net::ConnectionState& net = client.net;
    // From the first record on, players leaving wait until the board is built
    // or the next deal starts, and the frames of the chest show are kept.
    if (!net.holdPlayerLeave) {
        for (net::HeldFrame& held : net.held)
            held = {net::GameFrame{}, true};
        net::HoldPlayerLeaves(net);
    }
    table::HideClock(client.tableWindow);
    rules::StopPlayClock(client.tableState);
    for (ui::Control& list : client.scoreWindow.State)
        ui::ClearList(list);

    props::PropsState& props = client.props;
    if (props.Prop_GameDllState <= 0) {
        settle::BuildSettlementBoard(client, *record);
    } else if (++props.ChestRecordCount < 4) {
        settle::BuildSettlementBoard(client, *record);
    } else {
        // The plugin shows its chests first; the board is built when it is done.
        for (ui::Control& list : client.scoreWindow.State)
            ui::ClearList(list);
        props.ChestRecordCount = 0;
        props.ShowState = 1;
        props.ShowPending = true;
        props::ForgetDealLines(props);
        props::InitShowEnd(client);
        client.settle.KeptRecord = *record;
    }
    client.players.seatedCount = 0;
}

namespace {

void ShowSecondPane(app::Client& client) {
    shell::ShowAdPane(client, platform::WebPaneId::Second);
}

void EmptySeat(app::Client& client, std::size_t p) {
    if (client.tableState.seats[p].name.empty())
        return;
    table::ClearPlayer(client, static_cast<int>(p));
    props::ClearUser(client, static_cast<int>(p));
    ui::TableWindow::ClearLine(client.tableWindow.Sysmsg[0]);
    client.scoreWindow.ID[p].caption.clear();
    client.scoreWindow.Tou[p].picture = {};
}

// The local player has too few coins: the table is closed for them.
void LeaveForCoins(app::Client& client, std::uint8_t changeRoomSeats) {
    ui::Window& main = client.tableWindow.window;
    settle::ShowCentred(main, client.scoreWindow.window);
    const bool changeRoom = (changeRoomSeats & rules::OwnSeatBit(client.tableState)) != 0;
    client.otherExitWindow.Label1.caption = changeRoom
                                                ? "您的金币不够，请更换房间或充值后继续游戏！"
                                                : "您的金币不够，请领取低保或充值后继续游戏！";
    if (!main.minimized) {
        shell::ShowOtherExit(client);
    }
    for (std::size_t p = 1; p < 4; ++p)
        EmptySeat(client, p);
    client.ports.timers.Stop(platform::TimerId::KeepAlive);
    settle::StopReadyCountdown(client.settle.ready);
    net::StopLinkCheck(client.net);
    MarkNoDeal(client.protocol);
    settle::MarkTableToClear(client.settle);

    client.ports.socket.Close();
    if (!main.minimized) {
        settle::ShowCentred(main, client.heroWindow.window);
        settle::ShowCentred(main, client.scoreWindow.window);
    }
    // The boards stay two seconds before the table is left.
    StartPause(client, PausedFlow::LeaveForCoins, kBoardsPauseMs);
}

}  // namespace

void FinishLeavingForCoins(app::Client& client) {
    client.net.receive.ResetIndices();
    client.net.transmit.ResetIndices();
    client.players.seatedCount = 0;
    shell::ShowOtherExit(client);

    session::LeaveTable(client);
    props::CloseWhenTableClosed(client);
}

namespace {

void ShowTableStatus(app::Client& client, const wire::TableStatus& status) {
    settle::SettleState& settle = client.settle;
    if (client.protocol.g_bTimeLimit) {
        client.protocol.g_bTimeLimit = false;
        if (status.randomSeating)
            settle.randomSeating = true;
        table::PlaceClockBesideWealth(client);
        settle.noticePlaced = true;
        if (status.showShuffleNotice) {
            table::StartShuffleNotice(client);
            ShowSecondPane(client);
        }
    }
    if (status.showShuffleNotice || settle.WealthMultiplier == 0) {
        table::HideWealthMultiplier(client.tableWindow);
        return;
    }
    settle.WealthMultiplier = static_cast<std::int32_t>(status.wealthMultiplier);
    ShowWealthMultiplier(client, settle.WealthMultiplier);
}

void LeaveForLackOfCoins(app::Client& client, const wire::OutOfCoins& leaving) {
    settle::SettleState& settle = client.settle;

    settle::CloseSeatChangeNotice(client);
    // Every leaving player is named in turn; the local player's own leaving
    // comes after the loop, so that the others are named while their seats
    // still hold their names.
    bool ownSeatLeaves = false;
    for (std::uint8_t bit : {1, 2, 4, 8}) {
        if ((leaving.seats & bit) == 0)
            continue;
        const int p = rules::ScreenPosition(bit, rules::OwnSeatBit(client.tableState));
        ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0],
                                 "玩家" +
                                     client.players.records[static_cast<std::size_t>(p)].nickname +
                                     "金币不够，退出游戏！");
        settle::MarkTableToClear(settle);
        MarkNoDeal(client.protocol);
        ownSeatLeaves = ownSeatLeaves || p == 0;
    }
    if (ownSeatLeaves)
        LeaveForCoins(client, leaving.roomChangeSeats);
}

}  // namespace

// Sub-codes 1 and 2 from the server mean nothing to the client.
void HandleTableStatus(app::Client& client, const net::GameFrame& frame) {
    if (const std::optional<wire::TableStatus> status = wire::ReadTableStatus(frame))
        return ShowTableStatus(client, *status);
    if (const std::optional<wire::OutOfCoins> leaving = wire::ReadOutOfCoins(frame))
        return LeaveForLackOfCoins(client, *leaving);
}

}  // namespace vantry::protocol

/*
 * Clears a table after leaving it or losing the server. ResetTable first stops the table's work
 * and drops the connection, then empties all four seats, the boards and the chat, closes the props
 * plugin when it is loaded, minimises the table window and puts the start button, auto-play, hover
 * marks and exit windows back to their starting state. EmptyTable sets the settlement's clear
 * mark, runs ResetTable in full and then also resets the seat hands and clears the table's cards.
 */
#include "shell/reset_table.h"

#include "chat/chat_box.h"
#include "props/plugin_host.h"
#include "rules/table_state.h"
#include "session/leave.h"
#include "settle/board_input.h"
#include "settle/records.h"
#include "shell/ad_panes.h"
#include "shell/exit_flows.h"
#include "shell/main_frame.h"
#include "table/auto_play.h"
#include "table/bubbles.h"
#include "table/layout.h"
#include "table/pictures.h"
#include "table/seat_players.h"

namespace vantry::shell {
namespace {

// The deal is marked as not running and the start button is rested before the connection work
// stops and the connection is dropped.
void StopTableWork(app::Client& client) {
    protocol::MarkNoDeal(client.protocol);
    table::RestStartButton(client.buttons);
    session::StopConnectionWork(client);
    table::StopBubbleTimeout(client.tableState);
    // Every Sysmsg line is cleared, so no message from the lost session stays on the emptied
    // table.
    for (ui::Control& line : client.tableWindow.Sysmsg)
        ui::TableWindow::ClearLine(line);
    session::DropConnection(client);
    net::ReleasePlayerLeaves(client.net);
}

void EmptySeats(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    // Seats 0 to 3 are each emptied in the labels, the rules state and the player list; at is the
    // same seat as an unsigned index for the arrays.
    for (int p = 0; p < 4; ++p) {
        const auto at = static_cast<std::size_t>(p);
        table::EmptySeatLabels(t, p);
        rules::EmptySeat(client.tableState, p);
        seats::ForgetPlayer(client.players, at);
        t.btnJiaofen[at].visible = false;
        table::HideBubble(t, p);
        table::HideReadyMark(t, p);
    }
    // The score and hero boards and the records are emptied together, with the path of the records
    // file from settle::InfoFilePath.
    settle::EmptyBoards(client.scoreWindow, client.heroWindow, client.records,
                        settle::InfoFilePath(client));
    // topRow goes back to 0 along with the rows, so the talk box does not point past an empty
    // list.
    client.Talk.Text1.rows.clear();
    client.Talk.Text1.topRow = 0;
    chat::EmptyChatBox(client);
    client.players.seatedCount = 0;
}

}  // namespace

void ResetTable(app::Client& client) {
    StopTableWork(client);
    EmptySeats(client);
    // The plugin is closed only while its state is above zero; at zero or below it is left alone.
    if (client.props.Prop_GameDllState > 0)
        props::ClosePlugin(client, 0);

    ui::TableWindow& t = client.tableWindow;
    MinimizeTableWindow(t);
    client.tableView.timeoutsInARow = 0;
    client.tableView.BossKeyStop = false;
    table::SetAutoPlay(client, false);
    client.hover.imgword1 = false;
    client.hover.imgword2 = false;
    client.otherExitWindow.window.visible = false;
    CloseExitConfirmation(client);
    // The start button shows its Start face again and startNotPressed is set, as before a first
    // press.
    table::ShowStartFace(t.AnNiu[ui::AnNiuStart], client.pictures, table::StartFace::Start);
    client.buttons.startNotPressed = true;
    table::HideWealthMultiplier(t);
    HideAdPane(t, platform::WebPaneId::Second);
    // The seat wealth values are reset to their defaults.
    client.protocol.seatWealth = {};
}

void EmptyTable(app::Client& client) {
    // The clear mark is set first; ResetTable then runs unchanged before the hands and the table's
    // cards are cleared.
    settle::MarkTableToClear(client.settle);
    ResetTable(client);
    table::ResetSeatHands(client);
    table::ClearTable(client);
}

}  // namespace vantry::shell

// The deal start, and a seat's hand turned face up.

#include "deal_log/deal_log.h"
#include "net/send_frame.h"
#include "props/chest_show.h"
#include "protocol/handlers.h"
#include "rules/table_state.h"
#include "settle/settlement.h"
#include "shell/exit_flows.h"
#include "shell/lobby.h"
#include "shell/main_frame.h"
#include "table/action_buttons.h"
#include "table/layout.h"
#include "table/played_cards.h"
#include "table/seat_players.h"
#include "text/gbk.h"

namespace vantry::protocol {
namespace {

// What a deal needs to see of the table, in design pixels: the hand, the play
// and declaration buttons above it and the clock beside them.
constexpr int kPlayAreaLeft = 380;
constexpr int kPlayAreaTop = 460;
constexpr int kPlayAreaRight = 900;
constexpr int kPlayAreaBottom = 700;

// Scales the design-pixel play area by the app's scale factors and offsets it by the main window's
// corner. It then tests the board rectangle for overlap with strict comparisons, so a board that
// only touches an edge does not count. With ScaleX 1.5 and main.left 100, the area runs from 670
// to 1450 horizontally.
bool CoversHandOrButtons(const app::Client& client, const ui::Window& board) {
    const ui::Window& main = client.tableWindow.window;
    const int left = main.left + static_cast<int>(kPlayAreaLeft * client.app.ScaleX);
    const int right = main.left + static_cast<int>(kPlayAreaRight * client.app.ScaleX);
    const int top = main.top + static_cast<int>(kPlayAreaTop * client.app.ScaleY);
    const int bottom = main.top + static_cast<int>(kPlayAreaBottom * client.app.ScaleY);
    return board.left < right && board.left + board.width > left && board.top < bottom &&
           board.top + board.height > top;
}

void StartDeal(app::Client& client, const wire::DealStart& deal) {
    deal_log::OnDealStart(client, deal);
    net::ConnectionState& net = client.net;
    // The plugin frames kept back at the end of the last deal go first.
    for (net::HeldFrame& held : net.held) {
        // A slot of type 0 is empty. A slot still marked hold waits for a later deal and is
        // skipped.
        if (held.frame.Type() == 0 || held.hold)
            continue;
        net::SendFrame(net, held.frame);
        held.frame = {};
    }
    net.holdPlayerLeave = false;
    // Only slot 1 loses its hold here, so its frame goes out on a later pass. The other slots keep
    // whatever mark they had.
    net.held[1].hold = false;
    client.protocol.dealStartedSinceLogin = true;

    settle::DealSnapshot& snapshot = client.settle.snapshot;
    // The cash captions are copied before ClearTable runs below.
    for (std::size_t p = 0; p < 4; ++p)
        snapshot.cashCaptions[p] = client.tableWindow.Cash[p].caption;
    rules::TableState& state = client.tableState;
    state.AnnouncedKind = 0;
    state.PlayMessageCount = 0;
    table::ClearTable(client);
    props::ResetPluginShow(client);

    shell::LobbyNotify(client, shell::msg::kDealStarted);
    // Restoring a minimized window can end the client. In that case the rest of the deal setup is
    // skipped.
    if (client.tableWindow.window.minimized && !state.FastTurn) {
        shell::OnMainWindowRestored(client);
        if (client.app.ended)
            return;
    }
    // Positions 1 to 3 fill name slots 0 to 2; position 0 is not copied.
    for (std::size_t p = 1; p < 4; ++p)
        snapshot.accountNames[p - 1] = state.seats[p].name;
    client.protocol.dealKey = deal.dealKey;
    client.protocol.g_bTimeLimit = true;
    client.ports.timers.Stop(platform::TimerId::KeepAlive);
    shell::CloseExitConfirmation(client);
    // A board that covers the new hand or its buttons goes while the clocks
    // run; one the player put aside stays open.
    for (ui::Window* board : {&client.scoreWindow.window, &client.heroWindow.window})
        if (board->visible && CoversHandOrButtons(client, *board))
            board->visible = false;

    settle::StopReadyCountdown(client.settle.ready);
    rules::StopPlayClock(state);
    for (int p = 0; p < rules::kPositions; ++p)
        table::HideReadyMark(client.tableWindow, p);
    rules::ResetForNewDeal(state);
    snapshot.FeeLabelOnly = deal.feeLabelOnly;
    snapshot.FeeLabel = deal.feeLabel;

    table::ShowDealtHand(client, deal);

    MarkDealStarted(client.protocol);
    table::RestStartButton(client.buttons);
    settle::WithdrawContinuePrompt(client);
    state.RevealedSeat = rules::kNoRevealedSeat;
    state.MustLead = false;
    client.tableView.showingCurrentTrick = true;

    ui::TableWindow& t = client.tableWindow;
    ui::Control& previousTrick = t.Operation[ui::OperationPreviousTrick];
    previousTrick.visible = previousTrick.enabled = true;
    t.zorder.BringToFront(t.Bank);
    // With a wealth multiplier of 0, the snapshot keeps "1" instead of the label's caption.
    snapshot.DealWealthText =
        client.settle.WealthMultiplier != 0 ? client.tableWindow.lbwealth.caption : "1";
}

}  // namespace

// The own turn ends before the frame is read, so even a frame the reader refuses ends it. A frame
// with shownHand set reveals a seat's hand instead of starting a deal. RevealedSeat is set for any
// position, but position 0 is not redrawn.
void HandleDealStart(app::Client& client, const net::GameFrame& frame) {
    rules::EndOwnTurn(client.tableState);
    const std::optional<wire::DealStart> deal = wire::ReadDealStart(frame);
    if (!deal)
        return;
    if (!deal->shownHand)
        return StartDeal(client, *deal);
    rules::TableState& state = client.tableState;
    const int p = rules::ScreenPosition(deal->seat, rules::OwnSeatBit(state));
    state.RevealedSeat = static_cast<std::int16_t>(p);
    if (p != 0)
        table::ShowTurnedUpHand(client, *deal, p);
}

}  // namespace vantry::protocol

/*
 * Records the deal in play into client.dealLog.live, but only while the dealLog option is on. Each
 * handler call adds to the record and redraws the window. At settlement the last trick is closed,
 * the seats' results are filled in from the settlement store and the file is saved. A replay loads
 * a saved deal into client.dealLog.replay and turns the same window into a trick-by-trick view.
 * While `replay.active` is set, Refresh leaves the window alone. EndReplay restores the window's
 * earlier visibility and shows the live deal again, so any entry point that hides the window ends
 * a running replay first.
 */
#include "deal_log/deal_log.h"

#include <array>

#include "rules/cards.h"
#include "rules/table_state.h"
#include "table/layout.h"
#include "table/pictures.h"
#include "ui/list_box.h"
#include "wire/codes.h"

namespace vantry::deal_log {
namespace {

bool On(const app::Client& client) {
    return client.app.options.dealLog;
}

std::string Folder(const app::Client& client) {
    return client.ports.process.Files().recordsDir;
}

// The window on the left of the table, below the players' bar: clear of the
// hand, and of the cards the seats play.
void PlaceWindow(app::Client& client) {
    const ui::Window& main = client.tableWindow.window;
    ui::DealLogWindow& w = client.dealLogWindow;
    w.left = main.left + table::ScaledX(client.app, 12);
    w.top = main.top + table::ScaledY(client.app, 120);
}

void ShowLive(app::Client& client) {
    const DealLogState& log = client.dealLog;
    ui::DealLogWindow& w = client.dealLogWindow;
    // Before any deal has started, `deal` is 0 and a fixed title is shown instead of a numbered
    // one.
    w.title.caption = log.live.deal > 0 ? "第" + std::to_string(log.live.deal) + "局" : "牌局记录";
    // All rows are rebuilt from the record on each call, and the selection is cleared. Scrolling
    // to the end keeps the newest declaration or play in view.
    w.lines.rows = Lines(log.live).rows;
    w.lines.selectedRow = -1;
    ui::ScrollListToEnd(w.lines);
    // The replay's stepping buttons and card area are hidden, and the close button goes back to
    // plain closing.
    w.previous.visible = w.next.visible = false;
    w.close.caption = "关闭";
    w.ShowReplayArea(false);
}

// The window follows the deal in play unless a replay has it.
void Refresh(app::Client& client) {
    if (!client.dealLog.replay.active)
        ShowLive(client);
}

std::string Name(const DealRecord& record, int p) {
    const std::string& nickname = record.players[static_cast<std::size_t>(p)];
    return nickname.empty() ? std::to_string(p) + "号位" : nickname;
}

// Each seat's cards of the trick, in the order they were put down, beside
// the seat's name.
void DrawTrick(app::Client& client) {
    const Replay& replay = client.dealLog.replay;
    ui::DealLogWindow& w = client.dealLogWindow;
    w.ShowReplayArea(true);
    for (int p = 0; p < kSeats; ++p)
        w.replaySeat[static_cast<std::size_t>(p)].caption = Name(replay.record, p);
    for (ui::Control& card : w.replayCard)
        card.visible = false;
    if (replay.trick < 0 || replay.trick >= static_cast<int>(replay.record.tricks.size()))
        return;
    // Counts how many card pictures each seat has used in this trick. Cards past kReplayCards for
    // a seat are dropped, and plays at positions outside 0..kSeats-1 are skipped.
    std::array<int, kSeats> shown{};
    for (const LoggedPlay& play :
         replay.record.tricks[static_cast<std::size_t>(replay.trick)].plays) {
        if (play.position < 0 || play.position >= kSeats)
            continue;
        int& k = shown[static_cast<std::size_t>(play.position)];
        for (const wire::Card& card : play.cards) {
            if (k >= ui::DealLogWindow::kReplayCards)
                break;
            const int code = rules::PictureCode(rules::CardCodeOf(card));
            // A file may name a card no picture shows: it is left out.
            if (code < 0 || code >= static_cast<int>(client.pictures.card.size()))
                continue;
            ui::Control& c = w.ReplayCard(play.position, k++);
            table::SetResourcePicture(c, client.pictures.card[static_cast<std::size_t>(code)]);
            c.visible = true;
            // Raised in front so that each later card of the same seat is drawn over the earlier
            // ones.
            w.zorder.BringToFront(c);
        }
    }
}

void ShowReplay(app::Client& client) {
    const Replay& replay = client.dealLog.replay;
    ui::DealLogWindow& w = client.dealLogWindow;
    const LogLines lines = Lines(replay.record);
    const int tricks = static_cast<int>(replay.record.tricks.size());
    std::string title = "回放第" + std::to_string(replay.record.deal) + "局 ";
    if (tricks == 0) {
        title += "没有出牌";
    } else {
        // The title counts tricks from 1. For example, trick index 0 of 3 reads 1/3.
        title += "第" + std::to_string(replay.trick + 1) + "/" + std::to_string(tricks) + "墩";
        const int winner = replay.record.tricks[static_cast<std::size_t>(replay.trick)].winner;
        if (winner >= 0)
            title += " " + Name(replay.record, winner) + "赢";
    }
    w.title.caption = title;
    w.lines.rows = lines.rows;
    // trickRows holds the header row of each trick. StartReplay sets `trick` to 0 and StepReplay
    // clamps it, so the index is valid whenever there are tricks. With no tricks nothing is
    // selected.
    w.lines.selectedRow = tricks > 0 ? lines.trickRows[static_cast<std::size_t>(replay.trick)] : -1;
    ui::ScrollListTo(w.lines, w.lines.selectedRow);
    w.previous.visible = w.next.visible = true;
    // On the first trick, only `next` is enabled, and only if there is a second trick. On the last
    // trick, only `previous` is enabled.
    w.previous.enabled = replay.trick > 0;
    w.next.enabled = replay.trick + 1 < tricks;
    w.close.caption = "结束回放";
    DrawTrick(client);
}

void SayWhy(app::Client& client, const std::string& line) {
    ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], line);
}

}  // namespace

void OnDealStart(app::Client& client, const wire::DealStart& deal) {
    if (!On(client))
        return;
    DealLogState& log = client.dealLog;
    // The record is reset here, so a deal left unsettled is dropped rather than saved.
    log.live = {};
    // The deal is numbered one past the records board's current count. At settlement the number is
    // taken again from the board, which by then has counted this deal.
    log.live.deal = client.records.DealNumber + 1;
    for (std::size_t p = 0; p < kSeats; ++p)
        log.live.players[p] = client.players.records[p].nickname;
    log.live.hand = deal.cards;
    log.recording = true;
    Refresh(client);
}

void OnDeclaration(app::Client& client, int position, const wire::Declaration& declaration) {
    if (!On(client) || !client.dealLog.recording)
        return;
    AddDeclaration(client.dealLog.live, position, declaration.code, declaration.cards);
    Refresh(client);
}

void OnPlay(app::Client& client, int position, const wire::PlayBroadcast& play) {
    if (!On(client) || !client.dealLog.recording)
        return;
    AddPlay(client.dealLog.live, position, play.cards, wire::play_sub::OpensTrick(play.subCode));
    Refresh(client);
}

void OnDealSettled(app::Client& client) {
    if (!On(client))
        return;
    // The replay button is shown after any settlement while the log is on, even if no deal start
    // was recorded.
    client.heroWindow.replayButton.visible = true;
    DealLogState& log = client.dealLog;
    if (!log.recording)
        return;
    log.recording = false;
    DealRecord& record = log.live;
    // The trick still open at the end gets its winner here, because no later play will close it.
    CloseLastTrick(record);
    record.deal = client.records.DealNumber;
    record.results.assign(kSeats, 0.0);
    const std::uint8_t own = rules::OwnSeatBit(client.tableState);
    for (const wire::Settlement& s : client.settle.SettlementStore) {
        // Settlement seats are turned into screen positions relative to the own seat, the same
        // positions the plays were recorded by.
        const int p = rules::ScreenPosition(s.seat, own);
        if (p < 0 || p >= kSeats)
            continue;
        const auto amount = static_cast<double>(s.finalAmount);
        // For example, a finalAmount of 50 gives +50 when coinResult is 1, -50 when it is 0, and 0
        // for any other value.
        record.results[static_cast<std::size_t>(p)] = s.coinResult == 1   ? amount
                                                      : s.coinResult == 0 ? -amount
                                                                          : 0.0;
    }
    SaveDeal(Folder(client), record);
    Refresh(client);
}

bool StartReplay(app::Client& client, int deal) {
    if (!On(client))
        return false;
    // The file is read first, so that a refused file leaves any running replay and the window as
    // they are.
    ReadResult read = LoadDeal(Folder(client), deal);
    if (!read.record) {
        SayWhy(client, "第" + std::to_string(deal) + "局不能回放：" + read.error + "。");
        return false;
    }
    // Ending the current replay first restores the window's earlier visibility. Then
    // windowWasVisible records the state from before any replay, not the state a previous replay
    // opened.
    EndReplay(client);
    Replay& replay = client.dealLog.replay;
    replay.windowWasVisible = client.dealLogWindow.visible;
    replay.record = std::move(*read.record);
    replay.trick = 0;
    replay.active = true;
    if (!client.dealLogWindow.visible) {
        PlaceWindow(client);
        client.dealLogWindow.visible = true;
    }
    ShowReplay(client);
    return true;
}

void StepReplay(app::Client& client, int by) {
    Replay& replay = client.dealLog.replay;
    if (!replay.active)
        return;
    const int tricks = static_cast<int>(replay.record.tricks.size());
    // With no tricks the range is [0, 0]. For example, with 5 tricks, a step of +1 from trick 4
    // stays at 4.
    replay.trick = std::clamp(replay.trick + by, 0, std::max(0, tricks - 1));
    ShowReplay(client);
}

void EndReplay(app::Client& client) {
    Replay& replay = client.dealLog.replay;
    if (!replay.active)
        return;
    replay.active = false;
    replay.record = {};
    // The window is hidden again only if the replay opened it. The live view is drawn even when
    // the window stays hidden.
    client.dealLogWindow.visible = replay.windowWasVisible;
    ShowLive(client);
}

void ToggleWindow(app::Client& client) {
    ui::DealLogWindow& w = client.dealLogWindow;
    if (w.visible) {
        // Ending the replay first clears the replay state, so the window opens on the live deal
        // next time.
        EndReplay(client);
        w.visible = false;
        return;
    }
    PlaceWindow(client);
    Refresh(client);
    w.visible = true;
}

bool OnDealLogKey(app::Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event) {
    // Only L with no Shift counts. Outside the table, only focus inside the deal log's own window
    // counts.
    if (!On(client) || event.keyCode != kDealLogKey || event.shift != 0)
        return false;
    // The chat box is excluded, so that typing the letter L there is not taken as the shortcut.
    const bool onTable = focus.window == "MainForm" && focus.name != "Chat";
    if (!onTable && focus.window != "dealLog")
        return false;
    ToggleWindow(client);
    return true;
}

bool OnDealLogMouse(app::Client& client, const ui::ControlRef& control,
                    const ui::MouseEvent& event) {
    // Only clicks act, but every event on the replay button is consumed.
    if (control.Is("Hero", "replayButton")) {
        if (event.action != ui::MouseAction::Click)
            return true;
        const int row = client.heroWindow.Num.selectedRow;
        if (row < 0)
            SayWhy(client, "请先在英雄榜上选择一局。");
        else
            StartReplay(client, row + 1);
        return true;
    }
    if (control.window != "dealLog")
        return false;
    // Events on the deal log's window are consumed even when the log is off or the event is not a
    // click.
    if (event.action != ui::MouseAction::Click || !On(client))
        return true;
    if (control.name == "previous")
        StepReplay(client, -1);
    else if (control.name == "next")
        StepReplay(client, +1);
    else if (control.name == "close" && client.dealLog.replay.active)
        EndReplay(client);
    else if (control.name == "close")
        client.dealLogWindow.visible = false;
    return true;
}

void OnDealLogWindowChange(app::Client& client, ui::WindowChange change) {
    ui::DealLogWindow& w = client.dealLogWindow;
    if (change == ui::WindowChange::CloseRequested) {
        // Closing from the window frame ends a running replay the same way the close button does,
        // then hides the window even if the replay opened it.
        EndReplay(client);
        w.visible = false;
    } else {
        // Any change other than a close request sets or clears the minimized flag.
        w.minimized = change == ui::WindowChange::Minimized;
    }
}

}  // namespace vantry::deal_log

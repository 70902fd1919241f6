/*
 * Turns the four settlement records of a deal into the settlement board, then runs the ready
 * countdown that leads to the next deal. BuildSettlementBoard stores the records as they arrive,
 * and the fourth one triggers ShowBoard. ShowBoard builds the board from the records and the
 * deal-start snapshot, reveals the other hands and updates each player's coins and the records
 * board. It then saves the board to the info file and starts the countdown. StepReadyCountdown
 * acts each time 20 ticks have gathered and, at zero, calls ContinueToNextDeal, which the continue
 * click also calls; that function clears the table once and sends the table request.
 */
#include "settle/settlement.h"

#include "deal_log/deal_log.h"
#include "net/send_frame.h"
#include "props/plugin_host.h"
#include "rules/table_state.h"
#include "seats/players.h"
#include "settle/board_input.h"
#include "settle/records.h"
#include "settle/settlement_board.h"
#include "shell/ad_panes.h"
#include "sound/sound.h"
#include "table/action_buttons.h"
#include "table/clock.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/pictures.h"
#include "table/seat_players.h"

namespace vantry::settle {
namespace {

// Twenty 50 ms ticks make one second of the ready countdown.
constexpr int kTicksPerSecond = 20;
constexpr const char* kContinuePrompt = "请点击【继续】按钮继续游戏！";
constexpr const char* kStartsSoon = "游戏将在15秒内开始";

// Index 0..19 gives picture 240..259; any other index gives 0, which sets no picture.
int AvatarPicture(int index) {
    return index >= 0 && index < 20 ? 240 + index : 0;
}

// Gathers what BuildBoard needs from the deal-start snapshot, the players and the plugin state.
// positionOf captures the own seat bit by value and turns a record's seat bits into a screen
// position relative to that seat.
BoardInputs InputsFor(const app::Client& client) {
    BoardInputs in;
    const DealSnapshot& deal = client.settle.snapshot;
    in.startCoinCaptions = deal.cashCaptions;
    for (std::size_t p = 0; p < 4; ++p)
        in.nicknames[p] = client.players.records[p].nickname;
    in.dealWealthText = deal.DealWealthText;
    in.wealthMultiplier = client.settle.WealthMultiplier;
    in.feeLabel = deal.FeeLabel;
    in.feeLabelOnly = deal.FeeLabelOnly;
    in.propsLines = client.props.PropsLines;
    in.propsBonus = client.props.PropsBonus;
    const std::uint8_t own = rules::OwnSeatBit(client.tableState);
    in.positionOf = [own](std::uint8_t bits) { return rules::ScreenPosition(bits, own); };
    return in;
}

// The cards left in another player's hand, turned face up.
void RevealHand(app::Client& client, int p, const wire::Settlement& r) {
    // Position 0 is the player's own hand, and RevealedSeat is already shown face up, so both are
    // skipped.
    if (p == 0 || p == client.tableState.RevealedSeat)
        return;
    rules::SeatDisplay& seat = client.tableState.seats[static_cast<std::size_t>(p)];
    // At most kHandSlots cards are taken; any further cards in the record are dropped.
    const int count = std::min<int>(static_cast<int>(r.remaining.size()), rules::kHandSlots);
    seat.count = static_cast<std::int16_t>(count);
    // The record's cards are taken whole, tag included, as the server sent them.
    for (int j = 0; j < count; ++j) {
        const wire::Card& card = r.remaining[static_cast<std::size_t>(j)];
        seat.slots[static_cast<std::size_t>(j)].card =
            rules::MakeCard(card.suit, card.rank, card.id, card.tag);
    }
    // An empty remaining hand sets the count to 0 and skips the sort.
    if (count >= 1)
        table::SortAndShowPlain(client, p, count, 0);
}

void ApplyToPlayer(app::Client& client, const wire::Settlement& r, const PlayerOutcome& out) {
    const auto p = static_cast<std::size_t>(out.position);
    seats::PlayerRecord& player = client.players.records[p];
    // coinResult 1 is a win and 0 a loss; any other value changes neither the counts nor the
    // coins.
    if (out.coinResult == 1) {
        ++player.wins;
        player.coins += out.finalAmount;
    } else if (out.coinResult == 0) {
        ++player.losses;
        player.coins -= out.finalAmount;
    }
    // Coins are floored at 0, so a loss larger than the balance leaves 0.
    if (player.coins < 0)
        player.coins = 0;
    // Only levels 1..40 index kLevelNames; any other level leaves the shown level unchanged.
    if (r.level >= 1 && r.level <= 40)
        table::ShowSeatLevel(client.tableWindow, out.position, kLevelNames[r.level]);
    table::ShowSeatCoins(client.tableWindow, out.position, player.coins, r.goldCoins);
}

void SaveBoard(app::Client& client) {
    std::array<SeatIdentity, 4> seats;
    for (std::size_t p = 0; p < 4; ++p) {
        const seats::JoinEntry& entry = client.players.joinTable[p];
        seats[p].name = entry.nickname;
        seats[p].pictureIndex =
            entry.avatarIndex.empty() ? -1 : std::atoi(entry.avatarIndex.c_str());
    }
    // The size check runs before this save, as it does before the load in ShowRecordedDeal.
    SetAsideOversizedInfoFile(client);
    files::classIniFile file(InfoFilePath(client));
    // FinishDealRow has already advanced DealNumber, so this section matches the Num row just
    // added.
    SaveDealRecord(file, client.scoreWindow, client.records.DealNumber, seats);
}

void ShowBoard(app::Client& client) {
    SettleState& settle = client.settle;
    for (ui::Control& fan : client.tableWindow.shanImage)
        fan.visible = false;
    for (ui::Control& badge : client.tableWindow.first)
        badge.visible = false;
    // The loop below pairs outcomes[i] with SettlementStore[i], which is why RevealHand and
    // ApplyToPlayer take the record with the same index.
    const Board board = BuildBoard(settle.SettlementStore, InputsFor(client));
    props::ForgetDealLines(client.props);

    ui::ScoreWindow& score = client.scoreWindow;
    // Board lines are appended to the eight lists rather than replacing them. Only the first four
    // lists take the board's colour.
    for (std::size_t i = 0; i < 8; ++i) {
        auto& rows = score.State[i].rows;
        rows.insert(rows.end(), board.State[i].begin(), board.State[i].end());
    }
    for (std::size_t p = 0; p < 4; ++p)
        score.State[p].foreColor = board.stateColor[p];

    for (std::size_t i = 0; i < 4; ++i) {
        const PlayerOutcome& out = board.outcomes[i];
        RevealHand(client, out.position, settle.SettlementStore[i]);
        AddDealResult(client.heroWindow, client.records, out.position, out.finalAmount,
                      out.coinResult == 1);
        ApplyToPlayer(client, settle.SettlementStore[i], out);
    }
    FinishDealRow(client.heroWindow, client.records);
    // The count goes back to 0, so the next deal's records fill the store from slot 0 again.
    settle.arrivals = 0;

    for (std::size_t p = 0; p < 4; ++p) {
        const seats::JoinEntry& entry = client.players.joinTable[p];
        score.ID[p].caption = entry.nickname;
        if (!entry.avatarIndex.empty())
            table::SetResourcePicture(score.Tou[p],
                                      AvatarPicture(std::atoi(entry.avatarIndex.c_str())));
    }
    // In fast turn the board is built and saved but not shown.
    if (!client.tableState.FastTurn)
        ShowCentred(client.tableWindow.window, score.window);

    ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], kContinuePrompt);
    table::OfferContinue(client);
    protocol::MarkNoDeal(client.protocol);
    // The table stays uncleared here; ContinueToNextDeal clears it before the next deal.
    MarkTableToClear(settle);
    ui::TableWindow::SetLine(client.tableWindow.Sysmsg[1], kStartsSoon);
    net::ReleasePlayerLeaves(client.net);

    // The countdown starts green and turns red in its last five seconds.
    StartReadyCountdown(client, kReadySeconds, ui::kGreen);
    sound::PlayEffect(client.sound, client.ports.sound, sound::Effect::Settlement);
    SaveBoard(client);
    deal_log::OnDealSettled(client);

    // The board is out: a plugin whose table closed meanwhile is shut down now.
    client.props.ShowState = 2;
    if (client.props.CloseAfterBoard) {
        client.props.CloseAfterBoard = false;
        props::ClosePlugin(client, 0);
    }
}

}  // namespace

void BuildSettlementBoard(app::Client& client, const wire::Settlement& record) {
    SettleState& settle = client.settle;
    // arrivals is the store index and is reset only in ShowBoard. Records one to three just wait,
    // and the fourth shows the board.
    settle.SettlementStore[static_cast<std::size_t>(settle.arrivals)] = record;
    if (++settle.arrivals < 4)
        return;
    ShowBoard(client);
}

void StartReadyCountdown(app::Client& client, int seconds, ui::Color color) {
    ReadyCountdown& ready = client.settle.ready;
    // ticks starts at 0, so the first second goes down a full 20 ticks later.
    ready = {true, seconds, 0};
    table::ShowClock(client.tableWindow, seconds, color);
}

void StopReadyCountdown(ReadyCountdown& ready) {
    ready.on = false;
    ready.ticks = 0;
}

bool StepReadyCountdown(app::Client& client) {
    ReadyCountdown& ready = client.settle.ready;
    // Once 20 ticks have gathered, the counter restarts even when the countdown is off or the
    // login is not accepted, so ticks never pile up.
    if (ready.ticks < kTicksPerSecond)
        return false;
    ready.ticks = 0;
    if (!ready.on || !client.protocol.loginAccepted)
        return false;
    ui::TableWindow& t = client.tableWindow;
    // For example, from 6 the next second shows 5 in red. From 1 it shows 0, and the next deal is
    // asked for in the same step.
    if (ready.seconds > 0) {
        --ready.seconds;
        table::SetClockSeconds(t, ready.seconds, ready.seconds < 6 ? ui::kRed : ui::kGreen);
    }
    // A countdown started at 0 skips the display and continues at its first full second.
    if (ready.seconds > 0)
        return true;
    ContinueToNextDeal(client, NextDealBy::Countdown);
    return true;
}

void ContinueToNextDeal(app::Client& client, NextDealBy by) {
    // Player is the continue click; Countdown is the clock reaching zero.
    const bool player = by == NextDealBy::Player;
    SettleState& settle = client.settle;
    ui::TableWindow& t = client.tableWindow;
    // The start face turns to continue on a click, or on the countdown while the table is still
    // uncleared.
    if (player || !settle.TableCleared)
        table::ShowStartFace(t.AnNiu[ui::AnNiuStart], client.pictures, table::StartFace::Continue);
    if (player) {
        table::ShowReadyMark(t, 0);
        client.buttons.localReady = true;
    }
    StopReadyCountdown(settle.ready);
    table::HideClock(t);
    // The ready frame goes out once: a click on continue now would send another.
    table::RestStartButton(client.buttons);
    // TableCleared makes the clear happen once per deal end: ShowBoard sets it false and
    // ClearTableForNextDeal sets it true.
    if (!settle.TableCleared)
        ClearTableForNextDeal(client);
    // Only between deals does a click ask for the next one.
    if (!player || !client.protocol.dealInProgress) {
        // The countdown always sends the request; a click sends it only between deals.
        net::GameFrame next = wire::BuildTableRequest({rules::OwnSeatBit(client.tableState), true});
        net::SendFrame(client.net, next);
    }
    if (settle.randomSeating && settle.noticePlaced) {
        table::StartShuffleNotice(client);
        shell::ShowAdPane(client, platform::WebPaneId::Second);
        // A click clears the notice's flags; the countdown leaves them as they are.
        if (player)
            settle.randomSeating = settle.noticePlaced = false;
    }
}

void ClearTableForNextDeal(app::Client& client) {
    table::ClearTable(client);
    table::ResetSeatHands(client);
    // Setting the flag lets a later ContinueToNextDeal skip a second clear.
    client.settle.TableCleared = true;
}

void CloseSeatChangeNotice(app::Client& client) {
    table::EndShuffleNotice(client);
    // randomSeating is left set, but ContinueToNextDeal needs both flags, so the notice does not
    // come back until it is placed again.
    client.settle.noticePlaced = false;
    shell::HideAdPane(client.tableWindow, platform::WebPaneId::Second);
}

void WithdrawContinuePrompt(app::Client& client) {
    // A line is emptied only when it holds exactly one row and that row is one of these two
    // prompts; a line with other text keeps everything.
    for (ui::Control& line : client.tableWindow.Sysmsg)
        if (line.rows.size() == 1 &&
            (line.rows[0] == kContinuePrompt || line.rows[0] == kStartsSoon))
            line.rows.clear();
}

}  // namespace vantry::settle

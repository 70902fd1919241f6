/*
 * Fills the seat labels and pop-ups of the table from the player records in client.players.
 * ShowPlayer writes one position's pictures, captions and coin text into the table, score and hero
 * windows, and records its join table entry. ClearPlayer empties those labels for a seat whose
 * player left and frees the seat in the table state and in the players. ShowPlayerInformation
 * places and fills the information pop-up from the same record. The smaller functions each set or
 * clear one label or mark of a seat.
 */
#include "table/seat_players.h"

#include <cmath>
#include <string>
#include <utility>

#include "rules/table_state.h"
#include "seats/players.h"
#include "text/numbers.h"

namespace vantry::table {

void ShowPlayer(app::Client& client, int position) {
    if (position < 0 || position >= rules::kPositions)
        return;
    const auto p = static_cast<std::size_t>(position);
    seats::Players& players = client.players;
    const seats::PlayerRecord& record = players.records[p];
    ui::TableWindow& window = client.tableWindow;

    // The ready mark's picture follows the coin tier and is set even while the mark is hidden.
    window.OK[p].picture =
        ui::Picture{seats::kReadyMarkPictureBase + seats::CoinTier(record.coins), {}, {}};

    // AvatarIndex receives both the record's code and the previous index; the stored result drives
    // every avatar picture and the join entry.
    players.avatarIndex[p] = seats::AvatarIndex(record.avatarCode, players.avatarIndex[p]);
    const int avatarPicture = seats::kAvatarPictureBase + players.avatarIndex[p];
    window.Tou[p].picture = ui::Picture{avatarPicture, {}, {}};

    // The caption shows the title in brackets, then the nickname.
    window.Nid[p].caption = "[" + record.title + "] " + record.nickname;
    ShowSeatCoins(window, position, record.coins, true);
    window.Level[p].caption = record.levelName;
    window.zorder.BringToFront(window.Nid[p]);
    window.zorder.BringToFront(window.Cash[p]);
    window.zorder.BringToFront(window.Level[p]);

    // The score and hero windows show the same nickname and avatar for this position.
    for (auto [id, tou] : {std::pair{&client.scoreWindow.ID[p], &client.scoreWindow.Tou[p]},
                           std::pair{&client.heroWindow.ID[p], &client.heroWindow.Tou[p]}}) {
        id->caption = record.nickname;
        tou->picture = ui::Picture{avatarPicture, {}, {}};
    }
    players.joinTable[p] =
        seats::JoinEntry{record.nickname, std::to_string(players.avatarIndex[p])};
}

void ShowSeatAvatar(ui::TableWindow& t, int position) {
    t.Tou[static_cast<std::size_t>(position)].visible = true;
}

void ShowSeatCoins(ui::TableWindow& t, int position, double coins, bool goldCoins) {
    // The coin text comes from PlainNumber and is followed by the unit that goldCoins selects.
    t.Cash[static_cast<std::size_t>(position)].caption =
        text::PlainNumber(coins) + (goldCoins ? "金币" : "金条");
}

void ShowSeatLevel(ui::TableWindow& t, int position, std::string levelName) {
    ui::Control& level = t.Level[static_cast<std::size_t>(position)];
    level.caption = std::move(levelName);
    t.zorder.BringToFront(level);
}

void EmptySeatLabels(ui::TableWindow& t, int position) {
    const auto p = static_cast<std::size_t>(position);
    t.Tou[p].picture = {};
    t.Nid[p].caption.clear();
    t.Cash[p].caption.clear();
    t.Level[p].caption.clear();
}

void ShowReadyMark(ui::TableWindow& t, int position) {
    ui::Control& mark = t.OK[static_cast<std::size_t>(position)];
    mark.visible = true;
    t.zorder.BringToFront(mark);
}

void HideReadyMark(ui::TableWindow& t, int position) {
    t.OK[static_cast<std::size_t>(position)].visible = false;
}

void ClearPlayer(app::Client& client, int position) {
    // Position 0, the local seat, is never cleared.
    if (position < 1 || position >= rules::kPositions)
        return;
    const auto p = static_cast<std::size_t>(position);
    ui::TableWindow& window = client.tableWindow;
    window.OK[p].visible = false;
    EmptySeatLabels(window, position);
    rules::VacateSeat(client.tableState, position);
    seats::ForgetPlayer(client.players, p);
    client.heroWindow.ID[p].caption.clear();
    client.heroWindow.Tou[p].picture = {};
}

void ShowPlayerInformation(app::Client& client, int position) {
    if (position < 0 || position >= rules::kPositions)
        return;
    ui::InformationWindow& info = client.informationWindow;
    const seats::PlayerRecord& record = client.players.records[static_cast<std::size_t>(position)];
    // Nothing happens while the pop-up is already open or when the seat has no nickname.
    if (info.window.visible || record.nickname.empty())
        return;

    const ui::Window& main = client.tableWindow.window;
    const ui::Control& pic1 = client.tableWindow.Pic1;
    const double left = pic1.left + main.left;
    const double top = pic1.top + main.top;
    // Screen coordinates are Pic1's offset plus the main window's; the local seat's pop-up drops
    // 0.3 of the height when ScaleX is below 1, and 0.42 otherwise.
    if (position == 0) {
        const double share = client.app.ScaleX < 1 ? 0.3 : 0.42;
        info.window.left = static_cast<int>(std::lround(left));
        info.window.top = static_cast<int>(std::lround(top + share * main.height));
    } else {
        // The three other seats share the width of the table in thirds, whole pixels.
        const long third = std::lround((position - 1) * static_cast<double>(main.width)) / 3;
        // Integer division follows the rounding: with a width of 901, position 2 gets 300 and
        // position 3 gets 600.
        info.window.left = static_cast<int>(std::lround(left)) + static_cast<int>(third);
        info.window.top = static_cast<int>(std::lround(top + 0.11 * main.height));
    }

    // Nine values fill Inf in this order; a sex of 0 selects the second label.
    const std::array<std::string, 9> values = {
        record.nickname,
        record.sex != 0 ? "男" : "女",
        record.location,
        text::PlainNumber(record.score),
        text::PlainNumber(record.credit),
        std::to_string(record.loginCount),
        std::to_string(record.disconnectCount),
        std::to_string(record.wins),
        std::to_string(record.losses),
    };
    for (std::size_t i = 0; i < values.size(); ++i)
        info.Inf[i].caption = values[i];
    info.window.visible = true;
}

void HidePlayerInformation(ui::InformationWindow& information) {
    information.window.visible = false;
}

void ResetSeatHands(app::Client& client) {
    rules::ResetSeatHands(client.tableState);
    // Also marks that no deal is in progress and restarts the join counter.
    protocol::MarkNoDeal(client.protocol);
    client.players.joinCounter = 0;
}

}  // namespace vantry::table

#include "table/auto_play.h"

#include <string>

#include "chat/chat_lines.h"
#include "props/plugin_host.h"
#include "shell/main_frame.h"
#include "table/hand.h"

namespace vantry::table {
namespace {

constexpr std::int16_t kBossKeyCode = 112;  // F1

}  // namespace

int TurnSeconds(const app::Client& client, int seconds) {
    if (client.tableView.autoPlay)
        return 0;  // answered at the clock's next step
    return client.tableState.FastTurn ? 1 : seconds;
}

void OnOwnTurnStarted(app::Client& client) {
    // A table the player hid on purpose stays quiet; one the desktop or the
    // unattended rule put away asks to be looked at.
    if (client.tableWindow.window.minimized && !client.tableView.hiddenByBossKey)
        shell::CallPlayerToTable(client.tableWindow);
}

void CountTimeout(app::Client& client) {
    TableViewState& view = client.tableView;
    if (view.BossKeyStop || view.autoPlay)
        return;
    ++view.timeoutsInARow;
    const int limit = client.protocol.unattendedLimit;
    if (limit <= 0 || view.timeoutsInARow < limit)
        return;
    const std::string line = "你已连续" + std::to_string(view.timeoutsInARow) +
                             "次超时，牌桌已隐藏并自动出牌；恢复窗口即可继续。";
    ui::TableWindow& t = client.tableWindow;
    chat::ShowInTicker(t.Sysmsg[0], t.Sysmsg[1], line);
    chat::AddToHistory(client.Talk.Text1, line);
    // As F1 on the table: the props plugin hears the key too.
    props::SetKeyDown(client, kBossKeyCode);
    BossKey(client, KeySource::Pic1);
    // Not the player's own boss key: the next turn may call them back.
    view.hiddenByBossKey = false;
}

void SetAutoPlay(app::Client& client, bool on) {
    client.tableView.autoPlay = on;
    ui::Control& button = client.tableWindow.autoPlay;
    button.caption = on ? "取消托管" : "托管";
    button.backColor = on ? 0xF0A040 : 0xE0C070;
    if (!on)
        return;
    // A turn already running is answered at once too.
    rules::TableState& state = client.tableState;
    if (state.PlayClockOn || state.DeclareClockOn)
        rules::RunOutTurnClock(state);
}

bool OnAutoPlayButton(app::Client& client, const ui::ControlRef& control,
                      const ui::MouseEvent& event) {
    if (!control.Is("MainForm", "autoPlay"))
        return false;
    if (event.action == ui::MouseAction::Click)
        SetAutoPlay(client, !client.tableView.autoPlay);
    return true;
}

}  // namespace vantry::table

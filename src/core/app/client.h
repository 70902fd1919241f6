#pragma once
// The one object that owns the whole client: launch parameters, transport,
// table state, the ui model and the ports to the outside world. Subsystem
// operations are free functions that take the parts they work on.

#include <cstdint>
#include <vector>

#include "app/launch_params.h"
#include "app/startup_layout.h"
#include "chat/chat_state.h"
#include "deal_log/deal_log_state.h"
#include "files/client_options.h"
#include "net/connection_state.h"
#include "platform/ports.h"
#include "props/props_state.h"
#include "protocol/protocol_state.h"
#include "rules/table_state.h"
#include "seats/player_records.h"
#include "session/session_state.h"
#include "settle/records.h"
#include "settle/settle_state.h"
#include "sound/sound_state.h"
#include "table/button_state.h"
#include "table/marks_state.h"
#include "table/pictures.h"
#include "table/table_view_state.h"
#include "ui/boards.h"
#include "ui/deal_log_window.h"
#include "ui/information_window.h"
#include "ui/other_windows.h"
#include "ui/sound_settings_window.h"
#include "ui/table_window.h"

namespace vantry::app {

inline constexpr int kMainLoopMs = 50;

struct Ports {
    platform::Socket& socket;
    platform::Timers& timers;
    platform::WindowSystem& windows;
    platform::MessageBoxes& messageBoxes;
    platform::Process& process;
    platform::Random& random;
    platform::SoundOutput& sound;
    platform::PluginLoader& plugins;
    platform::WebPanes& web;
};

struct AppState {
    LaunchParams launch;
    // Our own options (options.ini beside info.qv), read at startup.
    files::ClientOptions options;
    WindowGeometry geometry;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    bool ended = false;       // the client has ended; no handler runs any more
    bool started = false;     // startup ran to its end
    bool mainLoopOn = false;  // TimerBong runs; a tick restarts it only while set
    // The last main-loop tick only counted towards the next turns of its
    // steps: no window changed. Every other event clears it.
    bool quietTick = false;
    // Lobby messages that arrived while the main loop was paused; the tick
    // handles them once the paused flow has gone on.
    std::vector<platform::WindowMessage> heldLobbyMessages;
};

struct Client {
    explicit Client(Ports p) : ports(p) {}
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Ports ports;
    AppState app;
    net::ConnectionState net;
    session::ReconnectCycle reconnect;
    protocol::ProtocolState protocol;
    rules::TableState tableState;
    seats::Players players;
    chat::ChatFlash chatFlash;
    table::PictureTables pictures;
    sound::SoundState sound;
    ui::TableWindow tableWindow;
    ui::ScoreWindow scoreWindow;
    ui::HeroWindow heroWindow;
    settle::RecordsState records;
    settle::SettleState settle;
    props::PropsState props;
    table::ButtonState buttons;
    table::HoverState hover;
    chat::ChatState chat;
    ui::OtherExitWindow otherExitWindow;
    ui::InformationWindow informationWindow;
    table::TableViewState tableView;
    // Our marks of whose turn and which side, and the keyboard's focus.
    table::MarksState marks;
    // Tool windows that the table hides or closes (the boss key, the exit key).
    // Tool windows are translucent where the desktop supports it.
    ui::TalkWindow Talk;
    ui::QuickPhraseWindow huifu;
    ui::SoundSettingsWindow VosSet;
    ui::ExitWindow frmExit;
    ui::IllegalPlayWindow ChuPai;
    // The rules of the practice game that come with the client, shown when no
    // desktop browser opens the platform's rules page.
    ui::Window rulesWindow{.caption = "游戏规则", .width = 560, .height = 640};
    // Ours: the log of the deal, its files and the replay of a finished deal.
    deal_log::DealLogState dealLog;
    ui::DealLogWindow dealLogWindow;
};

// Starts and stops the 50 ms main loop. A handler that stops it during a tick
// keeps it stopped: the tick does not restart it. They only set the owner's
// flag and the timer, so every part that takes the owner may call them.
inline void StartMainLoop(Client& client) {
    client.app.mainLoopOn = true;
    client.ports.timers.Start(platform::TimerId::Bong, kMainLoopMs);
}
inline void StopMainLoop(Client& client) {
    client.app.mainLoopOn = false;
    client.ports.timers.Stop(platform::TimerId::Bong);
}

}  // namespace vantry::app

/*
 * Routes the lobby's window messages to the table window once the application has started and
 * until it ends. Connect opens a new connection and frees the start button; a close request is
 * answered with the table's state and leads to leaving only when no login is awaited and no deal
 * is running; leave always leaves and resets; a status query only answers; system commands
 * minimise or restore the window. Every answer goes back through LobbyNotify.
 */
#include "shell/window_messages.h"

#include "session/connection.h"
#include "session/proxy.h"
#include "shell/exit_flows.h"
#include "shell/lobby.h"
#include "shell/main_frame.h"
#include "shell/reset_table.h"
#include "table/clock.h"
#include "table/pictures.h"

namespace vantry::shell {
namespace {

// The reply carries only a message number, the same codes the lobby sends.
void Reply(app::Client& client, std::uint32_t number) {
    LobbyNotify(client, number);
}

// The lobby seats the player again: a new connection the same way as at startup.
void Connect(app::Client& client) {
    session::OpenConnection(client);
    // When opening the connection ended the application, the start button and the clock are not
    // touched.
    if (client.app.ended)
        return;
    ui::TableWindow& t = client.tableWindow;
    table::FreeStartButton(client.buttons);
    table::ShowStartFace(t.AnNiu[ui::AnNiuStart], client.pictures, table::StartFace::Start);
    table::HideClock(t);
}

void LeaveAndReset(app::Client& client) {
    LeaveIfConnected(client);
    ResetTable(client);
}

void OnCloseRequest(app::Client& client) {
    // Without a lobby window there is no one to answer, so the table neither replies nor leaves.
    if (!LobbyExists(client))
        return;
    // An awaited login is checked before a running deal: with both set the lobby gets
    // kLoginAwaited. Only with neither does the table leave, reset and reply kLeave.
    if (client.net.loginSent) {
        Reply(client, msg::kLoginAwaited);
    } else if (client.protocol.dealInProgress) {
        Reply(client, msg::kDealRunning);
    } else {
        LeaveAndReset(client);
        Reply(client, msg::kLeave);
    }
}

void OnStatusQuery(app::Client& client) {
    if (!LobbyExists(client))
        return;
    // Answers with the same codes as a close request, but never leaves or resets.
    Reply(client, client.protocol.dealInProgress ? msg::kDealRunning : msg::kLeave);
}

// The system commands of the window itself, as the lobby may send them.
void OnSystemCommand(app::Client& client, std::uint32_t command) {
    // A restore only acts on a minimised window, so a shown window is not raised and resized
    // again.
    if (command == msg::kScMinimize)
        MinimizeTableWindow(client.tableWindow);
    else if (command == msg::kScRestore && client.tableWindow.window.minimized)
        OnMainWindowRestored(client);
}

}  // namespace

void OnLobbyMessage(app::Client& client, const platform::WindowMessage& message) {
    // Messages that come before startup finishes or after the application ended are dropped.
    if (client.app.ended || !client.app.started)
        return;
    switch (message.number) {
        case msg::kConnect:
            return Connect(client);
        case msg::kCloseRequest:
            return OnCloseRequest(client);
        case msg::kLeave:
            return LeaveAndReset(client);
        case msg::kStatusQuery:
            return OnStatusQuery(client);
        case msg::kSysCommand:
            // The system command number travels in wParam.
            return OnSystemCommand(client, message.wParam);
        default:
            return;
    }
}

}  // namespace vantry::shell

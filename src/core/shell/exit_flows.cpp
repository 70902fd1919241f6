#include "shell/exit_flows.h"

#include "props/plugin_host.h"
#include "seats/players.h"
#include "session/leave.h"
#include "settle/board_input.h"
#include "shell/lobby.h"
#include "shell/main_frame.h"
#include "shell/reset_table.h"
#include "sound/sound.h"
#include "table/hand.h"

namespace vantry::shell {

void EndClient(app::Client& client) {
    if (client.app.ended)
        return;
    sound::ShutdownSound(client.sound, client.ports.sound);
    // The main window unloads: the plugin hears that the client is closing.
    props::ClosePlugin(client, 1);
    client.app.ended = true;
    app::StopMainLoop(client);
    client.ports.process.Quit();
}

void QuitToLobby(app::Client& client) {
    RestoreLobby(client);
    EndClient(client);
}

void BackToLobby(app::Client& client) {
    if (LobbyExists(client))
        GiveWayToLobby(client);
    else
        EndClient(client);
}

void LeaveIfConnected(app::Client& client) {
    if (client.ports.socket.State() != platform::SocketState::Connected)
        return;
    net::StopLinkCheck(client.net);
    session::LeaveTable(client);
}

void CloseExitConfirmation(app::Client& client) {
    client.frmExit.visible = false;
}

void ConfirmExit(app::Client& client) {
    // The window closes first: leaving waits while other events run, and a
    // second click meanwhile must not leave the table twice.
    if (!client.frmExit.visible)
        return;
    client.frmExit.visible = false;
    props::UpdataMyProp(client);
    if (client.app.ended)
        return;
    protocol::MarkNoDeal(client.protocol);
    LeaveIfConnected(client);
    if (client.app.ended)
        return;
    EmptyTable(client);
    BackToLobby(client);
}

void ShowOtherExit(app::Client& client) {
    client.otherExitWindow.window.topmost = true;
    settle::ShowCentred(client.tableWindow.window, client.otherExitWindow.window);
}

void AcknowledgeOtherExit(app::Client& client) {
    if (!client.otherExitWindow.window.visible)
        return;
    EmptyTable(client);
    client.otherExitWindow.window.visible = false;
    BackToLobby(client);
}

void CloseMainWindow(app::Client& client) {
    if (client.app.ended)
        return;
    // Leaving a deal costs the player: a close then asks, like the exit
    // button, on a table brought back into view if it was minimised.
    if (client.protocol.dealInProgress) {
        if (client.tableWindow.window.minimized) {
            OnMainWindowRestored(client);
            if (client.app.ended)
                return;
        }
        if (!client.frmExit.visible)
            table::ToggleExitConfirmation(client);
        return;
    }
    client.ports.windows.StopListening();
    // Closing the window is leaving the table: the server hears it from the
    // player rather than from a dropped connection.
    client.frmExit.visible = false;
    LeaveIfConnected(client);
    if (client.app.ended)
        return;
    client.ports.socket.Close();
    if (LobbyExists(client))
        RestoreLobby(client);
    // Ending stops the music and the current sound.
    EndClient(client);
}

bool OnExitWindowMouse(app::Client& client, const ui::ControlRef& control,
                       const ui::MouseEvent& event) {
    const bool exitWindow = control.window == "frmExit";
    if (!exitWindow && control.window != "frmOtherExit")
        return false;
    if (event.action != ui::MouseAction::Click || event.button != ui::kLeftButton)
        return true;
    if (exitWindow) {
        if (control.Is("frmExit", "pbCloseMe"))
            ConfirmExit(client);
        else if (control.Is("frmExit", "pbCancel"))
            CloseExitConfirmation(client);
    } else {
        if (control.Is("frmOtherExit", "imgOK"))
            AcknowledgeOtherExit(client);
        else if (control.Is("frmOtherExit", "imgCancel"))
            client.otherExitWindow.window.visible = false;
    }
    return true;
}

}  // namespace vantry::shell

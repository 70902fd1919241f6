/*
 * Starts the client from its launch argument and lays out the table window for the screen. Startup
 * runs in a fixed order: it takes the single-instance lock, clears connection and main-loop state,
 * prepares files and options, sizes the window, starts sound and pictures, then parses the
 * argument, builds the login request and opens the connection before restoring the lobby and
 * showing the table. Each failure returns at once: most go through FailStartup, which quits to the
 * lobby, while an empty argument ends the client directly. SizeWindow turns one geometry into a
 * single scale that every placement multiplies by.
 */
#include "app/startup.h"

#include "app/login_frame.h"
#include "rules/table_state.h"
#include "session/connection.h"
#include "session/proxy.h"
#include "shell/ad_panes.h"
#include "shell/exit_flows.h"
#include "shell/lobby.h"
#include "shell/main_frame.h"
#include "sound/sound.h"
#include "table/layout.h"
#include "text/gbk.h"

namespace vantry::app {
namespace {

constexpr const char* kWarningTitle = "警告";
constexpr const char* kNotFromLobby = "本游戏需从游戏大厅中启动！";
constexpr const char* kAlreadyRunning = "Vantry已经运行！";
constexpr const char* kConnecting = "正在连接服务器...";

// Any failure of startup gives the seat back to the lobby and ends the client.
void FailStartup(Client& client) {
    shell::QuitToLobby(client);
}

// Clears the ring indices of both directions, the held player leaves and the turn time, so nothing
// from an earlier sitting is still counted when the connection opens.
void ResetConnectionState(Client& client) {
    client.net.receive.ResetIndices();
    client.net.transmit.ResetIndices();
    net::ReleasePlayerLeaves(client.net);
    rules::ResetTurnTime(client.tableState);
}

// Zeroes every pacing counter and pending flag the main loop reads, stops the link check, clears
// the chat flash, forbids reconnecting and marks that no deal is running. The first tick therefore
// starts from a clean count.
void ResetMainLoop(Client& client) {
    net::ConnectionState& net = client.net;
    net.transmit.pending = false;
    net.transmit.counter = 0;
    net.receive.counter = 0;
    net.loginPending = false;
    net.loginPollCounter = 0;
    net::StopLinkCheck(net);
    client.chatFlash = {};
    client.protocol.reconnectAllowed = false;
    protocol::MarkNoDeal(client.protocol);
}

}  // namespace

void SizeWindow(Client& client, ScreenSize screen) {
    const WindowGeometry g = ComputeWindowGeometry(screen);
    client.app.geometry = g;
    // Both axes take the one geometry scale. Later steps such as ShowRoomName and
    // BuildPictureTables read ScaleX.
    client.app.ScaleX = client.app.ScaleY = g.scale;
    ui::TableWindow& t = client.tableWindow;
    shell::PlaceTableWindow(t, g.windowLeft, g.windowTop, g.windowWidth, g.windowHeight, g.chrome);
    t.Pic1.Place(g.tableLeft, g.tableTop, g.tableWidth, g.tableHeight);
    if (g.scale < 1.0f) {
        t.Pic1.picture.bitmap = "table-small";
        for (ui::Control& line : t.Sysmsg)
            line.fontSize = 8;
    }
    table::PlaceBarsAndMarkers(client);
    // The message lines sit under the table, above the chat input.
    const float s = g.scale;
    // Below scale 1 the message lines shrink with the table. For s = 0.75 the line height is
    // int((19.5 + 4) / 2) = 11 and the first top is int(522 - 2) = 520, with left 234 and width
    // 210. At scale 1 or above they are fixed at 13 and 696.
    const int lineHeight = s < 1.0f ? static_cast<int>((26 * s + 4) / 2) : 13;
    const int firstTop = s < 1.0f ? static_cast<int>(696 * s - 2) : 696;
    for (int i = 0; i < 2; ++i) {
        t.Sysmsg[static_cast<std::size_t>(i)].Place(static_cast<int>(312 * s),
                                                    firstTop + i * lineHeight,
                                                    static_cast<int>(281 * s), lineHeight);
    }
    t.Location.Place(static_cast<int>(760 * s), static_cast<int>(668 * s),
                     static_cast<int>(260 * s), static_cast<int>(20 * s));
}

void ShowRoomName(Client& client) {
    ui::Control& label = client.tableWindow.Location;
    // The font is 10 on a scaled-down window. A name longer than 10 characters then takes 2 off
    // whatever size the label has, so a scaled window with a 12-character name ends at 8.
    if (client.app.ScaleX < 1.0f)
        label.fontSize = 10;
    if (text::CharCount(client.app.launch.RoomName) > 10)
        label.fontSize -= 2;
    label.caption = client.app.launch.RoomName;
    client.tableWindow.zorder.BringToFront(label);
}

void Startup(Client& client, std::string_view argument, ScreenSize screen) {
    // Until the argument is fully read, lobby look-ups use the title it names.
    client.app.launch.LobbyTitle = LobbyTitleFromArgument(argument);

    // The lock is taken before anything is reset or opened, so a second instance only warns and
    // gives the seat back.
    if (!client.ports.process.AcquireInstanceLock()) {
        client.ports.messageBoxes.Show(kAlreadyRunning, kWarningTitle);
        FailStartup(client);
        return;
    }
    ResetConnectionState(client);
    const files::FileLocations places = client.ports.process.Files();
    // An empty text means the file locations are usable. Any other text is shown in the first
    // message line once the table is up.
    const std::string filesProblem = files::PrepareFileLocations(places);
    client.app.options = files::LoadClientOptions(places.settingsDir);
    shell::HideAdPane(client.tableWindow, platform::WebPaneId::Second);
    SizeWindow(client, screen);
    ResetMainLoop(client);
    sound::StartSound(client.sound, client.ports.sound, places.soundDir);
    table::BuildPictureTables(client.pictures, client.app.ScaleX);
    shell::LoadShellPictures(client);
    table::LayoutTableStep1(client);
    table::ResetShuffleNotice(client);

    ParseResult parsed = ParseLaunchArgument(argument);
    // An empty argument means the client was not started from the lobby. It ends without quitting
    // to the lobby, unlike the other parse failures.
    if (parsed.error == ArgumentError::Empty) {
        client.ports.messageBoxes.Show(kNotFromLobby, kWarningTitle);
        shell::EndClient(client);
        return;
    }
    if (!parsed.params) {
        FailStartup(client);
        return;
    }
    // The whole launch record is replaced, including the lobby title set from the argument at the
    // start, hence the reset to the default title just below.
    client.app.launch = std::move(*parsed.params);
    // Without custom titles field 12 is ignored and the lobby keeps its design title.
    if (!client.app.launch.CustomTitles)
        client.app.launch.LobbyTitle = kDefaultLobbyTitle;
    // This comes after the move because it reads RoomName from the parsed launch record.
    ShowRoomName(client);

    ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], kConnecting);
    // The player learns that nothing will be kept; the game goes on.
    if (!filesProblem.empty())
        ui::TableWindow::AddLine(client.tableWindow.Sysmsg[0], filesProblem);

    // Lobby messages that arrive from here on are held back until the main loop runs again.
    StopMainLoop(client);

    const auto login = LoginRequestFor(client.app.launch);
    if (!login) {
        FailStartup(client);
        return;
    }
    // The login request and its frame are both stored before OpenConnection runs.
    client.net.login = *login;
    client.net.loginFrame = wire::BuildLoginRequest(*login);

    session::OpenConnection(client);

    if (client.app.launch.CustomTitles) {
        shell::TitleTableWindow(client.tableWindow, client.app.launch.WindowCaption);
        rules::SetTurnTime(client.tableState, 1);
    } else {
        shell::TitleTableWindow(client.tableWindow, ui::kDesignCaption);
    }

    shell::RestoreLobby(client);
    // RestoreLobby can end the client. Nothing after this point may touch an ended client.
    if (client.app.ended)
        return;

    // The table stays in the task bar until the server fills it or deals.
    shell::ShowTableWindowInTaskBar(client.tableWindow);
    if (client.tableWindow.window.framed) {
        shell::DrawFrame(client);
        // A screen larger than the table is filled when the table scales to fit.
        shell::FillScreenWithTable(client.tableWindow, client.app.options.fillWindow);
    }
    table::LayoutTableStep2(client);
    rules::ForgetOwnSeat(client.tableState);
    client.protocol.reconnected = false;
    client.ports.windows.Listen(client.tableWindow.window.caption);
    // Set only when every step above succeeded.
    client.app.started = true;
}

}  // namespace vantry::app

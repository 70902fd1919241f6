/*
 * Drives the lobby window by posting window messages to it, addressed by the title given at
 * launch, and ends the client when a restore or minimise cannot be delivered.
 */
#include "shell/lobby.h"

#include <string_view>

#include "shell/exit_flows.h"
#include "shell/main_frame.h"

namespace vantry::shell {
namespace {

std::string_view TrimmedTitle(const app::Client& client) {
    std::string_view t = client.app.launch.LobbyTitle;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

void SendSystemCommand(app::Client& client, std::uint32_t command) {
    // A title made only of spaces counts as empty and sends nothing, but the post itself uses the
    // untrimmed title.
    if (client.app.ended || TrimmedTitle(client).empty())
        return;
    const std::string& title = client.app.launch.LobbyTitle;
    if (!client.ports.windows.Post(title, {msg::kSysCommand, command, 0}))
        EndClient(client);
}

}  // namespace

void RestoreLobby(app::Client& client) {
    SendSystemCommand(client, msg::kScRestore);
}

void MinimizeLobby(app::Client& client) {
    SendSystemCommand(client, msg::kScMinimize);
}

void GiveWayToLobby(app::Client& client) {
    MinimizeTableWindow(client.tableWindow);
    RestoreLobby(client);
}

void LobbyNotify(app::Client& client, std::uint32_t number) {
    // The post result is ignored here, so a missing lobby does not end the client.
    client.ports.windows.Post(client.app.launch.LobbyTitle, {number, 0, 0});
}

bool LobbyExists(app::Client& client) {
    return client.ports.windows.WindowExists(client.app.launch.LobbyTitle);
}

}  // namespace vantry::shell

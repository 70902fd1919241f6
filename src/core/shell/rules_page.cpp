/*
 * Opens the rules page at the address joined from the platform scheme, host and rules path; when
 * that fails, two message lines report it and the bundled rules window is shown.
 */
#include "shell/rules_page.h"

#include <string>

#include "settle/board_input.h"
#include "shell/web_addresses.h"

namespace vantry::shell {

void OpenRules(app::Client& client) {
    if (client.ports.process.OpenAddress(std::string(kPlatformWebScheme) + kPlatformWebHost +
                                         kRulesPagePath))
        return;
    ui::TableWindow::SetLine(client.tableWindow.Sysmsg[0], kNoBrowserLine);
    ui::TableWindow::SetLine(client.tableWindow.Sysmsg[1], kBundledRulesLine);
    // An already visible rules window is not centred again, so it keeps its place; it is raised
    // either way.
    if (!client.rulesWindow.visible)
        settle::ShowCentred(client.tableWindow.window, client.rulesWindow);
    ++client.rulesWindow.raiseStamp;
}

}  // namespace vantry::shell

/*
 * Loads the server-given advertisement addresses into the table's two web panes and shows or hides
 * the panes as their pages load or fail. ShowAdPane navigates only when IsWebAddress accepts the
 * address. OnAdPaneEvent records each pane's failure in client.protocol.AdFailed, and that flag
 * stops any later completion from showing the pane.
 */
#include "shell/ad_panes.h"

#include <algorithm>
#include <cctype>

namespace vantry::shell {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

std::size_t Index(platform::WebPaneId pane) {
    return pane == platform::WebPaneId::First ? 0 : 1;
}

ui::Control& PaneControl(ui::TableWindow& window, platform::WebPaneId pane) {
    return pane == platform::WebPaneId::First ? window.WebBrowser1 : window.WebBrowser2;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    const std::string_view scheme = StartsWithNoCase(address, "http://")    ? "http://"
                                    : StartsWithNoCase(address, "https://") ? "https://"
                                                                            : "";
    if (scheme.empty() || address.size() == scheme.size())
        return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

void ShowAdPane(app::Client& client, platform::WebPaneId pane) {
    const protocol::ProtocolState& state = client.protocol;
    const std::string& address =
        pane == platform::WebPaneId::First ? state.adAddress : state.secondAdAddress;
    if (!IsWebAddress(address))
        return;
    client.ports.web.Navigate(pane, address);
    ui::Control& control = PaneControl(client.tableWindow, pane);
    control.visible = true;
    if (pane == platform::WebPaneId::Second)
        client.tableWindow.zorder.BringToFront(control);
}

void HideAdPane(ui::TableWindow& window, platform::WebPaneId pane) {
    PaneControl(window, pane).visible = false;
}

void OnAdPaneEvent(app::Client& client, platform::WebPaneId pane, platform::WebPaneEvent event) {
    bool& failed = client.protocol.AdFailed[Index(pane)];
    ui::Control& control = PaneControl(client.tableWindow, pane);
    ui::TableWindow& t = client.tableWindow;
    if (event == platform::WebPaneEvent::NavigationFailed) {
        control.visible = false;
        failed = true;
        return;
    }
    if (pane == platform::WebPaneId::First) {
        if (failed)
            return;
        // A completed first page puts the pane 2 units inside the Bird frame's top left corner;
        // after a failure the pane is left as it was.
        control.Move(t.Bird.left + 2, t.Bird.top + 2);
    } else if (failed) {
        control.visible = false;
        return;
    }
    control.visible = true;
    t.zorder.BringToFront(control);
}

}  // namespace vantry::shell

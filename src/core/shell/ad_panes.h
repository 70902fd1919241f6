#pragma once
// The two advertisement panes on the table: `WebBrowser1` in the corner frame
// `Bird`, `WebBrowser2` under the random-seating notice. The server names
// their address; the client only loads http and https addresses into them,
// and a pane whose page failed once stays hidden for the rest of the run.

#include <string_view>

#include "app/client.h"

namespace vantry::shell {

// An address a pane may load: http or https, without control characters.
bool IsWebAddress(std::string_view address);

// A navigation point: loads the pane's address (the login result's for the
// first pane, the same with ".gamead" for the second) and shows the pane; the
// second also comes to the front. An address that is empty or not a web
// address is not loaded and the pane stays as it was.
void ShowAdPane(app::Client& client, platform::WebPaneId pane);

// Hides the pane (a navigation point's page stays loaded behind it).
void HideAdPane(ui::TableWindow& window, platform::WebPaneId pane);

// What the pane's page did: a failure hides the pane for good; a completed
// page shows the pane in front unless it failed before.
void OnAdPaneEvent(app::Client& client, platform::WebPaneId pane, platform::WebPaneEvent event);

}  // namespace vantry::shell

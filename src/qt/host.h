#pragma once
// Owns the client and its Qt adapters. Every event goes into the core through
// the core's handlers, and every window view is brought in line afterwards.

#include <memory>
#include <vector>

#include "adapters.h"
#include "app/client.h"
#include "plugin_loader.h"
#include "rules_view.h"
#include "sound_output.h"
#include "web_panes.h"
#include "window_view.h"

namespace vantry::qt {

class Host {
  public:
    Host();
    ~Host();
    // Runs startup; false when the client has already ended.
    bool Start(const std::string& argument, app::ScreenSize screen);
    // For tests of the real views.
    app::Client& client() { return client_; }
    QtWebPanes& webPanes() { return web_; }

  private:
    // Runs a handler of the core, then brings the windows in line; a
    // main-loop tick (`mayBeQuiet`) that changed nothing skips that.
    template <typename Handler>
    void Deliver(Handler&& handler, bool mayBeQuiet = false);
    void CreateViews();
    void SyncViews();

    QtSocket socket_;
    QtTimers timers_;
    QtWindowSystem windows_;
    QtMessageBoxes messageBoxes_;
    QtProcess process_;
    QtRandom random_;
    QtSound sound_;
    QtPluginLoader plugins_;
    QtWebPanes web_;
    app::Client client_;
    PictureCache pictures_;
    TextSinks texts_;
    std::vector<std::unique_ptr<WindowView>> views_;
    std::unique_ptr<RulesView> rules_;
    WindowDrag drag_;
};

}  // namespace vantry::qt

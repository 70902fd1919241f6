// Plays practice deals against the practice server's table in one process,
// with the deal log open, and writes two screens: the log beside a deal in
// play, and the replay of the second deal from the records board. Run it
// under a virtual X server: scripts/screenshot-deal-log.sh.
//   deal_log_demo OUTPUT_PREFIX   (writes PREFIX-live.png and PREFIX-replay.png)

#include <cstdio>
#include <string>

#include "deal_log/deal_log.h"
#include "screen_demo.h"
#include "sitting.h"

int main(int argc, char** argv) {
    using namespace vantry;
    if (argc < 2) {
        std::fprintf(stderr, "usage: deal_log_demo OUTPUT_PREFIX\n");
        return 2;
    }
    QApplication application(argc, argv);
    test::Sitting s;
    const QRect screen = QApplication::primaryScreen()->geometry();
    s.screen = {screen.width(), screen.height()};
    s.SitDown();
    app::Client& c = s.h.client;
    if (c.app.ended || !c.protocol.loginAccepted) {
        std::fprintf(stderr, "the client did not sit down\n");
        return 1;
    }
    app::OnKey(c, {"MainForm", "Pic1", 0}, {deal_log::kDealLogKey, 0});
    s.ClickContinue();
    for (int deal = 1; deal <= 2; ++deal) {
        if (!s.PlayToSettlement())
            return 1;
        s.ClickContinue();
    }
    // The third deal, a few tricks in.
    if (!s.RunUntil(
            [&] {
                return c.protocol.dealInProgress && c.dealLog.live.deal == 3 &&
                       c.dealLog.live.tricks.size() >= 3;
            },
            600000))
        return 1;
    c.tableWindow.window.minimized = false;

    demo::Views views;
    views
        .Add(qt::WindowView::Kind::Main, "MainForm", c.tableWindow.window, &c.tableWindow.Pic1,
             c.tableWindow)
        .SetFrame(c.tableWindow.frame);
    views.Add(qt::WindowView::Kind::Tool, "Hero", c.heroWindow.window, nullptr, c.heroWindow);
    views.Add(qt::WindowView::Kind::Tool, "dealLog", c.dealLogWindow, nullptr, c.dealLogWindow);
    views.Sync();
    demo::Pump(800);
    const std::string prefix = argv[1];
    if (!demo::SaveScreen(prefix + "-live.png"))
        return 1;

    // After the third deal: the second one, chosen on the records board.
    if (!s.PlayToSettlement())
        return 1;
    c.scoreWindow.window.visible = false;
    app::OnMouse(c, {"Hero", "Num", 0}, {ui::MouseAction::Click, 1, 0, 0, 0, 1});
    app::OnMouse(c, {"Hero", "replayButton", 0}, {ui::MouseAction::Click});
    app::OnMouse(c, {"dealLog", "next", 0}, {ui::MouseAction::Click});
    if (!c.dealLog.replay.active) {
        std::fprintf(stderr, "no replay: %s\n", c.tableWindow.Sysmsg[0].rows.back().c_str());
        return 1;
    }
    views.Sync();
    demo::Pump(800);
    return demo::SaveScreen(prefix + "-replay.png") ? 0 : 1;
}

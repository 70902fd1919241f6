// Shows the table with the player card of the left seat and the illegal-play
// notice open (or, with "exit" or "other-exit", one of the two exit windows),
// as real windows on the screen, and writes the screen to a PNG. Run it
// under a virtual X server: scripts/screenshot-tool-windows.sh.
//   tool_windows_demo OUTPUT.png [exit|other-exit]

#include <cstdio>

#include "app/events.h"
#include "app/players.h"
#include "fakes.h"
#include "screen_demo.h"
#include "settle/board_input.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/play_submission.h"

namespace {

using namespace vantry;

void SeatPlayers(app::Client& client) {
    const char* names[4] = {"alice", "北风", "老周", "river"};
    for (std::size_t p = 0; p < 4; ++p) {
        app::PlayerRecord& r = client.players.records[p];
        r.nickname = names[p];
        r.sex = p == 1 ? 0 : 1;
        r.location = "天津";
        r.score = 1200 + 10 * p;
        r.credit = 98;
        r.loginCount = 31;
        r.disconnectCount = 2;
        r.wins = 17;
        r.losses = 11;
        r.avatarCode = p == 1 ? "w2" : "m3";
        app::ShowPlayer(client, static_cast<int>(p));
        client.tableState.seats[p].name = names[p];
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tool_windows_demo OUTPUT.png\n");
        return 2;
    }
    QApplication application(argc, argv);
    test::Harness h;
    if (!demo::StartOnScreen(h))
        return 1;
    app::Client& client = h.client;
    client.tableState.seats[0].seatBit = 1;
    table::ClearTable(client);
    SeatPlayers(client);
    // The table is full, so the window is back from the task bar.
    client.table.window.minimized = false;
    const std::string mode = argc > 2 ? argv[2] : "";
    if (mode == "exit") {
        // The exit button in the middle of a deal: the warning line shows.
        client.protocol.dealInProgress = true;
        app::OnMouse(client, {"MainForm", "AnNiu", 8}, {ui::MouseAction::Click, 1});
    } else if (mode == "other-exit") {
        client.otherExit.Label1.caption = "网络已断开，请重新进入游戏！";
        settle::ShowCentred(client.table.window, client.otherExit.window);
    } else {
        // The mouse rests on the left seat's avatar; a bad play was tried.
        app::OnMouse(client, {"MainForm", "Tou", 1}, {ui::MouseAction::Move, 0});
        table::ShowIllegalPlayNotice(client);
    }

    demo::Views views;
    views
        .Add(qt::WindowView::Kind::Main, "MainForm", client.table.window, &client.table.Pic1,
             client.table)
        .SetFrame(client.table.frame);
    views.Add(qt::WindowView::Kind::Tool, "frmExit", client.frmExit, nullptr, client.frmExit);
    views.Add(qt::WindowView::Kind::Tool, "frmOtherExit", client.otherExit.window, nullptr,
              client.otherExit);
    views.Add(qt::WindowView::Kind::Tool, "ChuPai", client.ChuPai, nullptr, client.ChuPai);
    views.Add(qt::WindowView::Kind::Tool, "Information", client.information.window, nullptr,
              client.information);
    views.Sync();
    demo::Pump(800);

    return demo::SaveScreen(argv[1]) ? 0 : 1;
}

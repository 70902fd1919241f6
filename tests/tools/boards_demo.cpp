// Plays twenty deals' settlements through the dispatcher of a client seated
// with the port fakes, then shows the settlement board and the records board
// as real windows, each list scrolled to its end, then the table with the
// losers' cards revealed, and writes the screen to PNGs. Run it under a
// virtual X server: scripts/screenshot-boards.sh, scripts/screenshot-pointers.sh.
//   boards_demo OUTPUT_PREFIX   (writes PREFIX-score.png, -hero.png, -reveal.png,
//                                and with VANTRY_GRAB the -pointer-*.png shots)

#include <QCursor>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chat/chat_windows.h"
#include "fakes.h"
#include "messages.h"
#include "protocol/dispatcher.h"
#include "screen_demo.h"
#include "settle/board_input.h"
#include "ui/list_box.h"

namespace {

using namespace vantry;

constexpr std::uint8_t kOwnSeat = 1;
constexpr int kDeals = 20;

net::GameFrame Join(std::uint8_t seat, const std::string& account, const std::string& nickname) {
    server::PlayerJoin join;
    join.receiverSeat = kOwnSeat;
    join.player.account = account;
    join.player.nickname = nickname;
    join.player.avatar = seat == 2 ? "w2" : "m3";
    join.player.location = "天津";
    join.player.coins = 50000;
    join.player.levelName = server::LevelName(3);
    join.player.voiceSet = "27";
    join.player.voiceVariant = "20";
    join.ready = seat != kOwnSeat;
    join.seat = seat;
    return server::BuildPlayerJoin(join);
}

// One seat's record of a deal; the winners and amounts change from deal to deal.
net::GameFrame Settlement(int deal, std::uint8_t seat, std::uint8_t place) {
    const bool winner = (seat & (deal % 2 == 0 ? 0x5 : 0xA)) != 0;
    server::Settlement s;
    s.seat = seat;
    s.baseStake = 100;
    s.remaining =
        winner ? std::vector<server::Card>{} : std::vector<server::Card>{{1, 7, 40}, {2, 3, 41}};
    s.place = place;
    s.winner = winner;
    s.subtotal = static_cast<std::uint64_t>(100 + 20 * (deal % 7));
    s.coinResult = winner ? 1 : 0;
    s.finalAmount = s.subtotal;
    s.level = 3;
    s.friendSeat = seat == 1 ? 4 : 1;
    s.declared = seat == 2;
    s.givenUp = seat == 2 ? 2 : 0;
    s.holds = seat == 4 ? 1 : 0;
    s.feePercent = 5;
    return server::BuildSettlement(s);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: boards_demo OUTPUT_PREFIX\n");
        return 2;
    }
    QApplication application(argc, argv);
    test::Harness h;
    if (!demo::StartOnScreen(h))
        return 1;
    app::Client& client = h.client;
    h.socket.state = platform::SocketState::Connected;
    h.Ticks(4);  // the login poll sends the login
    server::LoginResult login;
    login.turnSeconds = 10;
    std::vector<net::GameFrame> frames = {server::BuildLoginResult(login),
                                          Join(1, "alice", "爱丽丝"), Join(2, "bot1", "北风"),
                                          Join(4, "bot2", "老周"), Join(8, "bot3", "river")};
    for (int deal = 1; deal <= kDeals; ++deal) {
        const std::uint8_t places[4] = {static_cast<std::uint8_t>(1 + deal % 4),
                                        static_cast<std::uint8_t>(1 + (deal + 1) % 4),
                                        static_cast<std::uint8_t>(1 + (deal + 2) % 4),
                                        static_cast<std::uint8_t>(1 + (deal + 3) % 4)};
        for (std::uint8_t i = 0; i < 4; ++i)
            frames.push_back(Settlement(deal, static_cast<std::uint8_t>(1 << i), places[i]));
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The last deal gave each seat its six card images, as a deal start
        // does: the losers' cards are revealed on them.
        if (i + 4 == frames.size())
            for (std::size_t p = 1; p < 4; ++p)
                for (std::size_t k = 0; k < 6; ++k)
                    client.tableState.seats[p].slots[k].image = static_cast<std::int16_t>(k);
        protocol::DispatchFrame(client, frames[i]);
        h.Ticks(2);
    }
    client.tableWindow.window.minimized = false;  // the table is full and shown
    std::printf("deals on the records board: %zu\n", client.heroWindow.Num.rows.size());
    // The settlement board is read to its end (总分 and the fee line).
    for (std::size_t p = 0; p < 4; ++p)
        ui::ScrollListToEnd(client.scoreWindow.State[p]);

    demo::Views views;
    views
        .Add(qt::WindowView::Kind::Main, "MainForm", client.tableWindow.window,
             &client.tableWindow.Pic1, client.tableWindow)
        .SetFrame(client.tableWindow.frame);
    views.Add(qt::WindowView::Kind::Tool, "Score", client.scoreWindow.window, nullptr,
              client.scoreWindow);
    views.Add(qt::WindowView::Kind::Tool, "Hero", client.heroWindow.window, nullptr,
              client.heroWindow);
    views.Add(qt::WindowView::Kind::Tool, "Talk", client.Talk, nullptr, client.Talk);

    const std::string prefix = argv[1];
    settle::ShowCentred(client.tableWindow.window, client.scoreWindow.window);
    client.heroWindow.window.visible = false;
    views.Sync();
    demo::Pump(800);
    if (!demo::SaveScreen(prefix + "-score.png"))
        return 1;
    client.scoreWindow.window.visible = false;
    settle::ShowCentred(client.tableWindow.window, client.heroWindow.window);
    views.Sync();
    demo::Pump(800);
    if (!demo::SaveScreen(prefix + "-hero.png"))
        return 1;
    // The boards put away: the cards the losers kept lie face up at their seats.
    client.heroWindow.window.visible = false;
    views.Sync();
    demo::Pump(800);
    if (!demo::SaveScreen(prefix + "-reveal.png"))
        return 1;
    // With VANTRY_GRAB naming a command that writes the screen with the
    // pointer drawn in (scripts/lib/grab-with-pointer.py), the pointer over
    // the storage button, over the chat history's closing strip and while the
    // title strip drags the window.
    const char* grab = std::getenv("VANTRY_GRAB");
    if (!grab)
        return 0;
    auto pointAt = [&](Qt::CursorShape shape, const QString& window, const std::string& name) {
        views.Sync();
        demo::Pump(300);
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isVisible() || !w->testAttribute(Qt::WA_SetCursor) ||
                w->cursor().shape() != shape ||
                (!window.isEmpty() && w->window()->windowTitle() != window))
                continue;
            QCursor::setPos(w->mapToGlobal(w->rect().center()));
            demo::Pump(500);
            const std::string path = prefix + "-pointer-" + name + ".png";
            return std::system((std::string(grab) + " '" + path + "'").c_str()) == 0;
        }
        std::fprintf(stderr, "no widget shows the pointer for %s\n", name.c_str());
        return false;
    };
    bool ok = pointAt(Qt::PointingHandCursor,
                      QString::fromStdString(client.tableWindow.window.caption), "bank");
    chat::ShowChatHistory(client);
    ok = pointAt(Qt::PointingHandCursor, QString::fromStdString(client.Talk.caption), "talk") && ok;
    client.Talk.visible = false;
    app::OnMouse(client, {"MainForm", "LbMove", 0}, {ui::MouseAction::Down, ui::kLeftButton});
    ok = pointAt(Qt::SizeAllCursor, {}, "drag") && ok;
    return ok ? 0 : 1;
}

// Shows the table with the player card of the left seat and the illegal-play
// notice open (or, with "exit" or "other-exit", one of the two exit windows;
// with "chat-box", "chat-talk" or "chat-huifu" the chat: Chinese text
// committed into the chat box as an input method does, sent, relayed back
// and shown, then the box with text, the history or the quick phrases),
// as real windows on the screen, and writes the screen to a PNG. Run it
// under a virtual X server: scripts/screenshot-tool-windows.sh.
// With "sound-settings" the sound settings dialog shows music switched off
// and the blue table; with "rules" the bundled rules of the practice game.
//   tool_windows_demo OUTPUT.png [exit|other-exit|chat-box|chat-talk|chat-huifu|
//                                 sound-settings|rules]

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <cstdio>

#include "app/events.h"
#include "fakes.h"
#include "rules_view.h"
#include "screen_demo.h"
#include "seats/players.h"
#include "settle/board_input.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/play_submission.h"
#include "table/seat_players.h"
#include "text/gbk.h"
#include "wire/messages.h"

namespace {

using namespace vantry;

void SeatPlayers(app::Client& client) {
    const char* names[4] = {"alice", "北风", "老周", "river"};
    for (std::size_t p = 0; p < 4; ++p) {
        seats::PlayerRecord& r = client.players.records[p];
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
        table::ShowPlayer(client, static_cast<int>(p));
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
    client.tableWindow.window.minimized = false;
    const std::string mode = argc > 2 ? argv[2] : "";
    h.socket.state = platform::SocketState::Connected;  // the chat frames leave
    app::StartMainLoop(client);
    if (mode == "exit") {
        // The exit button in the middle of a deal: the warning line shows.
        client.protocol.dealInProgress = true;
        app::OnMouse(client, {"MainForm", "AnNiu", ui::AnNiuExit}, {ui::MouseAction::Click, 1});
    } else if (mode == "other-exit") {
        client.otherExitWindow.Label1.caption = "网络已断开，请重新进入游戏！";
        settle::ShowCentred(client.tableWindow.window, client.otherExitWindow.window);
    } else if (mode == "sound-settings") {
        app::OnMouse(client, {"MainForm", "AnNiu", ui::AnNiuSound}, {ui::MouseAction::Click, 1});
        app::OnMouse(client, {"VosSet", "Command2", 0}, {ui::MouseAction::Click, 1});
        app::OnMouse(client, {"VosSet", "Command2", 3}, {ui::MouseAction::Click, 1});
    } else if (mode == "rules") {
        h.process.browserStarts = false;
        app::OnMouse(client, {"MainForm", "AnNiu", ui::AnNiuRules}, {ui::MouseAction::Click, 1});
    } else if (!mode.starts_with("chat-")) {
        // The mouse rests on the left seat's avatar; a bad play was tried.
        app::OnMouse(client, {"MainForm", "Tou", 1}, {ui::MouseAction::Move, 0});
        table::ShowIllegalPlayNotice(client);
    }

    demo::Views views;
    views.TakeTyping(client);
    views
        .Add(qt::WindowView::Kind::Main, "MainForm", client.tableWindow.window,
             &client.tableWindow.Pic1, client.tableWindow)
        .SetFrame(client.tableWindow.frame);
    views.Add(qt::WindowView::Kind::Tool, "frmExit", client.frmExit, nullptr, client.frmExit);
    views.Add(qt::WindowView::Kind::Tool, "frmOtherExit", client.otherExitWindow.window, nullptr,
              client.otherExitWindow);
    views.Add(qt::WindowView::Kind::Tool, "ChuPai", client.ChuPai, nullptr, client.ChuPai);
    views.Add(qt::WindowView::Kind::Tool, "Information", client.informationWindow.window, nullptr,
              client.informationWindow);
    views.Add(qt::WindowView::Kind::Tool, "Talk", client.Talk, nullptr, client.Talk);
    views.Add(qt::WindowView::Kind::Tool, "huifu", client.huifu, nullptr, client.huifu);
    views.Add(qt::WindowView::Kind::Tool, "VosSet", client.VosSet, nullptr, client.VosSet);
    qt::RulesView rules(client.rulesWindow, [](const std::string&, ui::WindowChange) {});
    views.Sync();
    rules.Sync();
    demo::Pump(800);
    if (mode.starts_with("chat-")) {
        // Text reaches the chat box as an input method commits it.
        auto commit = [&](const QString& text) {
            ++client.tableWindow.Chat.focusStamp;
            views.Sync();
            demo::Pump(200);
            QWidget* box = QApplication::focusWidget();
            if (!box) {
                std::fprintf(stderr, "the chat box did not take the focus\n");
                return false;
            }
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(box, &event);
            demo::Pump(100);
            return true;
        };
        if (!commit(QStringLiteral("大家好，打得好")))
            return 1;
        QWidget* box = QApplication::focusWidget();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        h.Ticks(4);
        std::printf("chat box after Enter: \"%s\", %zu frames sent\n",
                    client.tableWindow.Chat.caption.c_str(), h.socket.SentFrames().size());
        // The server relays the frame as it came; the client shows it back.
        for (const net::GameFrame& f : h.socket.SentFrames()) {
            if (auto m = wire::ReadChat(f)) {
                std::string gbk;
                for (std::size_t k = 16; k < 216 && f[k] != 0; ++k)
                    gbk.push_back(static_cast<char>(f[k]));
                std::printf("sent as GBK (%zu bytes): %s\n", gbk.size(), m->text.c_str());
                if (gbk != text::ToGbk("alice说道： 大家好，打得好"))
                    return 1;
                h.Receive(f);
            }
        }
        wire::Chat answer{.seat = 2,
                          .voice = true,
                          .voiceLetter = 'a',
                          .voiceNumber = 2,
                          .text = "北风说道： 愣嘛神,相面了?"};
        h.Receive(wire::BuildChat(answer));
        views.Sync();
        if (!commit(QStringLiteral("你先出，我跟")))
            return 1;
        if (mode == "chat-talk")
            app::OnMouse(client, {"MainForm", "Lbchat", 0}, {ui::MouseAction::Click, 1});
        else if (mode == "chat-huifu")
            app::OnMouse(client, {"MainForm", "imgword2", 0}, {ui::MouseAction::Click, 1});
        views.Sync();
        demo::Pump(800);
    }

    return demo::SaveScreen(argv[1]) ? 0 : 1;
}

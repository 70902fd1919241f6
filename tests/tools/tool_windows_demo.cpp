// Shows the table with the player card of the left seat and the illegal-play
// notice open (or, with "exit" or "other-exit", one of the two exit windows;
// with "chat-box", "chat-talk" or "chat-huifu" the chat: Chinese text
// committed into the chat box as an input method does, sent, relayed back
// and shown, then the box with text, the history or the quick phrases),
// as real windows on the screen, and writes the screen to a PNG. Run it
// under a virtual X server: scripts/screenshot-tool-windows.sh.
//   tool_windows_demo OUTPUT.png [exit|other-exit|chat-box|chat-talk|chat-huifu]

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/events.h"
#include "app/players.h"
#include "fakes.h"
#include "settle/board_input.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/play_submission.h"
#include "text/gbk.h"
#include "window_view.h"
#include "wire/messages.h"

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

void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tool_windows_demo OUTPUT.png\n");
        return 2;
    }
    QApplication application(argc, argv);
    const QRect screen = QApplication::primaryScreen()->geometry();

    test::Harness h;
    h.Start(test::DirectArgument(6000, "alice", "k"), {screen.width(), screen.height()});
    app::Client& client = h.client;
    if (client.app.ended) {
        std::fprintf(stderr, "startup ended the client\n");
        return 1;
    }
    client.tableState.seats[0].seatBit = 1;
    table::ClearTable(client);
    SeatPlayers(client);
    // The table is full, so the window is back from the task bar.
    client.table.window.minimized = false;
    const std::string mode = argc > 2 ? argv[2] : "";
    h.socket.state = platform::SocketState::Connected;  // the chat frames leave
    app::StartMainLoop(client);
    if (mode == "exit") {
        // The exit button in the middle of a deal: the warning line shows.
        client.protocol.dealInProgress = true;
        app::OnMouse(client, {"MainForm", "AnNiu", 8}, {ui::MouseAction::Click, 1});
    } else if (mode == "other-exit") {
        client.otherExit.Label1.caption = "网络已断开，请重新进入游戏！";
        settle::ShowCentred(client.table.window, client.otherExit.window);
    } else if (!mode.starts_with("chat-")) {
        // The mouse rests on the left seat's avatar; a bad play was tried.
        app::OnMouse(client, {"MainForm", "Tou", 1}, {ui::MouseAction::Move, 0});
        table::ShowIllegalPlayNotice(client);
    }

    qt::PictureCache pictures;
    std::vector<std::unique_ptr<qt::WindowView>> views;
    auto syncAll = [&] {
        for (auto& view : views)
            view->Sync();
    };
    const qt::MouseSink mouse = [](const ui::ControlRef&, const ui::MouseEvent&) {};
    const qt::KeySink keys = [&](const ui::ControlRef& focus, const ui::KeyEvent& event) {
        app::OnKey(client, focus, event);
        syncAll();
    };
    const qt::WindowSink changes = [](const std::string&, ui::WindowChange) {};
    qt::TextSinks texts;
    texts.keys = keys;
    texts.edited = [&](const ui::ControlRef& box, const std::string& text, std::size_t caret) {
        app::OnTextEdited(client, box, text, caret);
        syncAll();
    };
    texts.focus = [&](const ui::ControlRef& box, bool hasFocus) {
        app::OnFocusChange(client, box, hasFocus);
    };
    auto add = [&](qt::WindowView::Kind kind, const char* name, const ui::Window& window,
                   const ui::Control* area, const auto& model) {
        auto view = std::make_unique<qt::WindowView>(kind, name, window, area, pictures, mouse,
                                                     keys, changes, texts);
        model.ForEachControl([&](const char* control, int index, const ui::Control& c) {
            view->Add(control, index, c);
        });
        views.push_back(std::move(view));
    };
    add(qt::WindowView::Kind::Main, "MainForm", client.table.window, &client.table.Pic1,
        client.table);
    views.back()->SetFrame(client.table.frame);
    add(qt::WindowView::Kind::Tool, "frmExit", client.frmExit, nullptr, client.frmExit);
    add(qt::WindowView::Kind::Tool, "frmOtherExit", client.otherExit.window, nullptr,
        client.otherExit);
    add(qt::WindowView::Kind::Tool, "ChuPai", client.ChuPai, nullptr, client.ChuPai);
    add(qt::WindowView::Kind::Tool, "Information", client.information.window, nullptr,
        client.information);
    add(qt::WindowView::Kind::Tool, "Talk", client.Talk, nullptr, client.Talk);
    add(qt::WindowView::Kind::Tool, "huifu", client.huifu, nullptr, client.huifu);
    syncAll();
    Pump(800);
    if (mode.starts_with("chat-")) {
        // Text reaches the chat box as an input method commits it.
        auto commit = [&](const QString& text) {
            ++client.table.Chat.focusStamp;
            syncAll();
            Pump(200);
            QWidget* box = QApplication::focusWidget();
            if (!box) {
                std::fprintf(stderr, "the chat box did not take the focus\n");
                return false;
            }
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(box, &event);
            Pump(100);
            return true;
        };
        if (!commit(QStringLiteral("大家好，打得好")))
            return 1;
        QWidget* box = QApplication::focusWidget();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        h.Ticks(4);
        std::printf("chat box after Enter: \"%s\", %zu frames sent\n",
                    client.table.Chat.caption.c_str(), h.socket.SentFrames().size());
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
        syncAll();
        if (!commit(QStringLiteral("你先出，我跟")))
            return 1;
        if (mode == "chat-talk")
            app::OnMouse(client, {"MainForm", "Lbchat", 0}, {ui::MouseAction::Click, 1});
        else if (mode == "chat-huifu")
            app::OnMouse(client, {"MainForm", "imgword2", 0}, {ui::MouseAction::Click, 1});
        syncAll();
        Pump(800);
    }

    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", argv[1], shot.width(), shot.height());
    return 0;
}

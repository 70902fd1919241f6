// The stand-in lobby. As a window (the default) it lists rooms and starts the
// table client when the player sits down. With --headless it starts the client
// at once, prints every window message it receives ("message NUMBER WPARAM
// LPARAM", hexadecimal), takes commands on standard input, one a line, and
// exits when the client has exited: the form the tests use. Commands:
//   connect | close | leave | status       the lobby's messages to the client
//   restore | minimize                      system commands to the client's window
//   close-window                            the lobby's window goes away
//   read-every MS                           read the window every MS ms (0: at once)
//   tables                                  the server's shared tables (--status-port),
//                                           one "table NAME STATE open|full SEATS" line
//                                           each, then "tables end"
//   sit [NAME]                              start the client at the shared table NAME (or
//                                           alone with bots) when none runs (see --wait)

#include <unistd.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

#include "lobby_argument.h"
#include "lobby_session.h"
#include "lobby_window.h"
#include "practice_server.h"
#include "table_list.h"

namespace {

using vantry::lobby::Room;
using vantry::lobby::Seating;

// This is the window title that Open binds when --title is absent.
constexpr const char* kDefaultTitle = "Morvex山庄";

// Flushing after every line lets a reader of the pipe see each line as soon as it is printed.
void Print(const char* format, auto... args) {
    std::printf(format, args...);
    std::fflush(stdout);
}

// Links an option name to a string member of Seating through a pointer to member, so the options
// and the seating fields come from one table.
struct Field {
    const char* name;
    const char* help;
    std::string Seating::*member;
};

// In main each entry becomes an option with a value, and a set option is copied into the matching
// member.
constexpr Field kFields[] = {
    {"account", "account name", &Seating::account},
    {"key", "login key", &Seating::key},
    {"server", "game server address", &Seating::server},
    {"port", "game server port (at most 32767)", &Seating::port},
    {"room", "room name", &Seating::room},
    {"proxy-type", "0 direct, 5 SOCKS5", &Seating::proxyType},
    {"proxy-host", "SOCKS5 proxy address", &Seating::proxyHost},
    {"proxy-port", "SOCKS5 proxy port", &Seating::proxyPort},
    {"proxy-user", "SOCKS5 user name", &Seating::proxyUser},
    {"proxy-password", "SOCKS5 password", &Seating::proxyPassword},
    {"prop-switch", "1 loads the props plugin", &Seating::propSwitch},
    {"prop-arg", "props plugin start-up argument", &Seating::propArg},
};

// "name=host:port" entries separated by commas.
std::vector<Room> ParseRooms(const QString& text) {
    std::vector<Room> rooms;
    for (const QString& entry : text.split(',', Qt::SkipEmptyParts)) {
        // An entry needs exactly one '=' and exactly one ':'. For example, "x=h:1" gives name x,
        // host h, port 1, while "a=b" is skipped.
        const QStringList nameAndAddress = entry.split('=');
        if (nameAndAddress.size() != 2)
            continue;
        const QStringList hostAndPort = nameAndAddress[1].split(':');
        if (hostAndPort.size() != 2)
            continue;
        // The parts are trimmed but not checked further, so the port stays text.
        rooms.push_back(
            {nameAndAddress[0].trimmed(), hostAndPort[0].trimmed(), hostAndPort[1].trimmed()});
    }
    return rooms;
}

// What the headless form needs to answer its commands.
struct Headless {
    // Borrowed from main, which owns the session for longer than the event loop RunHeadless runs.
    vantry::lobby::LobbySession& session;
    QString program;
    Seating seating;
    std::string caption;
    std::optional<quint16> statusPort;
    vantry::lobby::StatusQuery status;
    // WithBotLevel appends this level to the key at each sit.
    int botLevel = 0;  // 0: the server's default
    // Started by "sit": the lobby stays when the client ends, so that the
    // player can sit down again, as in the lobby window.
    bool waitForSit = false;
    bool inputEnded = false;  // then it ends with the client after all
};

void StartClient(Headless& h, const std::string& argument) {
    Print("lobby: starting client\n");
    h.session.StartClient(h.program, argument, h.caption);
}

// One command line of the headless form.
void RunCommand(Headless& h, const QString& line) {
    vantry::lobby::LobbySession& session = h.session;
    // Each command word maps to a message number and a wParam; restore and minimise are system
    // commands with their wParam.
    static const std::map<QString, std::pair<quint32, quint32>> kMessages = {
        {"connect", {0x16, 0}}, {"close", {0x303, 0}},        {"leave", {0x400, 0}},
        {"status", {0x465, 0}}, {"restore", {0x112, 0xF120}}, {"minimize", {0x112, 0xF020}}};
    // Empty parts are dropped, so runs of spaces are ignored and a blank line does nothing.
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString& command = words[0];
    if (auto it = kMessages.find(command); it != kMessages.end()) {
        const bool sent = session.PostToClient(it->second.first, it->second.second);
        Print("sent %s%s\n", command.toUtf8().constData(), sent ? "" : " (no client window)");
    } else if (command == "close-window") {
        session.CloseWindow();
        Print("window closed\n");
    } else if (command == "tables") {
        // The answer arrives later through the StatusQuery signals connected in RunHeadless, which
        // print it.
        if (h.statusPort)
            h.status.Ask(QString::fromStdString(h.seating.server), *h.statusPort);
        else
            Print("tables: no --status-port\n");
    } else if (command == "sit" && words.size() <= 2) {
        // Only one client at a time: sit while one runs only prints a note.
        if (session.ClientRunning()) {
            Print("sit: the client is running already\n");
            return;
        }
        Seating s = h.seating;
        // Without a name the command-line key is used; with a name a table key replaces it. Either
        // way the bot level is added.
        s.key = vantry::lobby::WithBotLevel(s.key, h.botLevel);
        if (words.size() == 2)
            s.key = vantry::lobby::WithBotLevel(vantry::lobby::TableKey(words[1]), h.botLevel);
        StartClient(h, vantry::lobby::BuildLaunchArgument(s));
    } else if (command == "read-every" && words.size() == 2) {
        // toInt gives 0 for a non-number, which means reading as soon as messages arrive.
        session.SetReadInterval(words[1].toInt());
        Print("reading every %d ms\n", words[1].toInt());
    } else {
        Print("unknown command %s\n", command.toUtf8().constData());
    }
}

// Maps every session and status signal to a printed line and reads commands from standard input.
// It starts the client right away when an argument is given, then runs the event loop until one of
// the handlers sets an exit code.
int RunHeadless(Headless& h, const std::optional<std::string>& argument, const std::string& title) {
    vantry::lobby::LobbySession& session = h.session;
    const QString& program = h.program;
    QObject::connect(&h.status, &vantry::lobby::StatusQuery::Answered,
                     [](const std::vector<vantry::lobby::LobbyTable>& tables) {
                         for (const auto& t : tables)
                             Print("%s\n", vantry::lobby::TableLine(t).toUtf8().constData());
                         Print("tables end\n");
                     });
    QObject::connect(&h.status, &vantry::lobby::StatusQuery::Failed, [](const QString& why) {
        Print("tables failed: %s\n", why.toUtf8().constData());
    });
    QObject::connect(
        &session, &vantry::lobby::LobbySession::MessageReceived,
        [](quint32 n, quint32 w, quint32 l) { Print("message 0x%x 0x%x 0x%x\n", n, w, l); });
    QObject::connect(&session, &vantry::lobby::LobbySession::ClientStarted,
                     [](qint64 pid) { Print("client pid %lld\n", static_cast<long long>(pid)); });
    QObject::connect(&session, &vantry::lobby::LobbySession::ClientExited,
                     [&h](int code, bool crashed) {
                         Print("client exited %d%s\n", code, crashed ? " (crashed)" : "");
                         // The exit code is 3 for a crash and 0 otherwise. With --wait the lobby
                         // stays up for another sit until input has ended.
                         if (!h.waitForSit || h.inputEnded)
                             QCoreApplication::exit(crashed ? 3 : 0);
                     });
    QObject::connect(&session, &vantry::lobby::LobbySession::ClientFailedToStart, [&] {
        Print("lobby: cannot start %s\n", program.toLocal8Bit().constData());
        // A failed launch ends the lobby with code 4, with or without --wait.
        QCoreApplication::exit(4);
    });
    // The notifier, the pending buffer and the lambdas capturing them live on this frame, which
    // lasts for the whole exec call.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        // A read of zero bytes or an error counts as end of input.
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);  // end of input: the lobby keeps watching the client
            h.inputEnded = true;
            // With --wait and no client running, nothing else would end the loop, so it exits
            // here. Otherwise ClientExited ends it later.
            if (h.waitForSit && !session.ClientRunning())
                QCoreApplication::exit(0);
            return;
        }
        pending.append(buf, n);
        // Runs each complete line and keeps a partial tail until its newline arrives. For example,
        // "conn" followed by "ect\nstatus" runs connect and leaves "status" pending.
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            RunCommand(h, QString::fromUtf8(pending.left(end)).trimmed());
    });
    Print("lobby: window \"%s\"\n", title.c_str());
    // Without --wait, main always fills the argument, so the client starts here. With --wait and
    // no --argument, it waits for sit.
    if (argument)
        StartClient(h, *argument);
    return QCoreApplication::exec();
}

// The headless form and the help text need no display.
bool NeedsDisplay(int argc, char** argv) {
    // This runs before any application object exists, because the choice between QApplication and
    // QCoreApplication has to come first.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--headless" || a == "--help" || a == "-h" || a == "-?" || a == "--help-all")
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the window form gets a QApplication; the headless and help forms run on
    // QCoreApplication.
    std::unique_ptr<QCoreApplication> app;
    if (NeedsDisplay(argc, argv)) {
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(true);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("vantry-lobby");

    QCommandLineParser parser;
    parser.setApplicationDescription("Stand-in lobby: starts the Vantry table client.");
    parser.addHelpOption();
    for (const Field& f : kFields)
        parser.addOption({QString::fromUtf8(f.name), QString::fromUtf8(f.help), "value"});
    parser.addOption({"title", "the lobby window's title (turns on custom titles)", "title"});
    parser.addOption({"caption", "the client window's caption (with --title)", "caption"});
    parser.addOption({"rooms", "rooms as name=host:port,... (window form)", "list"});
    parser.addOption({"client", "path of the client executable", "path"});
    parser.addOption({"headless", "start the client at once and print the messages received"});
    parser.addOption({"argument", "headless: pass this text to the client as it is", "text"});
    parser.addOption({"read-every", "headless: read the window only every N ms", "ms"});
    parser.addOption({"status-port", "the server's status port: list its shared tables", "port"});
    parser.addOption(
        {"table", "sit at the shared table of this name (login key table:NAME)", "name"});
    parser.addOption({"wait",
                      "headless: start the client only on the sit command, and stay when it "
                      "ends (sit starts it again)"});
    parser.addOption({"practice", "start a practice server on this machine for this lobby alone"});
    parser.addOption({"practice-host",
                      "start a practice server friends on the home network can join (ports 24680 "
                      "and 24681 on every address)"});
    parser.addOption({"bot-level",
                      "the bots' level at the table the player opens: 1 新手, 2 熟手, 3 高手 "
                      "(the login key ends in @N)",
                      "level"});
    parser.process(*app);

    Seating seating;
    for (const Field& f : kFields) {
        const QString name = QString::fromUtf8(f.name);
        // Unset options leave the Seating member at its default.
        if (parser.isSet(name))
            seating.*(f.member) = parser.value(name).toStdString();
    }
    // --table replaces any --key.
    if (parser.isSet("table"))
        seating.key = vantry::lobby::TableKey(parser.value("table"));
    // An unset level reads as 0, the server's default. A set value outside 1..3, including a
    // non-number that reads as 0, is refused with code 2.
    const int botLevel = parser.value("bot-level").toInt();
    if (parser.isSet("bot-level") && (botLevel < 1 || botLevel > 3)) {
        std::fprintf(stderr, "vantry-lobby: --bot-level must be 1, 2 or 3\n");
        return 2;
    }

    std::optional<quint16> statusPort;
    if (parser.isSet("status-port"))
        statusPort = static_cast<quint16>(parser.value("status-port").toUInt());
    std::string title = kDefaultTitle;
    std::string caption = "Vantry";
    // A title turns on custom titles. For example, --title X without --caption gives the caption
    // "X 牌桌". Both travel to the client in the seating.
    if (parser.isSet("title")) {
        title = parser.value("title").toStdString();
        caption = parser.isSet("caption") ? parser.value("caption").toStdString() : title + " 牌桌";
        seating.customTitles = "1";
        seating.lobbyTitle = title;
        seating.caption = caption;
    }
    // By default the client is the vantry executable in the lobby's own directory.
    const QString program = parser.isSet("client")
                                ? parser.value("client")
                                : QDir(QCoreApplication::applicationDirPath()).filePath("vantry");

    vantry::lobby::LobbySession session;
    // Binding first makes a second lobby with the same title stop with code 2 before it starts a
    // practice server or a client.
    if (!session.Open(title)) {
        Print("lobby: the window \"%s\" is already open\n", title.c_str());
        return 2;
    }

    // Started from the desktop: the lobby brings its own practice server.
    vantry::lobby::PracticeServer practice;
    std::vector<Room> rooms = ParseRooms(parser.value("rooms"));
    // A practice server overrides the server, port and room and replaces the room list with its
    // one room. Its status port, when it has one, takes the place of --status-port.
    if (parser.isSet("practice") || parser.isSet("practice-host")) {
        using Reach = vantry::lobby::PracticeServer::Reach;
        const Reach reach = parser.isSet("practice-host") ? Reach::Friends : Reach::Alone;
        QString error;
        const QString server =
            QDir(QCoreApplication::applicationDirPath()).filePath("vantry-server");
        if (!practice.Start(server, reach, &error)) {
            Print("lobby: the practice server did not start: %s\n", error.toUtf8().constData());
            // Only the window form shows a message box; the headless form just prints.
            if (!parser.isSet("headless"))
                QMessageBox::warning(nullptr, "Vantry", "练习服务器没有启动：" + error);
            return 3;
        }
        seating.server = "127.0.0.1";
        seating.port = std::to_string(practice.Port());
        seating.room = reach == Reach::Friends ? "家里" : "练习室";
        if (practice.StatusPort())
            statusPort = practice.StatusPort();
        rooms = {{QString::fromStdString(seating.room), "127.0.0.1",
                  QString::fromStdString(seating.port)}};
        Print("lobby: practice server on port %u\n", static_cast<unsigned>(practice.Port()));
    }

    if (parser.isSet("headless")) {
        std::optional<std::string> argument;
        if (parser.isSet("argument"))
            argument = parser.value("argument").toStdString();
        // The members are set in declaration order, ending with the query, bot level and wait
        // flag; inputEnded keeps its default of false.
        Headless h{session,    program, seating,  caption,
                   statusPort, {},      botLevel, parser.isSet("wait")};
        // Without --argument and --wait, the argument is built from the seating with the bot
        // level, so the client starts at once.
        if (!argument && !parser.isSet("wait")) {
            Seating s = seating;
            s.key = vantry::lobby::WithBotLevel(s.key, botLevel);
            argument = vantry::lobby::BuildLaunchArgument(s);
        }
        // An unset --read-every gives 0, so messages are read as they arrive. The notifier exists
        // here because Open succeeded.
        session.SetReadInterval(parser.value("read-every").toInt());
        return RunHeadless(h, argument, title);
    }

    // The window form falls back to one room made from the seating's room, server and port.
    if (rooms.empty()) {
        rooms.push_back({QString::fromStdString(seating.room),
                         QString::fromStdString(seating.server),
                         QString::fromStdString(seating.port)});
    }
    vantry::lobby::LobbyWindow window(session, seating, std::move(rooms), program,
                                      QString::fromStdString(title), statusPort);
    // The level 0..3 is used directly as the combo index, so 0 selects the server's default.
    window.ChooseBotLevel(botLevel);
    window.show();
    return QCoreApplication::exec();
}

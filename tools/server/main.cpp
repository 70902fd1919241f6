// vantry-server: the practice game server. A player who logs in gets a table
// with three bot players, or, with a login key "table:NAME", sits with the
// others who name that table.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <chrono>
#include <cstdio>

#include "transport.h"

namespace {

// An option that is not set leaves out unchanged and counts as success. A value that does not
// parse, or lies outside [min, max], prints a message, leaves out unchanged and returns false.
bool ReadNumber(const QCommandLineParser& parser, const char* name, long long min, long long max,
                long long& out) {
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const long long v = parser.value(name).toLongLong(&ok);
    if (!ok || v < min || v > max) {
        std::fprintf(stderr, "vantry-server: --%s must be a number from %lld to %lld\n", name, min,
                     max);
        return false;
    }
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's own poll loop, not GLib's: GLib keeps socket watches in a list, so
    // every write (which arms and disarms a write watch) walks all of them,
    // and with thousands of connections that was most of the server's time.
    qputenv("QT_NO_GLIB", "1");
    // QT_NO_GLIB has to be set before this constructor, which creates the event dispatcher.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("vantry-server");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Practice game server: a table with three bots for each player, or tables shared by "
        "the people whose login key names them (table:NAME).");
    parser.addHelpOption();
    parser.addOptions({
        {"port", "TCP port (0 picks a free one; at most 32767). Default 24680.", "port"},
        {"listen", "address to listen on. Default 127.0.0.1.", "address"},
        {"status-port",
         "answer the status query (the shared tables as JSON) on this TCP port; 0 picks a "
         "free one. Default: off.",
         "port"},
        {"gather-time",
         "seconds the first people at a shared table wait for others before bots sit down. "
         "Default 60.",
         "seconds"},
        {"seed", "seed of the deals and bots (same seed, same deals). Default: from the clock.",
         "number"},
        {"turn-time", "seconds of a declaration or play turn. Default 15.", "seconds"},
        {"bot-delay", "how long a bot thinks, in milliseconds. Default 800.", "ms"},
        {"search-cpu",
         "percent of one core the level-3 bots may spend searching, over all tables; past it "
         "they choose as level 2 until time has passed. Default 25.",
         "percent"},
        {"bot-level",
         "the bots' level: 1 新手, 2 熟手, 3 高手. Default 2. A login key ending in @1, @2 or @3 "
         "chooses the level of the table it opens.",
         "level"},
        {"wealth-multiplier", "the room's wealth multiplier; 0 for none. Default 0.", "n"},
        {"ad-address", "advertisement address sent with the login result.", "address"},
        {"bad-key", "a login key that is refused.", "key"},
        {"unattended-limit", "time-outs before the client hides itself; 0 never. Default 3.", "n"},
        {"ready-time", "a deal starts at the latest this long after the table status. Default 15.",
         "seconds"},
        {"fee", "percent of the winnings taken as the table fee. Default 0.", "percent"},
        {"max-deals", "close each table after this many deals; 0 never. Default 0.", "n"},
        {"coins", "the player's coins at the start. Default 100000.", "n"},
        {"reconnect-wait", "seconds a table waits for a dropped player. Default 120.", "seconds"},
        {"grace",
         "seconds after the turn time before the server acts for a silent player. "
         "Default 5.",
         "seconds"},
        {"max-output",
         "bytes queued for a client that does not read before it is closed. Default 1048576.",
         "bytes"},
        {"login-timeout", "seconds a connection may stay without a login. Default 30.", "seconds"},
        {"max-connections", "connections at a time; more are closed. Default 10000.", "n"},
        {"max-per-address", "connections open at a time from one address. Default 64.", "n"},
        {"connections-per-minute", "new connections a minute from one address. Default 120.", "n"},
        {"logins-per-minute", "logins and reconnections a minute from one address. Default 30.",
         "n"},
        {"props",
         "play with the props plugin: joins allow it, each deal ends with props results "
         "(type 46) and the next starts with the coin changes (types 91 and 92)."},
        {"verbose", "log every frame in and out in readable form."},
    });
    parser.process(app);

    vantry::server::TableConfig config;
    // Only the low 31 bits of the clock count are kept, so the default seed lies in 0 to
    // 2147483647.
    config.seed = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF);
    // Each variable starts at the TableConfig default, so an option that is not given keeps it. A
    // statusPort of -1 means no status listener, since a set value must be 0 to 65535.
    long long port = 24680, seed = static_cast<long long>(config.seed), turn = config.turnSeconds,
              botDelay = config.botDelayMs, wealth = 0, limit = config.unattendedLimit,
              ready = config.readySeconds, fee = 0, maxDeals = 0,
              coins = static_cast<long long>(config.humanCoins),
              reconnect = config.reconnectSeconds, grace = config.graceSeconds,
              gather = config.gatherSeconds, statusPort = -1, botLevel = config.botLevel,
              searchCpu = 25;
    // The && chain stops at the first bad option, so only one error is printed.
    const bool ok = ReadNumber(parser, "port", 0, 32767, port) &&
                    ReadNumber(parser, "seed", 0, 0x7FFFFFFFFFFFFFFFll, seed) &&
                    ReadNumber(parser, "turn-time", 2, 255, turn) &&
                    ReadNumber(parser, "bot-delay", 0, 60000, botDelay) &&
                    ReadNumber(parser, "wealth-multiplier", 0, 1000000, wealth) &&
                    ReadNumber(parser, "unattended-limit", 0, 255, limit) &&
                    ReadNumber(parser, "ready-time", 1, 3600, ready) &&
                    ReadNumber(parser, "fee", 0, 50, fee) &&
                    ReadNumber(parser, "max-deals", 0, 1000000, maxDeals) &&
                    ReadNumber(parser, "coins", 0, 1'000'000'000'000ll, coins) &&
                    ReadNumber(parser, "reconnect-wait", 1, 3600, reconnect) &&
                    ReadNumber(parser, "grace", 0, 60, grace) &&
                    ReadNumber(parser, "gather-time", 0, 3600, gather) &&
                    ReadNumber(parser, "status-port", 0, 65535, statusPort) &&
                    ReadNumber(parser, "bot-level", vantry::server::kMinBotLevel,
                               vantry::server::kMaxBotLevel, botLevel) &&
                    ReadNumber(parser, "search-cpu", 1, 100, searchCpu);
    vantry::server::TransportLimits limits;
    // The login timeout is read in seconds and converted from milliseconds here. A default of 1500
    // ms would show as 1 s.
    long long maxOutput = limits.maxQueuedBytes, loginTimeout = limits.loginTimeoutMs / 1000,
              maxConnections = static_cast<long long>(limits.maxConnections),
              perAddress = static_cast<long long>(limits.maxConnectionsPerAddress),
              connectionsPerMinute = limits.connectionsPerMinute,
              loginsPerMinute = limits.loginsPerMinute;
    const bool limitsOk =
        ReadNumber(parser, "max-output", 4096, 1ll << 30, maxOutput) &&
        ReadNumber(parser, "login-timeout", 1, 3600, loginTimeout) &&
        ReadNumber(parser, "max-connections", 1, 1'000'000, maxConnections) &&
        ReadNumber(parser, "max-per-address", 1, 1'000'000, perAddress) &&
        ReadNumber(parser, "connections-per-minute", 1, 1'000'000, connectionsPerMinute) &&
        ReadNumber(parser, "logins-per-minute", 1, 1'000'000, loginsPerMinute);
    // Exit code 2 means bad arguments; 1, below, means a port could not be opened.
    if (!ok || !limitsOk)
        return 2;
    limits.maxQueuedBytes = maxOutput;
    // The range check keeps this within int: at most 3600 * 1000.
    limits.loginTimeoutMs = static_cast<int>(loginTimeout * 1000);
    limits.maxConnections = static_cast<std::size_t>(maxConnections);
    limits.maxConnectionsPerAddress = static_cast<std::size_t>(perAddress);
    limits.connectionsPerMinute = static_cast<int>(connectionsPerMinute);
    limits.loginsPerMinute = static_cast<int>(loginsPerMinute);
    config.seed = static_cast<std::uint64_t>(seed);
    config.turnSeconds = static_cast<int>(turn);
    config.botDelayMs = static_cast<int>(botDelay);
    config.botLevel = static_cast<int>(botLevel);
    // The percent becomes a fraction of one core, for example 25 becomes 0.25. Each table gets a
    // copy of the config, but the shared_ptr makes every copy share this one budget.
    config.searchBudget =
        std::make_shared<vantry::server::SearchBudget>(static_cast<double>(searchCpu) / 100);
    config.wealthMultiplier = static_cast<std::uint32_t>(wealth);
    config.unattendedLimit = static_cast<int>(limit);
    config.readySeconds = static_cast<int>(ready);
    config.feePercent = static_cast<int>(fee);
    config.maxDeals = static_cast<int>(maxDeals);
    config.humanCoins = static_cast<std::uint64_t>(coins);
    config.reconnectSeconds = static_cast<int>(reconnect);
    config.graceSeconds = static_cast<int>(grace);
    config.gatherSeconds = static_cast<int>(gather);
    config.adAddress = parser.value("ad-address").toStdString();
    config.badKey = parser.value("bad-key").toStdString();
    config.props = parser.isSet("props");
    // Longer addresses are refused at startup.
    if (config.adAddress.size() > 99) {
        std::fprintf(stderr, "vantry-server: --ad-address is longer than 99 characters\n");
        return 2;
    }

    // Without --listen the server takes connections only from this machine.
    const QString listen = parser.isSet("listen") ? parser.value("listen") : "127.0.0.1";
    QHostAddress address;
    // setAddress accepts only a literal IPv4 or IPv6 address, so a host name is refused here.
    if (!address.setAddress(listen)) {
        std::fprintf(stderr, "vantry-server: --listen needs an IP address, not \"%s\"\n",
                     listen.toUtf8().constData());
        return 2;
    }

    vantry::server::TcpTransport transport(config, limits, parser.isSet("verbose"));
    // The range checks keep both ports within quint16. With port 0 the system picks one, and
    // Port() reports it.
    if (!transport.Listen(address, static_cast<quint16>(port))) {
        std::fprintf(stderr, "vantry-server: cannot listen on %s:%lld\n",
                     listen.toUtf8().constData(), port);
        return 1;
    }
    if (statusPort >= 0 && !transport.ListenStatus(address, static_cast<quint16>(statusPort))) {
        std::fprintf(stderr, "vantry-server: cannot listen for the status on %s:%lld\n",
                     listen.toUtf8().constData(), statusPort);
        return 1;
    }
    // The seed in use is printed so the same deals can be replayed with --seed.
    std::printf("vantry-server listening on %s:%u seed %llu\n", listen.toUtf8().constData(),
                transport.Port(), static_cast<unsigned long long>(config.seed));
    if (statusPort >= 0)
        std::printf("vantry-server status on %s:%u\n", listen.toUtf8().constData(),
                    transport.StatusPort());
    // stdout may be a pipe and fully buffered, so it is flushed before exec blocks in the event
    // loop.
    std::fflush(stdout);
    return app.exec();
}

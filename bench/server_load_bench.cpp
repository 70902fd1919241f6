// The practice server's cost per frame as the number of players grows: runs
// the load test (server_load, beside this program) at each player count for a
// short while and sets the server's CPU time per frame against that at the
// first count, in the same run and on the same machine. Also prints the
// probe's chat round trip and whether every player finished deals.
//
//   server_load_bench [--counts 200,1000,2000,4000] [--seconds 20] [--bot-delay 100]
//                     [--bot-level 2]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <map>

namespace {

// The key=value fields of the load test's "server_load: result" line.
std::map<QString, double> ReadResult(const QByteArray& output) {
    std::map<QString, double> fields;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith("server_load: result "))
            continue;
        static const QRegularExpression pair("(\\w+)=([0-9.]+)");
        auto it = pair.globalMatch(QString::fromUtf8(line));
        while (it.hasNext()) {
            const auto m = it.next();
            fields[m.captured(1)] = m.captured(2).toDouble();
        }
    }
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"counts", "player counts, the first is the reference", "list", "200,1000,2000,4000"},
        {"seconds", "how long each count plays", "s", "20"},
        {"bot-delay", "the server's bot delay in ms", "ms", "100"},
        {"bot-level", "the server's bot level (1 to 3)", "level", "2"},
        {"load", "path of server_load", "path",
         QDir(QCoreApplication::applicationDirPath()).filePath("server_load")},
    });
    parser.process(app);

    std::printf("%8s %7s %9s %7s %9s %8s %9s %9s %9s %9s %s\n", "players", "deals", "frames",
                "cpu s", "us/frame", "x first", "load cpu", "chat p50", "chat p95", "chat max",
                "status");
    double reference = 0;
    int failures = 0;
    for (const QString& count : parser.value("counts").split(',')) {
        QProcess load;
        load.setProgram(parser.value("load"));
        load.setArguments({"--players", count, "--seconds", parser.value("seconds"), "--bot-delay",
                           parser.value("bot-delay"), "--bot-level", parser.value("bot-level")});
        load.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        load.start();
        if (!load.waitForFinished(-1) || load.exitStatus() != QProcess::NormalExit) {
            std::printf("%8s  the load test did not finish\n", qPrintable(count));
            ++failures;
            continue;
        }
        auto r = ReadResult(load.readAllStandardOutput());
        if (r.empty()) {
            std::printf("%8s  no result line\n", qPrintable(count));
            ++failures;
            continue;
        }
        const double perFrame = r["cpu_per_frame_us"];
        if (reference == 0)
            reference = perFrame;
        const bool ok = load.exitCode() == 0;
        failures += !ok;
        std::printf("%8s %7.0f %9.0f %7.2f %9.2f %8.2f %9.2f %9.2f %9.2f %9.2f %s",
                    qPrintable(count), r["deals"], r["frames"], r["cpu"], perFrame,
                    reference > 0 ? perFrame / reference : 0.0, r["load_cpu"], r["chat_p50_ms"],
                    r["chat_p95_ms"], r["chat_max_ms"], ok ? "ok\n" : "FAILED:");
        if (!ok)
            std::printf(
                " %.0f players without a finished deal, %.0f lost, %.0f errors, %.0f "
                "complaints\n",
                r["idle"], r["lost"], r["errors"], r["complaints"]);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}

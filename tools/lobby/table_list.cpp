/*
 * Asks a practice server's status port for its tables and turns the JSON answer into LobbyTable
 * rows. StatusQuery connects, sends "tables" once connected, collects bytes until the server
 * closes, then hands them to ParseTables and emits Answered or Failed. A single-shot timer and the
 * socket's error signal can end a question early. busy_ keeps one question in flight and lets
 * Finish and the error handler report only while it is set. TableKey, WithBotLevel and TableLine
 * format a chosen table for login or for text output.
 */
#include "table_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vantry::lobby {

namespace {

constexpr int kAnswerTimeoutMs = 3000;
// The collected answer may grow to 1 MiB; past that, the connection is aborted.
constexpr qsizetype kAnswerMax = 1 << 20;

// A person gets their name, with a mark added when "away" is true. A bot gets its name with a bot
// mark. Anything else gets the empty-seat label that ParseTables also pre-fills.
QString SeatLabel(const QJsonObject& seat) {
    const QString occupant = seat["occupant"].toString();
    const QString name = seat["name"].toString();
    if (occupant == "person")
        return seat["away"].toBool() ? name + "（掉线）" : name;
    if (occupant == "bot")
        return name + "（机器人）";
    return "（空）";
}

}  // namespace

std::optional<std::vector<LobbyTable>> ParseTables(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject() || !doc.object()["tables"].isArray())
        return std::nullopt;
    std::vector<LobbyTable> out;
    // Entries that are not objects become empty objects with an empty name, so the check below
    // skips them.
    for (const QJsonValue& v : doc.object()["tables"].toArray()) {
        const QJsonObject t = v.toObject();
        LobbyTable table{t["name"].toString(), t["state"].toString(), t["open"].toBool(),
                         t["deals"].toInt(), QStringList()};
        if (table.name.isEmpty())
            continue;
        // Every table gets exactly four labels. Only seat entries with index 0 to 3 replace one; a
        // missing "seat" reads as -1 and is ignored. If two entries share an index, the later one
        // wins.
        for (int s = 0; s < 4; ++s)
            table.seats << "（空）";
        for (const QJsonValue& seat : t["seats"].toArray()) {
            const int index = seat.toObject()["seat"].toInt(-1);
            if (index >= 0 && index < 4)
                table.seats[index] = SeatLabel(seat.toObject());
        }
        out.push_back(std::move(table));
    }
    return out;
}

std::string TableKey(const QString& name) {
    return "table:" + name.toStdString();
}

// Levels outside 1..3, including 0, leave the key unchanged. For example, WithBotLevel("table:A",
// 2) gives "table:A@2".
std::string WithBotLevel(const std::string& key, int level) {
    if (level < 1 || level > 3)
        return key;
    return key + "@" + std::to_string(level);
}

QString TableLine(const LobbyTable& t) {
    return QString("table %1 %2 %3 %4")
        .arg(t.name, t.state, t.open ? "open" : "full", t.seats.join('|'));
}

StatusQuery::StatusQuery() {
    timeout_.setSingleShot(true);
    // A timeout drops the connection and clears busy_, so the next Ask is accepted.
    connect(&timeout_, &QTimer::timeout, this, [this] {
        socket_.abort();
        busy_ = false;
        Q_EMIT Failed("牌桌列表无应答");
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] { socket_.write("tables\n"); });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        answer_ += socket_.readAll();
        if (answer_.size() > kAnswerMax)
            socket_.abort();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { Finish(); });
    // RemoteHostClosedError is the normal end of an answer, which disconnected then hands to
    // Finish. Other errors report a failure only while a question is open.
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError && busy_) {
            timeout_.stop();
            socket_.abort();
            busy_ = false;
            Q_EMIT Failed("无法查询牌桌：" + socket_.errorString());
        }
    });
}

// A call made while a question is open is dropped, not queued.
void StatusQuery::Ask(const QString& host, quint16 port) {
    if (busy_)
        return;
    busy_ = true;
    answer_.clear();
    timeout_.start(kAnswerTimeoutMs);
    socket_.connectToHost(host, port);
}

void StatusQuery::Finish() {
    if (!busy_)
        return;
    busy_ = false;
    timeout_.stop();
    // Bytes still buffered when the server closes are read before parsing, so the end of the
    // answer is kept.
    answer_ += socket_.readAll();
    if (const auto tables = ParseTables(answer_))
        Q_EMIT Answered(*tables);
    else
        Q_EMIT Failed("牌桌列表无法识别");
}

}  // namespace vantry::lobby

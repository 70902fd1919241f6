#pragma once
// The shared tables of the practice server, from its status query: the lobby
// asks the status port (one line out, a JSON document back) and lists who
// sits where. A table is chosen by its name; the login key "table:NAME"
// sits the player there.

#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <optional>
#include <vector>

namespace vantry::lobby {

struct LobbyTable {
    QString name;
    QString state;  // gathering, waiting or playing
    bool open = false;
    int deals = 0;
    QStringList seats;  // four labels: a name, a bot's name, or empty
};

// The tables of a status answer; nothing when it is not one.
std::optional<std::vector<LobbyTable>> ParseTables(const QByteArray& json);
// The login key that names a table.
std::string TableKey(const QString& name);
// The key with the bots' level for the table it opens ("@1".."@3" at the
// end, which the practice server reads); level 0 leaves the server's default.
std::string WithBotLevel(const std::string& key, int level);
// One line for the headless form: "table NAME STATE open|full seat1|seat2|seat3|seat4".
QString TableLine(const LobbyTable& t);

// One status question at a time; the answer or the failure comes as a signal.
class StatusQuery : public QObject {
    Q_OBJECT
  public:
    StatusQuery();
    void Ask(const QString& host, quint16 port);

  Q_SIGNALS:
    void Answered(const std::vector<vantry::lobby::LobbyTable>& tables);
    void Failed(const QString& why);

  private:
    void Finish();

    QTcpSocket socket_;
    QTimer timeout_;
    QByteArray answer_;
    bool busy_ = false;
};

}  // namespace vantry::lobby

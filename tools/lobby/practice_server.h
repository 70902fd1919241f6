#pragma once
// The practice server a lobby started from the desktop runs for itself: the
// vantry-server beside the lobby, ended with the lobby (also when the lobby
// dies: the kernel signals the child).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantry::lobby {

class PracticeServer {
  public:
    // Alone: loopback, a free port. For friends: every address of this
    // machine, the well-known game and status ports.
    enum class Reach { Alone, Friends };
    static constexpr quint16 kFriendsPort = 24680;
    static constexpr quint16 kFriendsStatusPort = 24681;

    ~PracticeServer();
    // Starts the server and waits for its ports; false with `error` set when
    // it did not start listening.
    bool Start(const QString& program, Reach reach, QString* error);
    quint16 Port() const { return port_; }
    std::optional<quint16> StatusPort() const { return statusPort_; }

  private:
    bool Launch(const QString& program, const QStringList& arguments, bool wantStatus,
                QString* error);

    QProcess process_;
    quint16 port_ = 0;
    std::optional<quint16> statusPort_;
};

// The port of a server's "vantry-server listening on ADDRESS:PORT ..." or
// "vantry-server status on ADDRESS:PORT" line; nothing for other lines.
std::optional<quint16> ListeningPort(const QString& line, const QString& what);

}  // namespace vantry::lobby

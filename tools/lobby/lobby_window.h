#pragma once
// The lobby as a small window: rooms, a sit-down button, the lobby's messages
// to the client on buttons, and a log of the messages received. With the
// server's status port it also lists the shared tables with who sits where
// and sits the player at the table chosen (or a new one by name).

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <optional>
#include <vector>

#include "lobby_argument.h"
#include "lobby_session.h"
#include "table_list.h"

namespace vantry::lobby {

struct Room {
    QString name;
    QString host;
    QString port;
};

class LobbyWindow : public QWidget {
  public:
    LobbyWindow(LobbySession& session, Seating seating, std::vector<Room> rooms,
                QString clientProgram, QString title, std::optional<quint16> statusPort);
    // The level chosen beside 入座 (0: the server's default).
    void ChooseBotLevel(int level) { botLevel_->setCurrentIndex(level); }

  private:
    // Sits down at the room's table of one with three bots, or (with a
    // key "table:NAME") at a shared table.
    void SitDown(const std::string& key);
    void SitAtTable();
    void RefreshTables();
    void ShowTables(const std::vector<LobbyTable>& tables);
    const Room* SelectedRoom() const;
    void Log(const QString& line);
    void OnMessage(quint32 number, quint32 wParam, quint32 lParam);

    LobbySession& session_;
    Seating seating_;
    std::vector<Room> rooms_;
    QString clientProgram_;
    QListWidget* roomList_ = nullptr;
    QComboBox* botLevel_ = nullptr;  // the bots' level at the table opened; 0 the server's
    QPlainTextEdit* log_ = nullptr;
    std::optional<quint16> statusPort_;
    StatusQuery status_;
    QTimer refresh_;
    QTreeWidget* tableList_ = nullptr;
    QLineEdit* newTable_ = nullptr;
};

}  // namespace vantry::lobby

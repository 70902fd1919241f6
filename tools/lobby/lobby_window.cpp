/*
 * Builds the lobby window and turns its controls into client launches and messages to the client.
 * Every sit-down goes through SitDown. If a client already runs, SitDown sends it 0x16. Otherwise
 * it builds a launch argument from the stored seating, the selected room and the bot level. With a
 * status port, a table list is refreshed every two seconds through StatusQuery, and SitAtTable
 * turns a typed or selected name into a table key. Messages from the session are logged with a
 * short label, and the restore and minimise system commands act on this window itself.
 */
#include "lobby_window.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vantry::lobby {
namespace {

constexpr quint32 kSysCommand = 0x112;
constexpr quint32 kRestore = 0xF120;
constexpr quint32 kMinimize = 0xF020;

// Only the system command looks at wParam: restore and minimise get their own labels, and any
// other wParam gets a generic one.
QString Describe(quint32 number, quint32 wParam) {
    switch (number) {
        case kSysCommand:
            return wParam == kRestore    ? "还原大厅"
                   : wParam == kMinimize ? "最小化大厅"
                                         : "系统命令";
        case 0x16:
            return "正在连接";
        case 0x303:
            return "已发送登录";
        case 0x400:
            return "已离开牌桌";
        case 0x465:
            return "牌局进行中";
        case 0x466:
            return "等待登录结果";
        case 0x467:
            return "牌局开始";
        default:
            return "未知消息";
    }
}

}  // namespace

LobbyWindow::LobbyWindow(LobbySession& session, Seating seating, std::vector<Room> rooms,
                         QString clientProgram, QString title, std::optional<quint16> statusPort)
    : session_(session),
      seating_(std::move(seating)),
      rooms_(std::move(rooms)),
      clientProgram_(std::move(clientProgram)),
      statusPort_(statusPort) {
    setWindowTitle(title);
    // The window is made larger when the table list and its controls are added below the rooms.
    resize(statusPort_ ? 760 : 520, statusPort_ ? 640 : 440);

    roomList_ = new QListWidget;
    for (const Room& r : rooms_)
        roomList_->addItem(r.name + "  (" + r.host + ":" + r.port + ")");
    roomList_->setCurrentRow(0);

    auto* sit = new QPushButton("入座");
    sit->setDefault(true);
    // The bots' level travels at the end of the login key; the table the
    // player opens keeps it.
    botLevel_ = new QComboBox;
    botLevel_->addItems({"电脑：服务器默认", "电脑：新手", "电脑：熟手", "电脑：高手"});
    botLevel_->setToolTip("同桌时由第一个入座的人决定");
    // Both the button and a double click pass the command-line key, not a table key.
    connect(sit, &QPushButton::clicked, this, [this] { SitDown(seating_.key); });
    connect(roomList_, &QListWidget::itemDoubleClicked, this, [this] { SitDown(seating_.key); });

    auto* messages = new QHBoxLayout;
    const std::pair<const char*, quint32> buttons[] = {
        {"连接", 0x16}, {"关闭请求", 0x303}, {"离开", 0x400}, {"状态查询", 0x465}};
    for (const auto& [label, number] : buttons) {
        auto* b = new QPushButton(label);
        // Init-captures copy each pair's label and number into the click handler.
        connect(b, &QPushButton::clicked, this, [this, label = QString(label), number = number] {
            // A failed post is logged with a note that the table window is missing.
            const bool sent = session_.PostToClient(number);
            Log(QString("→ %1 (0x%2)%3")
                    .arg(label)
                    .arg(number, 0, 16)
                    .arg(sent ? "" : "：牌桌窗口不存在"));
        });
        messages->addWidget(b);
    }

    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("房间"));
    layout->addWidget(roomList_, 2);
    auto* sitRow = new QHBoxLayout;
    sitRow->addWidget(sit, 1);
    sitRow->addWidget(botLevel_);
    layout->addLayout(sitRow);
    // The shared-table controls exist only with a status port. Otherwise tableList_ and newTable_
    // stay null, and every handler that uses them or dereferences statusPort_ is connected only
    // inside this block.
    if (statusPort_) {
        tableList_ = new QTreeWidget;
        tableList_->setHeaderLabels({"牌桌", "状态", "座位一", "座位二", "座位三", "座位四"});
        tableList_->setRootIsDecorated(false);
        tableList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        connect(tableList_, &QTreeWidget::itemDoubleClicked, this, [this] { SitAtTable(); });
        newTable_ = new QLineEdit;
        newTable_->setPlaceholderText("新牌桌的名字（字母、数字、- 或 _）");
        newTable_->setMaxLength(24);
        newTable_->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9_-]{1,24}"), this));
        auto* together = new QPushButton("同桌入座");
        connect(together, &QPushButton::clicked, this, [this] { SitAtTable(); });
        auto* refresh = new QPushButton("刷新");
        connect(refresh, &QPushButton::clicked, this, [this] { RefreshTables(); });
        auto* row = new QHBoxLayout;
        row->addWidget(newTable_, 1);
        row->addWidget(together);
        row->addWidget(refresh);
        layout->addWidget(new QLabel("与朋友同桌：选一张牌桌，或写一个新牌桌的名字"));
        layout->addWidget(tableList_, 3);
        layout->addLayout(row);
        connect(&status_, &StatusQuery::Answered, this, &LobbyWindow::ShowTables);
        // On failure the reason replaces the column headers; ShowTables puts the headers back on
        // the next answer.
        connect(&status_, &StatusQuery::Failed, this,
                [this](const QString& why) { tableList_->setHeaderLabels({why}); });
        connect(&refresh_, &QTimer::timeout, this, [this] { RefreshTables(); });
        // One refresh right away fills the list without waiting for the first two-second tick.
        refresh_.start(2000);
        RefreshTables();
    }
    layout->addWidget(new QLabel("发给牌桌的消息"));
    layout->addLayout(messages);
    layout->addWidget(new QLabel("收到的消息"));
    layout->addWidget(log_, 3);

    connect(&session_, &LobbySession::MessageReceived, this, &LobbyWindow::OnMessage);
    connect(&session_, &LobbySession::ClientStarted, this,
            [this](qint64 pid) { Log(QString("牌桌已启动 (pid %1)").arg(pid)); });
    connect(&session_, &LobbySession::ClientExited, this, [this](int code, bool crashed) {
        Log(QString("牌桌已退出 %1%2").arg(code).arg(crashed ? "（崩溃）" : ""));
        showNormal();
        raise();
    });
    connect(&session_, &LobbySession::ClientFailedToStart, this,
            [this] { Log("无法启动牌桌程序：" + clientProgram_); });
}

// The list was filled from rooms_ in order, so its row is an index into rooms_. No selection, or a
// row out of range, gives null.
const Room* LobbyWindow::SelectedRoom() const {
    const int row = roomList_->currentRow();
    if (row < 0 || row >= static_cast<int>(rooms_.size()))
        return nullptr;
    return &rooms_[static_cast<std::size_t>(row)];
}

void LobbyWindow::RefreshTables() {
    if (const Room* room = SelectedRoom())
        status_.Ask(room->host, *statusPort_);
}

// Rebuilds the list from scratch but keeps the selection by name. The current item's first column
// is read before clear() and reselected when a table of that name comes back.
void LobbyWindow::ShowTables(const std::vector<LobbyTable>& tables) {
    tableList_->setHeaderLabels({"牌桌", "状态", "座位一", "座位二", "座位三", "座位四"});
    const QString selected =
        tableList_->currentItem() ? tableList_->currentItem()->text(0) : QString();
    tableList_->clear();
    for (const LobbyTable& t : tables) {
        const QString state = t.state == "gathering" ? "等人中"
                              : t.state == "playing" ? "牌局中"
                                                     : "等待开局";
        // A table in a deal takes nobody until it ends; one that is not open
        // otherwise has four people.
        const bool full = !t.open && t.state != "playing";
        auto* item =
            new QTreeWidgetItem(QStringList{t.name, full ? state + "（满）" : state} + t.seats);
        tableList_->addTopLevelItem(item);
        if (t.name == selected)
            tableList_->setCurrentItem(item);
    }
}

// A typed name wins over the selected row. With neither, only a hint is logged and nothing starts.
void LobbyWindow::SitAtTable() {
    const QString typed = newTable_->text().trimmed();
    const QString name = !typed.isEmpty()            ? typed
                         : tableList_->currentItem() ? tableList_->currentItem()->text(0)
                                                     : QString();
    if (name.isEmpty()) {
        Log("请先选一张牌桌，或写一个新牌桌的名字");
        return;
    }
    Log("同桌入座：" + name);
    SitDown(TableKey(name));
}

void LobbyWindow::SitDown(const std::string& key) {
    // The client waits in the task bar after the player left its table: the
    // lobby seats it again through its window.
    if (session_.ClientRunning()) {
        // In this branch the key is not used: the running client is only sent 0x16.
        const bool sent = session_.PostToClient(0x16);
        Log(sent ? "→ 连接 (0x16)" : "牌桌已在运行，但窗口不存在");
        return;
    }
    const Room* room = SelectedRoom();
    if (!room)
        return;
    // Each sit works on a copy, so seating_ keeps the command-line key and room for later sits.
    Seating s = seating_;
    s.key = WithBotLevel(key, botLevel_->currentIndex());
    s.room = room->name.toStdString();
    s.server = room->host.toStdString();
    s.port = room->port.toStdString();
    // Messages go to the custom caption only when custom titles are on; otherwise they go to the
    // fixed caption Vantry.
    const std::string caption = s.customTitles == "1" ? s.caption : "Vantry";
    session_.StartClient(clientProgram_, BuildLaunchArgument(s), caption);
}

void LobbyWindow::Log(const QString& line) {
    log_->appendPlainText(QDateTime::currentDateTime().toString("HH:mm:ss ") + line);
}

// Every message is logged in hexadecimal. A system command with the restore wParam also shows,
// raises and focuses this window, and one with the minimise wParam minimises it.
void LobbyWindow::OnMessage(quint32 number, quint32 wParam, quint32 lParam) {
    Log(QString("← 0x%1 0x%2 0x%3 %4")
            .arg(number, 0, 16)
            .arg(wParam, 0, 16)
            .arg(lParam, 0, 16)
            .arg(Describe(number, wParam)));
    if (number == kSysCommand && wParam == kRestore) {
        showNormal();
        raise();
        activateWindow();
    } else if (number == kSysCommand && wParam == kMinimize) {
        showMinimized();
    }
}

}  // namespace vantry::lobby

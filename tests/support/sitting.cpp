/*
 * Runs a client and the practice hall in one process. Frames the hall sends are copied, optionally
 * edited, logged and queued; Pump moves whole frames from the client's socket output to the hall
 * and hands queued frames to the client, repeating until neither side moves. Advance steps the
 * client's timers and the hall's clock 50 ms at a time with a pump after each, then answers the
 * local turn and runs the observers. A temporary folder serves as the client's executable
 * directory and is removed with the sitting.
 */
#include "sitting.h"

#include <cstdlib>
#include <filesystem>

namespace vantry::test {
namespace {

constexpr int kStepMs = 50;  // one main-loop tick of the client

void Click(app::Client& client, const char* name, int index) {
    app::OnMouse(client, {"MainForm", name, index}, {ui::MouseAction::Click});
}

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantry-sitting-XXXXXX");
    // mkdtemp fills in the XXXXXX in place; on failure a path that does not exist is used, so file
    // writes there fail.
    if (!mkdtemp(pattern.data()))
        return "/nonexistent";
    return pattern;
}

}  // namespace

server::TableConfig QuickTable() {
    server::TableConfig config;
    config.seed = 7;
    config.turnSeconds = 3;
    config.botDelayMs = 100;
    config.graceSeconds = 2;
    config.readySeconds = 30;
    config.unattendedLimit = 0;
    return config;
}

Sitting::Sitting(const server::TableConfig& config)
    : hall(config, {[this](server::ConnectionId, const net::GameFrame& frame) {
                        // The edit works on a copy, and the edited copy is both delivered to the
                        // client and logged as from the server.
                        net::GameFrame copy = frame;
                        if (editFromServer)
                            editFromServer(copy);
                        pending_.push_back(copy);
                        fromServer_.push_back(copy);
                    },
                    [this](server::ConnectionId) { closedByServer_ = true; },
                    [this](server::ConnectionId, server::Complaint c, const std::string& what) {
                        complaints_.push_back(std::string(server::ComplaintName(c)) + ": " + what);
                    }}),
      folder_(MakeFolder()) {
    h.process.executableDir = folder_;
}

Sitting::~Sitting() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

std::string Sitting::InfoFile() const {
    return folder_ + "/info.qv";
}

void Sitting::SitDown() {
    h.Start(launchArgument, screen);
    h.socket.state = platform::SocketState::Connected;
    // Seated means four players known and no server frame left undelivered.
    RunUntil([this] { return h.client.players.seatedCount == 4 && !pending_.size(); }, 5000);
}

void Sitting::Pump() {
    for (;;) {
        const std::vector<std::uint8_t>& sent = h.socket.sent;
        bool moved = false;
        // forwarded_ counts bytes already handed to the hall; a trailing partial frame waits for
        // the rest of its bytes.
        while (sent.size() - forwarded_ >= net::kFrameSize) {
            const net::GameFrame frame =
                net::FrameFrom({sent.data() + forwarded_, net::kFrameSize});
            forwarded_ += net::kFrameSize;
            fromClient_.push_back(frame);
            hall.Received(kConnection, frame);
            moved = true;
        }
        std::vector<net::GameFrame> arriving;
        // The queue is taken whole and left empty, so each frame is delivered once.
        arriving.swap(pending_);
        for (const net::GameFrame& frame : arriving)
            app::OnBytesArrived(h.client, frame.bytes);
        // The server closing the connection reaches the client once, as a peer close.
        if (closedByServer_ && h.socket.state != platform::SocketState::Closed) {
            h.socket.state = platform::SocketState::Closed;
            app::OnSocketClosedByPeer(h.client);
        }
        // Another round is needed whenever something moved, since the client's answers may produce
        // new frames for the hall.
        if (!moved && arriving.empty())
            return;
    }
}

void Sitting::PlayTurnIfDue() {
    const rules::TableState& state = h.client.tableState;
    ui::TableWindow& t = h.client.tableWindow;
    // Leaving the turn clears the flag, so each turn gets one attempt at most.
    if (!state.MyTurn || !state.ActionOwed) {
        triedThisTurn_ = false;
        return;
    }
    if (!playTurns || triedThisTurn_ || !t.Operation[ui::OperationPlay].visible)
        return;
    triedThisTurn_ = true;
    // The hint raises the cards it suggests; a visible card above handTop counts as raised.
    Click(h.client, "Operation", ui::OperationHint);
    bool raised = false;
    for (const ui::Control& card : t.cardImage0)
        raised = raised || (card.visible && card.top < h.client.tableView.handTop);
    // With nothing raised the turn is passed if passing is offered; otherwise nothing is clicked
    // and the client's own clocks answer.
    if (raised)
        Click(h.client, "Operation", ui::OperationPlay);
    else if (t.Operation[ui::OperationPass].visible)
        Click(h.client, "Operation", ui::OperationPass);
}

void Sitting::Advance(int ms) {
    // Time moves in whole steps, so Advance(120) runs three steps, 150 ms.
    for (int done = 0; done < ms; done += kStepMs) {
        h.timers.Advance(kStepMs);
        Pump();
        hall.Advance(server::Millis(kStepMs));
        Pump();
        PlayTurnIfDue();
        Pump();
        for (const auto& observe : observers)
            observe();
    }
}

bool Sitting::RunUntil(const std::function<bool()>& done, int limitMs) {
    // The condition is checked before each step and once after the last: a limit of 100 ms checks
    // at 0 and 50, steps twice and checks again.
    for (int elapsed = 0; elapsed < limitMs; elapsed += kStepMs) {
        if (done())
            return true;
        Advance(kStepMs);
    }
    return done();
}

bool Sitting::PlayToSettlement(int limitMs) {
    const int before = h.client.records.DealNumber;
    // A deal has ended once the record's deal number grows past its value at the start.
    return RunUntil([&] { return h.client.records.DealNumber > before; }, limitMs);
}

void Sitting::ClickContinue() {
    Click(h.client, "AnNiu", ui::AnNiuStart);
}

int Sitting::ReadyFramesSent() const {
    int n = 0;
    for (const net::GameFrame& f : fromClient_)
        n += f.Is(net::MessageType::TableStatus) && f[net::offset::kSubCode] == 1 ? 1 : 0;
    return n;
}

}  // namespace vantry::test

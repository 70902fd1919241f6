#pragma once
// A client logged in at a table, with helpers for the lobby's messages and
// the frames the client writes.

#include <gtest/gtest.h>

#include "app/events.h"
#include "fakes.h"
#include "shell/lobby.h"
#include "table/hand.h"

namespace vantry::test {

namespace msg = shell::msg;

inline constexpr platform::WindowMessage kRestore{msg::kSysCommand, msg::kScRestore, 0};
inline constexpr platform::WindowMessage kMinimize{msg::kSysCommand, msg::kScMinimize, 0};

// A client logged in at a table that has filled.
struct SeatedClient {
    SeatedClient() {
        h.LogIn();
        h.client.tableState.seats[0].seatBit = 2;
        h.client.tableState.seats[1].name = "west";
        h.client.tableWindow.window.minimized = false;  // the table has filled
        h.windows.posts.clear();
    }
    SeatedClient(const SeatedClient&) = delete;
    SeatedClient& operator=(const SeatedClient&) = delete;
    void FromLobby(std::uint32_t number) { app::OnWindowMessage(h.client, {number, 0, 0}); }
    void Click(const char* window, const char* control) {
        app::OnMouse(h.client, {window, control, 0}, {ui::MouseAction::Click, ui::kLeftButton});
    }
    std::vector<platform::WindowMessage> ToLobby() const { return h.windows.PostsTo(kLobby); }
    // Leave frames written to the socket: type 16 with sub-code 0.
    int LeaveFrames() const {
        int n = 0;
        for (const net::GameFrame& f : h.socket.SentFrames())
            n += f.Is(net::MessageType::TableStatus) && f[net::offset::kSubCode] == 0 ? 1 : 0;
        return n;
    }
    bool TableEmptied() const {
        return h.client.tableState.seats[1].name.empty() && h.socket.closeCount > 0 &&
               h.client.tableWindow.window.minimized;
    }

    Harness h;
};

class ShellTest : public ::testing::Test, public SeatedClient {};

}  // namespace vantry::test

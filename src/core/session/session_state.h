#pragma once
// What the session keeps between events beside the transport's own state.

namespace vantry::session {

// The automatic reconnection after the link to the server was lost: one
// attempt on every tick of its 3000 ms retry timer, at most 21 of them.
inline constexpr int kReconnectAttempts = 21;
inline constexpr int kReconnectRetryMs = 3000;

struct ReconnectCycle {
    bool running = false;
    int attempts = 0;
};

}  // namespace vantry::session

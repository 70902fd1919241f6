#pragma once
// Opening the connection to the game server, the login step and what the
// socket reports: the policy over the transport of net/.

#include <span>

#include "app/client.h"

namespace vantry::session {

// Connects straight to the game server; the login poll sends the login frame
// once the socket is up.
void ConnectDirect(app::Client& client);

// Opens the connection the launch names, straight or through the SOCKS5
// proxy, from empty rings and a closed socket: at startup, and when the lobby
// seats the player again after the table was left. Another proxy kind opens
// nothing.
void OpenConnection(app::Client& client);

// A step of the main-loop tick: while the direct connection is being made,
// tells the lobby every 4 ticks, and writes the login frame once connected.
void StepLoginPoll(app::Client& client);

// Game frames may be written: the socket is connected, the login (or
// reconnect) frame has gone out first and no proxy handshake is running.
bool ReadyForGameFrames(const app::Client& client);

// The socket's data-arrival event: append to the receive ring.
void OnBytesArrived(app::Client& client, std::span<const std::uint8_t> bytes);

// The peer closed the connection: close our side; the link check notices.
void OnSocketClosedByPeer(app::Client& client);

}  // namespace vantry::session

#pragma once

#include "app/client.h"

namespace vantry::session {

// Stops what keeps the connection going: the rings' pending work, the login
// poll, the link check, a reconnection under way, the main loop, the
// keep-alive, and the play and ready clocks.
void StopConnectionWork(app::Client& client);

// Closes the socket of a table given up. It is aborted, not shut down
// gracefully: it reports closed at once, so there is nothing to wait for. No
// login is under way any more and the receive watchdog starts afresh.
void DropConnection(app::Client& client);

// Tells the server the player leaves the table and stops the connection work.
void LeaveTable(app::Client& client);

}  // namespace vantry::session

#pragma once
// The lobby's window messages to the table window: connect, close request,
// leave and status query. Everything else is the window's own business.

#include "app/client.h"

namespace vantry::shell {

void OnLobbyMessage(app::Client& client, const platform::WindowMessage& message);

}  // namespace vantry::shell

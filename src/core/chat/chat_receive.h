#pragma once
// Chat received from the server: the voice clip, the names, the filter, the
// history, the ticker and the flash of the chat button.

#include "app/client.h"
#include "wire/messages.h"

namespace vantry::chat {

void ShowChatMessage(app::Client& client, const wire::Chat& message);

}  // namespace vantry::chat

// Type 19 chat: the frame is read through the wire codec and the chat shows it.

#include "chat/chat_receive.h"
#include "protocol/handlers.h"

namespace vantry::protocol {

void HandleChat(app::Client& client, const net::GameFrame& frame) {
    if (const std::optional<wire::Chat> message = wire::ReadChat(frame))
        chat::ShowChatMessage(client, *message);
}

}  // namespace vantry::protocol

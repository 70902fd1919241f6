/*
 * Routes each received frame to exactly one handler chosen by its type, after counting the frame
 * and noting its type in the protocol state. Every frame except a reconnection result replaces the
 * connection's link token before its handler runs. Type 19 carries both chat and plugin data, told
 * apart by IsChatFrame, and any type not listed goes to the plugin handler.
 */
#include "protocol/dispatcher.h"

#include "protocol/handlers.h"

namespace vantry::protocol {

using net::MessageType;

void DispatchFrame(app::Client& client, net::GameFrame& frame) {
    ProtocolState& state = client.protocol;
    ++state.framesDispatched;
    state.lastDispatchedType = frame.Type();
    // A reconnection result leaves the token as it was, so its handler runs with the token held
    // before that frame came.
    if (!frame.Is(MessageType::ReconnectResult)) {
        client.net.linkToken = wire::LinkToken(frame);
    }
    switch (static_cast<MessageType>(frame.Type())) {
        case MessageType::DealStart:
            return HandleDealStart(client, frame);
        case MessageType::Options:
            return HandleDeclarationTurn(client, frame);
        case MessageType::Declaration:
            return HandleDeclarationBroadcast(client, frame);
        case MessageType::Play:
            return HandlePlay(client, frame);
        case MessageType::Settlement:
            return HandleSettlementRecord(client, frame);
        case MessageType::TableStatus:
            return HandleTableStatus(client, frame);
        case MessageType::Login:
            return HandleLoginResult(client, frame);
        case MessageType::Chat:
            return frame.IsChatFrame() ? HandleChat(client, frame)
                                       : HandlePluginFrame(client, frame);
        case MessageType::PlayerJoin:
            return HandlePlayerJoin(client, frame);
        case MessageType::PlayerLeave:
            return HandlePlayerLeave(client, frame);
        case MessageType::TableClosed:
            return HandleTableClosed(client, frame);
        case MessageType::PlayerReady:
            return HandlePlayerReady(client, frame);
        case MessageType::ReconnectResult:
            return HandleReconnectResult(client, frame);
        default:
            return HandlePluginFrame(client, frame);
    }
}

}  // namespace vantry::protocol

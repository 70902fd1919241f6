/*
 * Queues outgoing frames stamped with the current link token, and keeps a held kind of type-45
 * frame in its slot instead of sending it.
 */
#include "net/send_frame.h"

namespace vantry::net {

void SendFrame(ConnectionState& net, GameFrame& frame, FrameIntent intent) {
    wire::SetLinkToken(frame, net.linkToken);
    net.transmit.Put(frame, intent);
    net.transmit.pending = true;
    net.transmit.counter = 0;
}

bool CaptureHeldFrame(ConnectionState& net, const GameFrame& frame) {
    if (!frame.Is(MessageType::PluginData45))
        return false;
    const int kind = frame.U16Be(8) / 8;
    for (std::size_t i = 0; i < net.held.size(); ++i) {
        // Capturing clears the hold flag, so only the first matching frame after a hold is kept;
        // later ones are not captured.
        if (kind == kHeldFrameKinds[i] && net.held[i].hold) {
            net.held[i].frame = frame;
            net.held[i].hold = false;
            return true;
        }
    }
    return false;
}

}  // namespace vantry::net

#pragma once

#include "net/connection_state.h"

namespace vantry::net {

// Queues one frame for the main loop to send, with the current link token,
// and what the frame means for the transmit step.
void SendFrame(ConnectionState& net, GameFrame& frame, FrameIntent intent = FrameIntent::Plain);

// A type-45 frame of one of the held kinds is kept back instead of sent while
// its hold flag is set. Returns true when the frame was captured.
bool CaptureHeldFrame(ConnectionState& net, const GameFrame& frame);

}  // namespace vantry::net

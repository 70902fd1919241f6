#pragma once
// A pause of the main loop. The table-closed message and leaving for coins
// show the boards for two seconds before they go on, and meanwhile the client
// does nothing else: the tick dispatches no frame and runs no clock, input and
// the other timers are ignored. Bytes keep arriving into the receive ring and
// are dispatched after the pause. The pause is a state that the tick checks,
// not a wait inside the handler, so nothing can re-enter the flow meanwhile.

#include "app/client.h"

namespace vantry::protocol {

// Both flows keep the boards on screen for two seconds.
inline constexpr int kBoardsPauseMs = 2000;

// Pauses the main loop for `ms`; when the time has passed the tick runs the
// rest of `flow`. A flow still paused is finished first.
void StartPause(app::Client& client, PausedFlow flow, int ms);
bool IsPaused(const app::Client& client);
// Run by the tick while paused: once the time has passed, ends the pause and
// runs the rest of the paused flow. False while the pause goes on.
bool ResumeWhenDue(app::Client& client);

}  // namespace vantry::protocol

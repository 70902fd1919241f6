#pragma once
// The 50 ms main-loop tick `TimerBong`: paces the rings and runs every clock.

#include "app/client.h"

namespace vantry::app {

// Sets `client.app.quietTick` when the tick changed nothing a window shows,
// so that the windows need not be compared with the model after it.
void TimerBongTick(Client& client);

// Steps of the tick, in the order the tick runs them. Each that returns a
// bool says whether it did anything beyond counting: a step that only counts
// towards its next turn leaves the windows as they were.
void AdvancePacingCounters(Client& client);
bool StepTransmit(Client& client);
bool StepReceive(Client& client);
// True when the watchdog gave the table up.
bool StepReceiveWatchdog(Client& client);
bool StepChatFlash(Client& client);
bool StepDeclarationClock(Client& client);
bool StepPlayClock(Client& client);
bool StepReadyClock(Client& client);
bool StepLinkCheck(Client& client);
bool StepSpeechBubble(Client& client);
bool StepPluginPoll(Client& client);

// Lobby messages held back while the main loop was paused, in their order.
void HandleHeldLobbyMessages(Client& client);

}  // namespace vantry::app

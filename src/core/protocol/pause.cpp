/*
 * Keeps one pending flow in client.protocol.pause and finishes it later from the main-loop tick.
 * StartPause stores the flow and its end time on the timers' clock and makes sure the Bong timer
 * runs. The tick calls ResumeWhenDue, which hands the flow to Resume once NowMs reaches endsMs.
 */
#include "protocol/pause.h"

#include "protocol/handlers.h"

namespace vantry::protocol {
namespace {

void Resume(app::Client& client) {
    // The pause is copied and cleared before the flow runs, so a finishing flow that starts a new
    // pause keeps it instead of having it wiped afterwards.
    const Pause pause = client.protocol.pause;
    client.protocol.pause = {};
    switch (pause.flow) {
        case PausedFlow::TableClosed:
            return FinishTableClosed(client, pause.tableClosedText);
        case PausedFlow::LeaveForCoins:
            return FinishLeavingForCoins(client);
        case PausedFlow::None:
            return;
    }
}

}  // namespace

void StartPause(app::Client& client, PausedFlow flow, int ms) {
    if (IsPaused(client))
        Resume(client);
    platform::Timers& timers = client.ports.timers;
    client.protocol.pause.flow = flow;
    client.protocol.pause.endsMs = timers.NowMs() + ms;
    // The tick ends the pause, so it must run until then.
    if (!timers.IsRunning(platform::TimerId::Bong))
        timers.Start(platform::TimerId::Bong, app::kMainLoopMs);
}

bool IsPaused(const app::Client& client) {
    return client.protocol.pause.flow != PausedFlow::None;
}

bool ResumeWhenDue(app::Client& client) {
    if (client.ports.timers.NowMs() < client.protocol.pause.endsMs)
        return false;
    Resume(client);
    return true;
}

}  // namespace vantry::protocol

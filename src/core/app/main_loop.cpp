#include "app/main_loop.h"

#include "app/events.h"
#include "net/send_frame.h"
#include "props/chest_show.h"
#include "props/plugin_host.h"
#include "protocol/declaration_messages.h"
#include "protocol/dispatcher.h"
#include "protocol/pause.h"
#include "protocol/play_messages.h"
#include "rules/table_state.h"
#include "session/connection.h"
#include "session/link.h"
#include "settle/settlement.h"
#include "shell/exit_flows.h"
#include "shell/lobby.h"
#include "table/bubbles.h"
#include "table/hand.h"
#include "table/turn_marks.h"

namespace vantry::app {
namespace {

using net::GameFrame;
using net::kFrameSize;
using net::MessageType;

constexpr int kChatFlashTicks = 8;  // 8 x 50 ms = 400 ms per picture change

}  // namespace

void TimerBongTick(Client& client) {
    client.app.quietTick = false;
    if (client.app.ended)
        return;
    platform::Timers& timers = client.ports.timers;
    timers.Stop(platform::TimerId::Bong);
    bool acted = false;
    if (protocol::IsPaused(client)) {
        // While a flow is paused the tick only waits for its end; then the
        // flow goes on and the tick carries on from where it paused.
        if (!protocol::ResumeWhenDue(client)) {
            timers.Start(platform::TimerId::Bong, kMainLoopMs);
            client.app.quietTick = true;
            return;
        }
        acted = true;
    } else {
        AdvancePacingCounters(client);
        acted |= StepTransmit(client);
        if (client.app.ended)
            return;
        acted |= StepReceive(client);
    }
    if (client.app.ended)
        return;
    if (protocol::IsPaused(client)) {
        timers.Start(platform::TimerId::Bong, kMainLoopMs);
        return;
    }
    const bool loginWaited = client.net.loginPending;
    session::StepLoginPoll(client);
    if (loginWaited && !client.net.loginPending) {
        props::RecConnection(client, true);  // the login frame went out
        acted = true;
    }
    acted |= StepChatFlash(client);
    acted |= StepDeclarationClock(client);
    acted |= StepPlayClock(client);
    acted |= StepReadyClock(client);
    acted |= StepLinkCheck(client);
    acted |= StepSpeechBubble(client);
    acted |= StepPluginPoll(client);
    acted |= table::RefreshMarks(client);
    if (client.app.ended)
        return;
    acted |= !client.app.heldLobbyMessages.empty();
    HandleHeldLobbyMessages(client);
    if (client.app.ended)
        return;
    if (client.app.mainLoopOn)
        timers.Start(platform::TimerId::Bong, kMainLoopMs);
    client.app.quietTick = !acted;
}

void HandleHeldLobbyMessages(Client& client) {
    std::vector<platform::WindowMessage> held;
    held.swap(client.app.heldLobbyMessages);
    for (const platform::WindowMessage& message : held) {
        OnWindowMessage(client, message);
        if (client.app.ended || protocol::IsPaused(client))
            break;
    }
}

void AdvancePacingCounters(Client& client) {
    ++client.net.transmit.counter;
    ++client.net.receive.counter;
    ++client.net.loginPollCounter;
    ++client.chatFlash.counter;
    ++client.net.linkCheckCounter;
    ++client.settle.ready.ticks;
    rules::CountPlayTick(client.tableState);
}

bool StepTransmit(Client& client) {
    net::TransmitRing& ring = client.net.transmit;
    if (ring.counter < 1)
        return false;
    bool sent = false;
    if (ring.pending) {
        if (ring.Queued() < kFrameSize) {
            ring.pending = false;
        } else if (session::ReadyForGameFrames(client)) {
            const net::FrameIntent intent = ring.NextIntent();
            const GameFrame frame = ring.Take();
            sent = true;
            if (!net::CaptureHeldFrame(client.net, frame)) {
                client.ports.socket.Send(frame.bytes);
                if (intent == net::FrameIntent::LeaveTable)
                    shell::BackToLobby(client);
            }
        }
    }
    ring.counter = 0;
    return sent;
}

bool StepReceive(Client& client) {
    net::ReceiveRing& ring = client.net.receive;
    if (ring.counter < 2)
        return false;
    if (!ring.dataSeen) {
        ring.counter = 0;
        return false;
    }
    if (StepReceiveWatchdog(client))
        return true;  // the table was given up: nothing of the lost connection is handled
    const bool taken = ring.HasFrame();
    if (taken) {
        client.net.receiveWatchdog = 0;
        GameFrame frame = ring.Take();
        if (frame.Is(MessageType::PlayerLeave) && client.net.holdPlayerLeave) {
            ring.Untake();
        } else {
            protocol::DispatchFrame(client, frame);
        }
    }
    ring.counter = ring.HasFrame() ? 1 : 0;
    return taken;
}

bool StepChatFlash(Client& client) {
    chat::ChatFlash& flash = client.chatFlash;
    if (flash.counter < kChatFlashTicks)
        return false;
    const bool flashing = flash.on;
    if (flash.on) {
        const auto& bar = client.pictures.bottomBar;
        ui::Control& chatButton = client.tableWindow.AnNiu[ui::AnNiuChat];
        if (flash.count < 1) {
            table::SetResourcePicture(chatButton, bar[2]);
            flash.on = false;
        } else {
            table::SetResourcePicture(chatButton, flash.count % 2 == 1 ? bar[2] : bar[3]);
            --flash.count;
        }
    }
    flash.counter = 0;
    return flashing;
}

// The clocks below are filled in with the declaration, play, ready and link
// handling; each runs in this place of the tick.
bool StepDeclarationClock(Client& client) {
    return protocol::StepDeclarationCountdown(client);
}
bool StepPlayClock(Client& client) {
    return protocol::StepPlayCountdown(client);
}
bool StepReadyClock(Client& client) {
    return settle::StepReadyCountdown(client);
}
bool StepLinkCheck(Client& client) {
    return session::StepLinkCheck(client);
}
// A declaration bubble stays about a second (20 ticks). Once one has been
// shown, the tick also takes away whatever bubble stands at its position then.
bool StepSpeechBubble(Client& client) {
    return table::StepBubbleTimeout(client.tableWindow, client.tableState);
}
bool StepReceiveWatchdog(Client& client) {
    return session::StepReceiveWatchdog(client);
}
// The plugin's requests, then its show. Clicks and keys the plugin asks for
// are acted on in their place among its requests, as the person's own; its
// keys reach the table's own keys only, never the keyboard play.
bool StepPluginPoll(Client& client) {
    const bool asked = props::TakePluginRequests(client, [&](const props::PluginInput& input) {
        if (client.app.ended || protocol::IsPaused(client))
            return;
        switch (input.kind) {
            case props::PluginInput::Click:
                OnMouse(client, {"MainForm", "Tou", input.number}, {});
                break;
            case props::PluginInput::Hover:
                OnMouse(client, {"MainForm", "Tou", input.number},
                        {.action = ui::MouseAction::Move});
                break;
            case props::PluginInput::Key:
                table::OnTableKey(client, {"MainForm", "Pic1", 0}, {input.number, 0});
                break;
        }
    });
    const bool shown = !client.app.ended && props::StepPluginShow(client);
    return shown || asked;
}

}  // namespace vantry::app

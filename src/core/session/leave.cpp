#include "session/leave.h"

#include "rules/table_state.h"
#include "session/link.h"
#include "session/proxy.h"
#include "settle/settlement.h"

namespace vantry::session {

void StopConnectionWork(app::Client& client) {
    net::ConnectionState& net = client.net;
    net.transmit.pending = false;
    net.receive.dataSeen = false;
    net.loginPending = false;
    client.chatFlash.on = false;
    net::StopLinkCheck(net);
    rules::StopPlayClock(client.tableState);
    settle::StopReadyCountdown(client.settle.ready);
    // Whoever leaves the table does not want to be put back at it, and a
    // reconnection still under way would close the next connection the lobby
    // asks for.
    EndReconnectCycle(client);
    AbandonProxyHandshake(client);
    app::StopMainLoop(client);
    client.ports.timers.Stop(platform::TimerId::KeepAlive);
}

void DropConnection(app::Client& client) {
    client.net.receiveWatchdog = 0;
    client.ports.socket.Close();
    client.net.loginSent = false;
}

void LeaveTable(app::Client& client) {
    const net::GameFrame leave =
        wire::BuildTableRequest({rules::OwnSeatBit(client.tableState), false});

    StopConnectionWork(client);
    if (client.ports.socket.State() == platform::SocketState::Connected)
        client.ports.socket.Send(leave.bytes);
    client.ports.timers.PumpWait(client.protocol.reconnected ? 0.8 : 0.4);
    client.protocol.reconnectAllowed = false;

    settle::CloseSeatChangeNotice(client);
}

}  // namespace vantry::session

#pragma once
// Everything the transport keeps between events: the rings, the link token,
// the held frames, the login progress and the data path.

#include <array>
#include <cstdint>
#include <string>

#include "net/frame.h"
#include "net/rings.h"
#include "wire/messages.h"

namespace vantry::net {

// The step of the SOCKS5 handshake.
enum class ProxyState : std::uint8_t {
    Idle = 0,
    GreetingToSend = 1,
    GreetingSent = 2,
    AuthToSend = 3,
    AuthSent = 4,
    ConnectToSend = 5,
    ConnectSent = 6,
};

// A frame kept back at the end of a deal and sent at the next deal start.
struct HeldFrame {
    GameFrame frame;
    bool hold = false;  // the next matching frame is captured instead of sent
};

// The two captured kinds of type-45 frames, by bytes 8-9 (big-endian) / 8.
inline constexpr std::array<std::uint16_t, 2> kHeldFrameKinds = {129, 386};

struct ConnectionState {
    TransmitRing transmit;
    ReceiveRing receive;
    std::uint16_t linkToken = 0;  // as the last frame received carried it
    std::array<HeldFrame, 2> held;
    bool holdPlayerLeave = false;  // received type-21 frames wait in the ring

    wire::LoginRequest login;  // the account and key of the login frame
    GameFrame loginFrame;      // also rewritten into the reconnect frame
    bool loginPending = false;
    int loginPollCounter = 0;
    bool loginSent = false;  // login frame written, result not yet received
    bool linkCheck = false;
    int linkCheckCounter = 0;
    bool toReceiveRing = true;  // data path: false while the proxy handshake runs
    int receiveWatchdog = 0;    // receive steps without a frame during a deal

    ProxyRing proxyRing;  // the proxy's replies; emptied before every message we send
    ProxyState proxyState = ProxyState::Idle;
};

// From the first settlement record on, players leaving wait in the receive
// ring until the board is built; released when it is, or the table is reset.
inline void HoldPlayerLeaves(ConnectionState& net) {
    net.holdPlayerLeave = true;
}
inline void ReleasePlayerLeaves(ConnectionState& net) {
    net.holdPlayerLeave = false;
}

// The periodic link check stops (the table is left, closed or given up) and
// starts counting afresh when it is next asked for.
inline void StopLinkCheck(ConnectionState& net) {
    net.linkCheck = false;
    net.linkCheckCounter = 0;
}

}  // namespace vantry::net

#pragma once
// What the message handlers keep about the connection and the deal.

#include <array>
#include <cstdint>
#include <string>

namespace vantry::protocol {

// The flows that pause the main loop for a moment before they go on.
enum class PausedFlow : std::uint8_t {
    None,
    TableClosed,    // the table-closed message: its notice follows the pause
    LeaveForCoins,  // the local player leaves for lack of coins: the leave follows
};

struct Pause {
    PausedFlow flow = PausedFlow::None;
    std::int64_t endsMs = 0;      // on the monotonic clock
    std::string tableClosedText;  // the notice of the table-closed message
};

struct ProtocolState {
    std::uint64_t framesDispatched = 0;  // diagnostics: frames handed to the dispatcher
    std::uint8_t lastDispatchedType = 0;

    bool loginAccepted = false;     // the table's clocks run only while set
    bool reconnectAllowed = false;  // a lost connection is answered by reconnecting
    bool reconnected = false;       // a reconnection result has been accepted
    bool dealInProgress = false;
    bool dealStartedSinceLogin = false;
    bool g_bTimeLimit = false;    // the next table status places the clock and notice
    int unattendedLimit = 0;      // play time-outs in a row before the boss key; 0 never
    std::uint32_t dealKey = 0;    // echoed by the reconnect frame
    std::string adAddress;        // first advertisement pane
    std::string secondAdAddress;  // the same + ".gamead"
    // Per pane (WebBrowser1, WebBrowser2): a navigation failed; never cleared,
    // so the pane stays hidden for the rest of the run.
    std::array<bool, 2> AdFailed{};
    std::array<std::int32_t, 4> seatWealth{};  // the multiplier each seated player brought
    Pause pause;  // while a flow is paused the client does nothing else
};

// A deal runs from its cards to its settlement; a table given up, left or
// closed, or one whose seats are emptied, has none.
inline void MarkDealStarted(ProtocolState& protocol) {
    protocol.dealInProgress = true;
}
inline void MarkNoDeal(ProtocolState& protocol) {
    protocol.dealInProgress = false;
}

}  // namespace vantry::protocol

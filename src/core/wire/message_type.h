#pragma once
// The message types of the protocol (byte 3 of every frame). The list is
// append-only: a number, once given, keeps its meaning.

#include <cstdint>
#include <string_view>

namespace vantry::wire {

// S = server to client, C = client to server.
enum class MessageType : std::uint8_t {
    DealStart = 1,         // S: deal start; also a seat's hand shown face up
    Options = 2,           // S: declaration options offered to the local player
    Declaration = 3,       // S, C: a declaration
    Play = 6,              // S: a play broadcast
    LocalPlay = 7,         // C: the local play, pass or play time-out
    Settlement = 9,        // S: one settlement record
    TableStatus = 16,      // S, C: between-deal status; ready / leave
    Login = 18,            // S, C: login and login result
    Chat = 19,             // S, C: chat text or relayed plugin data
    PlayerJoin = 20,       // S
    PlayerLeave = 21,      // S
    TableClosed = 22,      // S
    PlayerReady = 23,      // S
    KeepAlive = 24,        // C
    Reconnect = 28,        // C
    ReconnectResult = 29,  // S
    PluginData44 = 44,     // S: props plugin traffic
    PluginData45 = 45,     // S, C: props plugin traffic
    PluginData46 = 46,     // S: props plugin traffic
    CoinChange91 = 91,     // S: coins of the receiving player changed by props
    CoinChange92 = 92,     // S: coins of another player changed by props
};

// The readable name of a type byte ("deal start", "play", ...); "type N" for
// a number the protocol does not list (those frames belong to the plugin).
std::string_view MessageTypeName(std::uint8_t type);
inline std::string_view MessageTypeName(MessageType type) {
    return MessageTypeName(static_cast<std::uint8_t>(type));
}

}  // namespace vantry::wire

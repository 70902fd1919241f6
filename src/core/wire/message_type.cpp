/*
 * Maps a type byte to a readable name. A switch over the listed MessageType values returns a
 * string literal, and any other byte falls through to a table of "type N" names. Every return is a
 * view into storage that lives for the whole program, so callers may keep the view.
 */
#include "wire/message_type.h"

#include <array>
#include <string>

namespace vantry::wire {

std::string_view MessageTypeName(std::uint8_t type) {
    // Casting any byte to the enum is valid because its underlying type is uint8_t; a value not
    // named in the enum matches no case.
    switch (static_cast<MessageType>(type)) {
        case MessageType::DealStart:
            return "deal start";
        case MessageType::Options:
            return "declaration turn";
        case MessageType::Declaration:
            return "declaration";
        case MessageType::Play:
            return "play";
        case MessageType::LocalPlay:
            return "local play";
        case MessageType::Settlement:
            return "settlement";
        case MessageType::TableStatus:
            return "table status";
        case MessageType::Login:
            return "login";
        case MessageType::Chat:
            return "chat";
        case MessageType::PlayerJoin:
            return "player join";
        case MessageType::PlayerLeave:
            return "player leave";
        case MessageType::TableClosed:
            return "table closed";
        case MessageType::PlayerReady:
            return "player ready";
        case MessageType::KeepAlive:
            return "keep-alive";
        case MessageType::Reconnect:
            return "reconnect";
        case MessageType::ReconnectResult:
            return "reconnect result";
        case MessageType::PluginData44:
            return "plugin data 44";
        case MessageType::PluginData45:
            return "plugin data 45";
        case MessageType::PluginData46:
            return "plugin data 46";
        case MessageType::CoinChange91:
            return "own coin change";
        case MessageType::CoinChange92:
            return "coin change";
    }
    // Names of the unlisted numbers, made once so the views stay valid.
    static const std::array<std::string, 256> kUnlisted = [] {
        // The static is initialised only once, on first use, even under concurrent calls, and it
        // holds a name for all 256 byte values.
        std::array<std::string, 256> names;
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = "type " + std::to_string(i);
        return names;
    }();
    // The index cannot leave the table, because a uint8_t is at most 255 and there are 256
    // entries; byte 50 gives "type 50".
    return kUnlisted[type];
}

}  // namespace vantry::wire

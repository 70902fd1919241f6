#pragma once
// The SOCKS5 messages the client sends and the measure of the proxy's CONNECT
// reply: method negotiation, user name and password, and an IPv4 CONNECT.
// Driving the handshake is the session's work (session/proxy.h).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantry::net {

namespace socks5 {
inline constexpr std::uint8_t kVersion = 5;
inline constexpr std::uint8_t kMethodNone = 0;
inline constexpr std::uint8_t kMethodUserPassword = 2;
inline constexpr std::uint8_t kAuthVersion = 1;
inline constexpr std::uint8_t kSucceeded = 0;
}  // namespace socks5

// The user name and password as the launch argument gives them, with the
// number of characters of each that is sent.
struct ProxyLogin {
    std::string_view user;
    std::uint8_t userLength = 0;
    std::string_view password;
    std::uint8_t passwordLength = 0;
};

// 5, 2, 0, 2: version 5, two methods: none and user name/password.
std::vector<std::uint8_t> GreetingMessage();
// 1, user length, user bytes, password length, password bytes. A character
// that does not fit in one byte is sent as 0.
std::vector<std::uint8_t> AuthMessage(const ProxyLogin& login);
// 5, 1, 0, 1, the four parts of the dotted server address, the port high byte first.
std::vector<std::uint8_t> ConnectMessage(std::string_view serverHost, std::uint16_t serverPort);

// The length of a whole CONNECT reply as far as its first bytes tell: 0 while
// more bytes are needed to know, -1 for an address type that does not exist.
int ConnectReplyLength(std::span<const std::uint8_t> reply);

}  // namespace vantry::net

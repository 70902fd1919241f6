/*
 * Builds the client's SOCKS5 handshake messages as byte vectors and measures the proxy's CONNECT
 * reply. The builders keep no state between calls, and the reply measure needs only as many
 * leading bytes as the address type asks for.
 */
#include "net/socks5.h"

#include <charconv>

#include "text/gbk.h"

namespace vantry::net {
namespace {

using namespace socks5;

constexpr std::uint8_t kCommandConnect = 1;
constexpr std::uint8_t kAddressIpv4 = 1;
constexpr std::uint8_t kAddressDomain = 3;
constexpr std::uint8_t kAddressIpv6 = 4;
constexpr std::size_t kConnectReplyHead = 4;  // version, status, reserved, address type
constexpr std::size_t kPortBytes = 2;

// A part that is empty, not all decimal digits or above 255 becomes 0, so a bad address still
// gives four bytes: "10.x.3" gives 10, 0, 3, 0.
std::uint8_t AddressPart(std::string_view part) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc{} || end != part.data() + part.size() || value > 255)
        return 0;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::vector<std::uint8_t> GreetingMessage() {
    return {kVersion, 2, kMethodNone, kMethodUserPassword};
}

std::vector<std::uint8_t> AuthMessage(const ProxyLogin& login) {
    std::vector<unsigned char> user;
    std::vector<unsigned char> password;
    text::ToSingleBytes(login.user, user);  // a wide character leaves its byte 0
    text::ToSingleBytes(login.password, password);
    // Resizing cuts or pads with zero bytes to the stated lengths, so each length byte always
    // matches the bytes that follow it.
    user.resize(login.userLength);
    password.resize(login.passwordLength);
    std::vector<std::uint8_t> message = {kAuthVersion, login.userLength};
    message.reserve(3 + user.size() + password.size());
    message.insert(message.end(), user.begin(), user.end());
    message.push_back(login.passwordLength);
    message.insert(message.end(), password.begin(), password.end());
    return message;
}

std::vector<std::uint8_t> ConnectMessage(std::string_view serverHost, std::uint16_t serverPort) {
    std::vector<std::uint8_t> message = {kVersion, kCommandConnect, 0, kAddressIpv4};
    std::string_view host = serverHost;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = host.find('.');
        message.push_back(AddressPart(host.substr(0, dot)));
        host = dot == std::string_view::npos ? std::string_view{} : host.substr(dot + 1);
    }
    // The port goes in network byte order: 8080 gives 0x1F, 0x90.
    message.push_back(static_cast<std::uint8_t>(serverPort >> 8));
    message.push_back(static_cast<std::uint8_t>(serverPort & 0xFF));
    return message;
}

int ConnectReplyLength(std::span<const std::uint8_t> reply) {
    if (reply.size() < kConnectReplyHead)
        return 0;
    // The fourth byte is the address type; it sets the size of the bound address that follows the
    // head.
    switch (reply[3]) {
        case kAddressIpv4:
            return static_cast<int>(kConnectReplyHead + 4 + kPortBytes);
        case kAddressIpv6:
            return static_cast<int>(kConnectReplyHead + 16 + kPortBytes);
        case kAddressDomain:
            if (reply.size() < kConnectReplyHead + 1)
                return 0;
            // The domain form's fifth byte is the name length: with length 11 the whole reply is 4
            // + 1 + 11 + 2 = 18 bytes.
            return static_cast<int>(kConnectReplyHead + 1 + reply[4] + kPortBytes);
        default:
            return -1;
    }
}

}  // namespace vantry::net

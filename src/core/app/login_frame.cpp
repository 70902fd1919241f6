/*
 * Turns the launch account and login key into the login request. It refuses any character that
 * does not fit one byte, and any length that would run past the frame end from offsets 16 and 32.
 * BuildLoginFrame wraps that request into a frame.
 */
#include "app/login_frame.h"

#include <vector>

#include "text/gbk.h"

namespace vantry::app {
namespace {

constexpr std::size_t kAccountOffset = 16;
constexpr std::size_t kKeyOffset = 32;

std::string AsBytes(const std::vector<unsigned char>& v) {
    return std::string(v.begin(), v.end());
}

}  // namespace

std::optional<wire::LoginRequest> LoginRequestFor(const LaunchParams& params) {
    std::vector<unsigned char> account;
    std::vector<unsigned char> key;
    if (!text::ToSingleBytes(params.Account, account) ||
        !text::ToSingleBytes(params.LoginKey, key)) {
        return std::nullopt;
    }
    // Each limit is the room left in the frame after its field's start offset.
    if (account.size() > net::kFrameSize - kAccountOffset ||
        key.size() > net::kFrameSize - kKeyOffset) {
        return std::nullopt;
    }
    return wire::LoginRequest{AsBytes(account), AsBytes(key)};
}

std::optional<net::GameFrame> BuildLoginFrame(const LaunchParams& params) {
    const std::optional<wire::LoginRequest> request = LoginRequestFor(params);
    if (!request)
        return std::nullopt;
    return wire::BuildLoginRequest(*request);
}

}  // namespace vantry::app

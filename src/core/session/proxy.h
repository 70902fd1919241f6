#pragma once
// Connecting through a SOCKS5 proxy: the handshake runs on the proxy ring;
// once the proxy relays, the data path goes back to the receive ring. The
// messages themselves are built by the transport (net/socks5.h).

#include <cstdint>
#include <span>

#include "app/client.h"

namespace vantry::session {

// How long the proxy gets to accept the TCP connection.
inline constexpr double kProxyConnectSeconds = 15;
// The wait is pumped in steps this long, checking the socket between them.
inline constexpr double kProxyConnectStepSeconds = 0.1;
// How long the proxy gets to answer each handshake message, whole.
inline constexpr int kProxyReplyMs = 15000;

inline constexpr const char* kProxyRefused = "请求代理失败！";
inline constexpr const char* kProxyAuthFailed = "代理服务器用户验证失败！";
inline constexpr const char* kProxyConnectFailed = "通过代理连接主站失败！";
inline constexpr const char* kProxyUnreachable = "无法连接代理服务器！";
inline constexpr const char* kProxyConnected = "连接代理服务器成功！";

// Opens the connection through the proxy and sends the greeting. Waits, while
// other events run, until the proxy accepts the connection or the wait runs out.
void ConnectToSock5Server(app::Client& client);

// Bytes that arrive while the data path is the proxy ring: stored, then the
// reply step runs.
void OnProxyBytes(app::Client& client, std::span<const std::uint8_t> bytes);

// The proxy closed the connection while the handshake was under way.
void OnProxyClosed(app::Client& client);

// The proxy's reply to the step under way did not arrive whole in time.
void OnProxyStepTimer(app::Client& client);

// The connection is given up (the player leaves or the table is reset): a
// handshake under way ends without a word.
void AbandonProxyHandshake(app::Client& client);

}  // namespace vantry::session

/*
 * Carries fixed-size window messages between processes over Unix datagram sockets in the abstract
 * namespace, with a title as each window's name. A sender opens a new connection for every
 * datagram, and TrySend reports whether the message was sent, met a full queue, or found no
 * window. Outbox keeps messages that met a full queue in order and retries them from Pump,
 * dropping all of a title's messages when its window is gone or makes no progress for kStallMs.
 * WindowEndpoint binds a title and reads messages without blocking. InstanceLock holds a bound
 * stream socket whose name only one process can bind at a time.
 */
#include "window_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace vantry::link {
namespace {

// Senders (through ConnectTo) and WindowEndpoint::Bind both prepend this, so a title maps to the
// same address on both ends.
constexpr std::string_view kPrefix = "vantry-window:";

// Builds an abstract-namespace address: a leading zero byte, then the name.
bool MakeAddress(std::string_view name, sockaddr_un& addr, socklen_t& len) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The name needs one byte more than its length for the leading zero, and no terminator is
    // counted, so a 10-byte name gives a length of offsetof(sun_path) + 11.
    if (name.size() + 1 > sizeof addr.sun_path)
        return false;
    addr.sun_path[0] = '\0';
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return true;
}

std::string WindowName(std::string_view title) {
    return std::string(kPrefix) + std::string(title);
}

// Low byte first; GetU32 is its inverse, so 0x01020304 travels as 04 03 02 01.
void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint32_t GetU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

int ConnectTo(std::string_view title) {
    sockaddr_un addr{};
    socklen_t len = 0;
    if (!MakeAddress(WindowName(title), addr, len))
        return -1;
    // No SOCK_NONBLOCK here; sends use MSG_DONTWAIT instead. Connect fails when nothing is bound
    // to the name, and that failure is how a missing window is detected.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int BindAbstract(std::string_view name, int type) {
    sockaddr_un addr{};
    socklen_t len = 0;
    if (!MakeAddress(name, addr, len))
        return -1;
    const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

enum class SendResult { Sent, Full, NoWindow };

// One datagram to the window, waiting at most `waitMs` for room in its queue.
// A full queue is not a missing window: the datagram can be sent again once
// the window has read.
SendResult TrySend(std::string_view title, const Message& message, int waitMs = 0) {
    const int fd = ConnectTo(title);
    if (fd < 0)
        return SendResult::NoWindow;
    // The datagram holds number, wParam and lParam in that order, each as four little-endian
    // bytes.
    unsigned char buf[kMessageSize];
    PutU32(buf, message.number);
    PutU32(buf + 4, message.wParam);
    PutU32(buf + 8, message.lParam);
    SendResult result = SendResult::Full;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const ssize_t sent = send(fd, buf, sizeof buf, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(sizeof buf)) {
            result = SendResult::Sent;
            break;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // The window closed between the connection and the datagram.
            result = SendResult::NoWindow;
            break;
        }
        // With waitMs 0 the deadline has already passed, so a full queue yields Full after a
        // single attempt.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        // A connected datagram socket becomes writable when the peer's queue has room.
        pollfd p{fd, POLLOUT, 0};
        // The poll result is ignored; the loop simply tries to send again and rechecks the
        // deadline.
        poll(&p, 1, static_cast<int>(left));
    }
    close(fd);
    return result;
}

}  // namespace

bool WindowExists(std::string_view title) {
    const int fd = ConnectTo(title);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// A full queue still counts as success, because the window exists even though this datagram was
// not delivered.
bool PostMessageTo(std::string_view title, const Message& message, int waitMs) {
    return TrySend(title, message, waitMs) != SendResult::NoWindow;
}

bool Outbox::Post(std::string_view title, const Message& message, std::int64_t nowMs) {
    const bool queuedForTitle = std::any_of(waiting_.begin(), waiting_.end(),
                                            [&](const Waiting& w) { return w.title == title; });
    if (queuedForTitle) {
        // Behind the messages that wait for the same window, so that none overtakes.
        if (!WindowExists(title)) {
            DropTitle(std::string(title));
            return false;
        }
        waiting_.push_back({std::string(title), message});
        return true;
    }
    switch (TrySend(title, message)) {
        case SendResult::Sent:
            return true;
        case SendResult::NoWindow:
            return false;
        case SendResult::Full:
            // The stall clock starts only when the queue goes from empty to non-empty, so it
            // measures time since the last delivery or since the first blocked message.
            if (waiting_.empty())
                lastProgressMs_ = nowMs;
            waiting_.push_back({std::string(title), message});
            return true;
    }
    return true;
}

void Outbox::Pump(std::int64_t nowMs) {
    // Messages leave strictly from the head, so a blocked head also holds back messages for other
    // titles until it is sent or its title is dropped.
    while (!waiting_.empty()) {
        const Waiting& head = waiting_.front();
        switch (TrySend(head.title, head.message)) {
            case SendResult::Sent:
                waiting_.pop_front();
                lastProgressMs_ = nowMs;
                continue;
            case SendResult::NoWindow:
                DropTitle(head.title);
                continue;
            case SendResult::Full:
                if (nowMs - lastProgressMs_ < kStallMs)
                    return;
                DropTitle(head.title);
                // Resetting the clock gives the next title its own kStallMs before it can be
                // dropped.
                lastProgressMs_ = nowMs;
                continue;
        }
    }
}

void Outbox::DropTitle(const std::string& title) {
    const auto before = waiting_.size();
    // dropped_ accumulates how many messages were discarded across all drops.
    std::erase_if(waiting_, [&](const Waiting& w) { return w.title == title; });
    dropped_ += static_cast<int>(before - waiting_.size());
}

void Outbox::Flush(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    // Flush passes its own elapsed time as nowMs, so the progress clock is reset to that scale.
    // When timeoutMs runs out, Flush returns even if messages are still waiting.
    lastProgressMs_ = 0;
    while (!waiting_.empty() && elapsed() < timeoutMs) {
        Pump(elapsed());
        if (!waiting_.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

WindowEndpoint::~WindowEndpoint() {
    Close();
}

bool WindowEndpoint::Bind(std::string_view title) {
    // Binding fails while another process holds the same title.
    Close();
    fd_ = BindAbstract(WindowName(title), SOCK_DGRAM);
    return fd_ >= 0;
}

void WindowEndpoint::Close() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

std::optional<Message> DecodeMessage(const unsigned char* datagram, std::size_t size) {
    if (size != kMessageSize)
        return std::nullopt;
    return Message{GetU32(datagram), GetU32(datagram + 4), GetU32(datagram + 8)};
}

std::optional<Message> WindowEndpoint::Receive() {
    if (fd_ < 0)
        return std::nullopt;
    unsigned char buf[64];
    for (;;) {
        const ssize_t n = recv(fd_, buf, sizeof buf, 0);
        // The socket is non-blocking, so an empty queue makes recv fail and Receive returns
        // nothing; any other error ends it the same way.
        if (n < 0)
            return std::nullopt;
        // A datagram of another size is not a window message: skip it.
        if (auto message = DecodeMessage(buf, static_cast<std::size_t>(n)))
            return message;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        close(fd_);
}

bool InstanceLock::Acquire(std::string_view name) {
    // A second Acquire keeps the lock already held. The name stays taken until the destructor
    // closes the socket.
    if (fd_ >= 0)
        return true;
    fd_ = BindAbstract(name, SOCK_STREAM);
    return fd_ >= 0;
}

}  // namespace vantry::link

#pragma once
// Top-level windows that exchange messages, on Linux: a window that can
// receive messages is a Unix datagram socket bound in the abstract namespace
// to "vantry-window:" + its exact title (UTF-8, no terminating zero). A window
// exists when a datagram socket can connect to that name. A message is one
// 12-byte datagram: number, wParam, lParam, each 32-bit little-endian.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vantry::link {

struct Message {
    std::uint32_t number = 0;
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
};

inline constexpr std::size_t kMessageSize = 12;

// One received datagram as a message; nothing for a datagram of another size,
// which is not a window message.
std::optional<Message> DecodeMessage(const unsigned char* datagram, std::size_t size);

bool WindowExists(std::string_view title);
// Posts a message to the window with that title; false if there is none. A
// window whose queue is full (it reads slowly) is waited for, at most
// `waitMs`; a message that still finds no room is lost, but the window exists.
bool PostMessageTo(std::string_view title, const Message& message, int waitMs = 1000);

// Messages posted without ever blocking, in the order they were posted. A
// message that finds the window's queue full waits here until the window
// reads; only a window that refuses the connection has gone. A window that
// reads nothing for `kStallMs` is not listening, and what waits for it is
// given up.
class Outbox {
  public:
    static constexpr std::int64_t kStallMs = 2000;

    // False when there is no window of that title.
    bool Post(std::string_view title, const Message& message, std::int64_t nowMs);
    // Sends what waits, in order, until a window's queue is full again.
    void Pump(std::int64_t nowMs);
    bool Empty() const { return waiting_.empty(); }
    // Messages given up so far because their window stopped reading or went.
    int Dropped() const { return dropped_; }
    // Blocks until everything has been sent or `timeoutMs` has passed: the
    // last messages of a process that is about to end.
    void Flush(int timeoutMs);

  private:
    struct Waiting {
        std::string title;
        Message message;
    };
    void DropTitle(const std::string& title);

    std::deque<Waiting> waiting_;
    std::int64_t lastProgressMs_ = 0;
    int dropped_ = 0;
};

// The receiving end of one window. Non-blocking: Receive() returns nothing
// when no message is waiting.
class WindowEndpoint {
  public:
    WindowEndpoint() = default;
    ~WindowEndpoint();
    WindowEndpoint(const WindowEndpoint&) = delete;
    WindowEndpoint& operator=(const WindowEndpoint&) = delete;

    // Binds the window's name; false if another window holds it.
    bool Bind(std::string_view title);
    void Close();
    int Fd() const { return fd_; }
    std::optional<Message> Receive();

  private:
    int fd_ = -1;
};

// A lock that only one process on the machine can hold at a time: an abstract
// socket bound to a fixed name, released when the process ends.
class InstanceLock {
  public:
    ~InstanceLock();
    bool Acquire(std::string_view name);

  private:
    int fd_ = -1;
};

}  // namespace vantry::link

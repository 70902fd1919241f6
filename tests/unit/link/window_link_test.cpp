/*
 * Tests the local link that carries window messages between processes. A WindowEndpoint binds a
 * named datagram socket for a window title, and PostMessageTo sends that title one message made of
 * a number and two parameters. An Outbox keeps the posts a full socket cannot take yet and retries
 * them on Pump, using the time the caller passes in. InstanceLock lets only one holder take a
 * name. Titles carry the process id so that parallel runs never reach each other's sockets.
 */
#include "window_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace vantry::link {
namespace {

std::string UniqueTitle(const char* what) {
    return std::string("link-test ") + what + " " + std::to_string(getpid());
}

TEST(WindowLink, AWindowExistsWhileItsEndpointIsBound) {
    const std::string title = UniqueTitle("exists");
    // The title is found only while an endpoint is bound to it. A second endpoint cannot bind the
    // same title while the first holds it, and after the first is destroyed the title is gone.
    EXPECT_FALSE(WindowExists(title));
    {
        WindowEndpoint w;
        ASSERT_TRUE(w.Bind(title));
        EXPECT_TRUE(WindowExists(title));
        WindowEndpoint second;
        EXPECT_FALSE(second.Bind(title));
    }
    EXPECT_FALSE(WindowExists(title));
}

TEST(WindowLink, MessagesArriveAsTwelveByteDatagramsInOrder) {
    const std::string title = UniqueTitle("大厅 messages");
    WindowEndpoint w;
    ASSERT_TRUE(w.Bind(title));
    // Receive on an empty socket returns nothing and does not wait.
    EXPECT_FALSE(w.Receive());
    ASSERT_TRUE(PostMessageTo(title, {0x112, 0xF120, 0}));
    ASSERT_TRUE(PostMessageTo(title, {0x303, 0, 0}));
    auto first = w.Receive();
    auto second = w.Receive();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->number, 0x112u);
    EXPECT_EQ(first->wParam, 0xF120u);
    EXPECT_EQ(second->number, 0x303u);
    EXPECT_FALSE(w.Receive());
    // A post to a title with no bound endpoint fails and is not queued.
    EXPECT_FALSE(PostMessageTo(UniqueTitle("nobody"), {1, 0, 0}));
}

// One raw datagram to the window's socket, whatever its size.
void SendRaw(const std::string& title, const std::vector<unsigned char>& bytes) {
    const std::string name = "vantry-window:" + title;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays zero from the value initialisation, which puts the name in Linux's
    // abstract socket namespace. The address length counts that leading zero plus the name, with
    // no terminator.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    EXPECT_EQ(
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), length),
        static_cast<ssize_t>(bytes.size()));
    close(fd);
}

TEST(WindowLink, DatagramsOfAnotherSizeAreSkipped) {
    const std::string title = UniqueTitle("sizes");
    WindowEndpoint w;
    ASSERT_TRUE(w.Bind(title));
    // Sizes both near twelve and far from it are all discarded by Receive, so only the 12-byte
    // datagram sent next comes back.
    for (std::size_t size : {0, 1, 11, 13, 64, 65, 4096})
        SendRaw(title, std::vector<unsigned char>(size, 0x16));
    // The datagram holds three little-endian 32-bit fields: 03 03 00 00 is number 0x303, 20 F1 00
    // 00 is wParam 0xF120, and four FF bytes give lParam 0xFFFFFFFF.
    SendRaw(title, {0x03, 0x03, 0, 0, 0x20, 0xF1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    const auto m = w.Receive();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->number, 0x303u);
    EXPECT_EQ(m->wParam, 0xF120u);
    EXPECT_EQ(m->lParam, 0xFFFFFFFFu);
    EXPECT_FALSE(w.Receive());
}

// Reads everything waiting at the window, in order.
std::vector<std::uint32_t> Drain(WindowEndpoint& w) {
    std::vector<std::uint32_t> numbers;
    while (auto m = w.Receive())
        numbers.push_back(m->number);
    return numbers;
}

// A burst far larger than a datagram queue holds (about ten by default).
constexpr std::uint32_t kBurst = 400;

TEST(Outbox, ABurstToASlowWindowWaitsForRoomAndArrivesWholeAndInOrder) {
    const std::string title = UniqueTitle("slow");
    WindowEndpoint w;
    ASSERT_TRUE(w.Bind(title));
    Outbox out;
    // Post's third argument is the current time in milliseconds. A post that finds the socket full
    // is queued and still reports success.
    for (std::uint32_t i = 0; i < kBurst; ++i)
        ASSERT_TRUE(out.Post(title, {i, 0, 0}, 0)) << "a full queue is not a missing window";
    ASSERT_FALSE(out.Empty());  // the window has not read yet
    std::vector<std::uint32_t> received;
    // The loop drains the socket and pumps every 10 ms of fake time, stopping before kStallMs so
    // the Outbox never gives up. The last drain collects whatever the final pump sent.
    for (std::int64_t now = 10; !out.Empty() && now < Outbox::kStallMs; now += 10) {
        auto some = Drain(w);
        received.insert(received.end(), some.begin(), some.end());
        out.Pump(now);
    }
    auto rest = Drain(w);
    received.insert(received.end(), rest.begin(), rest.end());
    ASSERT_EQ(received.size(), kBurst);
    for (std::uint32_t i = 0; i < kBurst; ++i)
        EXPECT_EQ(received[i], i);
    // Nothing was dropped, because the window kept reading before the stall limit was reached.
    EXPECT_EQ(out.Dropped(), 0);
}

TEST(Outbox, AWindowThatStopsReadingIsGivenUpAndAGoneWindowRefused) {
    const std::string title = UniqueTitle("stalled");
    Outbox out;
    {
        WindowEndpoint w;
        ASSERT_TRUE(w.Bind(title));
        for (std::uint32_t i = 0; i < kBurst; ++i)
            out.Post(title, {i, 0, 0}, 0);
        // One millisecond short of kStallMs the queue is kept. At kStallMs, with the window still
        // not reading, Pump drops what is left and counts it in Dropped.
        out.Pump(Outbox::kStallMs - 1);
        EXPECT_FALSE(out.Empty());
        out.Pump(Outbox::kStallMs);
        EXPECT_TRUE(out.Empty());
        EXPECT_GT(out.Dropped(), 0);
        // Once it reads again, new posts go straight through.
        Drain(w);
        EXPECT_TRUE(out.Post(title, {7, 0, 0}, Outbox::kStallMs + 1));
        EXPECT_EQ(Drain(w), std::vector<std::uint32_t>{7});
    }
    // Once the endpoint is destroyed the title no longer exists, so Post fails immediately.
    EXPECT_FALSE(out.Post(title, {8, 0, 0}, 0));
}

TEST(WindowLink, APostToAFullWindowWaitsBoundedAndStillFindsTheWindow) {
    const std::string title = UniqueTitle("full");
    WindowEndpoint w;
    ASSERT_TRUE(w.Bind(title));
    Outbox fill;
    for (std::uint32_t i = 0; i < kBurst; ++i)
        fill.Post(title, {i, 0, 0}, 0);
    ASSERT_FALSE(fill.Empty());
    // The Outbox has left the socket's queue full. The last argument bounds how long PostMessageTo
    // waits for room, and it must still find the window and succeed.
    EXPECT_TRUE(PostMessageTo(title, {2, 0, 0}, 50));
}

TEST(WindowLink, OnlyOneHolderOfTheInstanceLock) {
    const std::string name = UniqueTitle("lock");
    InstanceLock a;
    InstanceLock b;
    // While a holds the name, a second InstanceLock cannot acquire it.
    EXPECT_TRUE(a.Acquire(name));
    EXPECT_FALSE(b.Acquire(name));
}

}  // namespace
}  // namespace vantry::link

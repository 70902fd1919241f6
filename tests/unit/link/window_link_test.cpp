#include "window_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace vantry::link {
namespace {

std::string UniqueTitle(const char* what) {
    return std::string("link-test ") + what + " " + std::to_string(getpid());
}

TEST(WindowLink, AWindowExistsWhileItsEndpointIsBound) {
    const std::string title = UniqueTitle("exists");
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
    EXPECT_FALSE(PostMessageTo(UniqueTitle("nobody"), {1, 0, 0}));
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
    for (std::uint32_t i = 0; i < kBurst; ++i)
        ASSERT_TRUE(out.Post(title, {i, 0, 0}, 0)) << "a full queue is not a missing window";
    ASSERT_FALSE(out.Empty());  // the window has not read yet
    std::vector<std::uint32_t> received;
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
    EXPECT_TRUE(PostMessageTo(title, {2, 0, 0}, 50));
}

TEST(WindowLink, OnlyOneHolderOfTheInstanceLock) {
    const std::string name = UniqueTitle("lock");
    InstanceLock a;
    InstanceLock b;
    EXPECT_TRUE(a.Acquire(name));
    EXPECT_FALSE(b.Acquire(name));
}

}  // namespace
}  // namespace vantry::link

// The Qt timers the core's main loop runs on: a handler that stops its timer
// and starts it again, as every tick does, keeps it firing at its interval;
// a stopped timer stays quiet while its handler waits in a nested loop; and
// one stopped for good fires no more.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <vector>

#include "adapters.h"

namespace vantry::qt {
namespace {

using platform::TimerId;

constexpr int kIntervalMs = 20;

class Timers : public ::testing::Test {
  protected:
    // Runs the event loop for `ms` milliseconds.
    static void RunFor(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::function<void()> onTick;
    std::vector<qint64> ticks;  // when each tick began, in ms since the start
    QElapsedTimer clock;
    QtTimers timers{[this](TimerId id) {
        if (id != TimerId::Bong)
            return;
        ticks.push_back(clock.elapsed());
        onTick();
    }};
};

TEST_F(Timers, AHandlerThatStopsAndStartsItsTimerKeepsItFiringAtItsInterval) {
    bool seenStopped = false;
    onTick = [&] {
        timers.Stop(TimerId::Bong);
        seenStopped |= !timers.IsRunning(TimerId::Bong);
        timers.Start(TimerId::Bong, kIntervalMs);
    };
    clock.start();
    timers.Start(TimerId::Bong, kIntervalMs);
    RunFor(20 * kIntervalMs);
    const qint64 ran = clock.elapsed();
    EXPECT_TRUE(seenStopped);
    EXPECT_TRUE(timers.IsRunning(TimerId::Bong));
    // It keeps its schedule: no more ticks than intervals (a late tick is
    // followed by one on time, so single gaps may be shorter), and it does
    // not stall (a loaded machine may delay some).
    EXPECT_LE(static_cast<qint64>(ticks.size()), ran / kIntervalMs + 1);
    EXPECT_GE(ticks.size(), 8u);
}

TEST_F(Timers, AStoppedTimerStaysQuietWhileItsHandlerWaitsAndRunsAWholeIntervalAfterIt) {
    int depth = 0;
    int deepest = 0;
    qint64 firstEnded = 0;
    onTick = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        timers.Stop(TimerId::Bong);
        if (ticks.size() == 1) {
            // Several intervals in a nested loop, as the exit flows wait.
            timers.PumpWait(5.0 * kIntervalMs / 1000);
            firstEnded = clock.elapsed();
        }
        timers.Start(TimerId::Bong, kIntervalMs);
        --depth;
    };
    clock.start();
    timers.Start(TimerId::Bong, kIntervalMs);
    RunFor(12 * kIntervalMs);
    EXPECT_EQ(deepest, 1);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_GE(ticks[1] - firstEnded, kIntervalMs - 2);
}

TEST_F(Timers, ATimerItsHandlerStopsForGoodFiresNoMore) {
    onTick = [&] { timers.Stop(TimerId::Bong); };
    timers.Start(TimerId::Bong, kIntervalMs);
    clock.start();
    RunFor(8 * kIntervalMs);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(timers.IsRunning(TimerId::Bong));
}

}  // namespace
}  // namespace vantry::qt

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

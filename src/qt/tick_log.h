#pragma once
// For soak runs: with VANTRY_TICK_LOG=<file> in the environment, every tick of
// the 50 ms main loop appends "<monotonic ms> <ms late>" to the file, where
// "late" is how long after its due time (the start of the timer plus its
// interval, or the last tick plus the interval while it runs on) the tick
// ran: 0 when on time, so this is the delay of the event loop. The monotonic
// clock is the system's, so a script can line the ticks up with what it saw
// happen meanwhile.

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vantry::qt {

class TickLog {
  public:
    TickLog() {
        if (const char* path = std::getenv("VANTRY_TICK_LOG"); path && *path)
            file_ = std::fopen(path, "a");
    }
    ~TickLog() {
        if (file_)
            std::fclose(file_);
    }
    TickLog(const TickLog&) = delete;
    TickLog& operator=(const TickLog&) = delete;

    void Started(int intervalMs) {
        if (file_)
            due_ = NowMs() + intervalMs;
    }
    void Ticked(int intervalMs) {
        if (!file_)
            return;
        const std::int64_t now = NowMs();
        const std::int64_t late = now - due_;
        due_ = now + intervalMs;  // a repeating timer runs on without a new start
        std::fprintf(file_, "%lld %lld\n", static_cast<long long>(now),
                     static_cast<long long>(late > 0 ? late : 0));
        std::fflush(file_);
    }

  private:
    static std::int64_t NowMs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1'000'000;
    }
    std::FILE* file_ = nullptr;
    std::int64_t due_ = 0;
};

}  // namespace vantry::qt

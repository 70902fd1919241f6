#pragma once
// Logs for soak runs, each kept only when an environment variable names its
// file. Times are the system's monotonic clock in ms, so that a script can line
// the lines up with what it saw happen meanwhile.
//
// VANTRY_TICK_LOG: every tick of the 50 ms main loop appends
// "<monotonic ms> <ms late>", where "late" is how long after its due time (the
// start of the timer plus its interval, or the last tick plus the interval
// while it runs on) the tick ran: 0 when on time, so this is the delay of the
// event loop.
//
// VANTRY_HEAP_LOG: once a minute the main loop appends what the memory
// allocator says of the heap, "<monotonic ms> <live bytes> <heap bytes>".
// live: the bytes in blocks the client has not freed; heap: what the allocator
// has taken from the system for them (live, freed blocks kept for reuse, and
// its own bookkeeping). RSS alone cannot tell the client's own growth from
// memory the allocator or the address sanitizer keeps: a flat live figure
// beside a rising RSS is not the client's. Under the address sanitizer its
// allocator answers, otherwise glibc's.

#include <malloc.h>
#include <time.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface; GCC ships the functions in its runtime
// but not their header.
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes();
std::size_t __sanitizer_get_heap_size();
}
#endif

namespace vantry::qt {

// A file opened for appending when the environment variable names one.
class SoakLogFile {
  public:
    explicit SoakLogFile(const char* variable) {
        if (const char* path = std::getenv(variable); path && *path)
            file_ = std::fopen(path, "a");
    }
    ~SoakLogFile() {
        if (file_)
            std::fclose(file_);
    }
    SoakLogFile(const SoakLogFile&) = delete;
    SoakLogFile& operator=(const SoakLogFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    __attribute__((format(printf, 2, 3))) void Line(const char* format, ...) {
        std::va_list args;
        va_start(args, format);
        std::vfprintf(file_, format, args);
        va_end(args);
        std::fflush(file_);
    }
    static std::int64_t NowMs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1'000'000;
    }

  private:
    std::FILE* file_ = nullptr;
};

class TickLog {
  public:
    void Started(int intervalMs) {
        if (file_.IsOpen())
            due_ = SoakLogFile::NowMs() + intervalMs;
    }
    void Ticked(int intervalMs) {
        if (!file_.IsOpen())
            return;
        const std::int64_t now = SoakLogFile::NowMs();
        const std::int64_t late = now - due_;
        due_ = now + intervalMs;  // a repeating timer runs on without a new start
        file_.Line("%lld %lld\n", static_cast<long long>(now),
                   static_cast<long long>(late > 0 ? late : 0));
    }

  private:
    SoakLogFile file_{"VANTRY_TICK_LOG"};
    std::int64_t due_ = 0;
};

class HeapLog {
  public:
    // Called every tick; writes a line when a minute has passed since the last.
    void Ticked() {
        if (!file_.IsOpen())
            return;
        const std::int64_t now = SoakLogFile::NowMs();
        if (now < next_)
            return;
        next_ = now + 60'000;
#if defined(__SANITIZE_ADDRESS__)
        const std::size_t live = __sanitizer_get_current_allocated_bytes();
        const std::size_t heap = __sanitizer_get_heap_size();
#else
        const struct mallinfo2 m = mallinfo2();
        const std::size_t live = m.uordblks + m.hblkhd;
        const std::size_t heap = m.arena + m.hblkhd;
#endif
        file_.Line("%lld %zu %zu\n", static_cast<long long>(now), live, heap);
    }

  private:
    SoakLogFile file_{"VANTRY_HEAP_LOG"};
    std::int64_t next_ = 0;
};

}  // namespace vantry::qt

#pragma once
// For soak runs: with VANTRY_HEAP_LOG=<file> in the environment, the main loop
// appends once a minute what the memory allocator says of the heap:
//   "<monotonic ms> <live bytes> <heap bytes>"
// live: the bytes the client holds in blocks it has not freed; heap: what the
// allocator has taken from the system for them (live, freed blocks kept for
// reuse, and its own bookkeeping).
// RSS alone cannot tell the client's own growth from the allocator keeping
// memory: a flat live figure beside a rising heap is the allocator. Under the
// address sanitizer its allocator answers, otherwise glibc's.

#include <malloc.h>
#include <time.h>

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

class HeapLog {
  public:
    HeapLog() {
        if (const char* path = std::getenv("VANTRY_HEAP_LOG"); path && *path)
            file_ = std::fopen(path, "a");
    }
    ~HeapLog() {
        if (file_)
            std::fclose(file_);
    }
    HeapLog(const HeapLog&) = delete;
    HeapLog& operator=(const HeapLog&) = delete;

    // Called every tick; writes a line when a minute has passed since the last.
    void Ticked() {
        if (!file_)
            return;
        const std::int64_t now = NowMs();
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
        std::fprintf(file_, "%lld %zu %zu\n", static_cast<long long>(now), live, heap);
        std::fflush(file_);
    }

  private:
    static std::int64_t NowMs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1'000'000;
    }
    std::FILE* file_ = nullptr;
    std::int64_t next_ = 0;
};

}  // namespace vantry::qt

#pragma once
// Timed events in the order they fall due: a min-heap keyed by due time, ties
// in the order they were scheduled. A table keeps its bot actions, turn
// time-outs and deal starts in one; the hall keeps in another when each table
// next needs waking, so neither ever walks every event or every table.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantry::server {

using Millis = std::chrono::milliseconds;

template <typename T>
class DueQueue {
  public:
    struct Entry {
        Millis due;
        std::uint64_t order;
        T value;
    };

    void Push(Millis due, T value) {
        heap_.push_back({due, order_++, std::move(value)});
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }

    std::optional<Millis> NextDue() const {
        if (heap_.empty())
            return std::nullopt;
        return heap_.front().due;
    }

    // The earliest entry due at or before `until`, taken out of the queue;
    // nothing when none is due yet.
    std::optional<Entry> TakeDue(Millis until) {
        if (heap_.empty() || heap_.front().due > until)
            return std::nullopt;
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        Entry entry = std::move(heap_.back());
        heap_.pop_back();
        return entry;
    }

    // Drops the entries `stale` picks (given each entry) and rebuilds the heap.
    template <typename Predicate>
    void EraseIf(Predicate stale) {
        std::erase_if(heap_, [&](const Entry& e) { return stale(e); });
        std::make_heap(heap_.begin(), heap_.end(), Later);
    }

    std::size_t Size() const { return heap_.size(); }

  private:
    // The heap's order: the entry that falls due first is on top.
    static bool Later(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }

    std::vector<Entry> heap_;
    std::uint64_t order_ = 0;
};

}  // namespace vantry::server

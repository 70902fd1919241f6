#pragma once
// How much of the server's time the level-3 bots may spend searching. The
// server runs every table on one thread: a search takes milliseconds, and with
// thousands of tables the searches alone would outrun the clock. The budget
// refills with the time that passes (a share of one core) up to a reserve
// of about one search, so that searches never queue up behind each other; a level-3 bot searches
// while there is budget left and otherwise chooses as level 2 does, so that under load the bots get
// plainer, not slower. Only the server's own clock is read here.

#include <algorithm>
#include <chrono>

namespace vantry::server {

class SearchBudget {
  public:
    using Clock = std::chrono::steady_clock;

    // `share`: the part of one core the searches may take (0..1).
    explicit SearchBudget(double share,
                          std::chrono::milliseconds reserve = std::chrono::milliseconds(25))
        : share_(std::clamp(share, 0.0, 1.0)),
          reserve_(reserve),
          left_(reserve),
          last_(Clock::now()) {}

    // True when a search may run now.
    bool Allow() {
        Refill();
        return left_.count() > 0;
    }
    // What a search took.
    void Spend(Clock::duration took) { left_ -= took; }

  private:
    void Refill() {
        const Clock::time_point now = Clock::now();
        const auto earned = std::chrono::duration_cast<Clock::duration>((now - last_) * share_);
        last_ = now;
        left_ = std::min<Clock::duration>(left_ + earned, reserve_);
    }

    double share_;
    Clock::duration reserve_;
    Clock::duration left_;
    Clock::time_point last_;
};

}  // namespace vantry::server

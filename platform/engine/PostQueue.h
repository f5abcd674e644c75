#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ludo {

// Hands work from other threads (network completions, server threads) to the main loop. Any thread may
// post; only the main loop drains. A job posted with a receiver runs only if the receiver still exists
// when the loop gets to it.
class PostQueue {
  public:
    using Job = std::function<void()>;

    void Post(Job job);
    void Post(std::weak_ptr<const void> receiver, Job job);

    // Runs every job posted before the call, in posting order; jobs posted while draining wait for the
    // next drain. Returns how many jobs ran.
    std::size_t Drain();

    std::size_t Pending() const;

  private:
    struct Entry {
        bool hasReceiver = false;
        std::weak_ptr<const void> receiver;
        Job job;
    };

    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

}  // namespace ludo

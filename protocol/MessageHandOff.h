#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// The one crossing from the broker's delivery thread to the main loop. The delivery thread inflates each
// body and queues its text under the lock; the main loop takes everything queued at once and works on
// it outside the lock. The queue and its lock are the communication object's `receivedJsons` and
// `queueLock`.
class MessageHandOff {
  public:
    // What one drain takes over.
    struct Batch {
        std::vector<std::string> texts;
        // Why bodies were dropped on the delivery thread. Whether debug lines are written is main-loop
        // state, so the drain writes them.
        std::vector<std::string> dropped;
    };

    MessageHandOff(std::vector<std::string>& queue, std::mutex& lock) : queue_(queue), lock_(lock) {}

    // Delivery thread: inflates one body and queues its text.
    void Deliver(std::span<const std::uint8_t> body);
    // Delivery thread: queues one text; texts shorter than six characters are no message.
    void Queue(std::string text);

    // Main loop: everything queued so far, in arrival order; the queue is left empty.
    Batch Take();
    // Removes one queued text by position.
    void RemoveAt(std::int32_t index);

  private:
    std::vector<std::string>& queue_;
    std::mutex& lock_;
    // Guarded by `lock_`.
    std::vector<std::string> dropped_;
};

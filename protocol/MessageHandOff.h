#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// The one crossing from the broker's delivery thread to the main loop. The delivery thread inflates each
// body and queues its text under the lock; the main loop takes everything queued at once and works on
// it outside the lock. The queue and its lock are the communication object's `receivedJsons` and
// `queueLock`.
//
// Both ends are bounded, so that a flood of bodies (a server fault, a forged publish) costs the client
// neither its memory nor its frame: a body whose content would be larger than any real message is not
// inflated, and past the queue's bound further texts are dropped until the main loop has taken the
// queue. The main loop hears of an overflow and asks for the table detail, which brings the state back.
class MessageHandOff {
  public:
    // A four-seat table detail is a few kilobytes; no message of a game comes near this.
    static constexpr std::size_t kMaxMessageBytes = 1u << 20;
    // Between two drains a table sends a handful of messages; the bound leaves room for a main loop that
    // stalled for minutes.
    static constexpr std::size_t kMaxQueuedTexts = 512;
    static constexpr std::size_t kMaxQueuedBytes = 8u << 20;
    // How many reasons for dropped bodies are kept for the log between two drains; the rest go unlogged.
    static constexpr std::size_t kMaxDropReasons = 16;

    // What one drain takes over.
    struct Batch {
        std::vector<std::string> texts;
        // Why bodies were dropped on the delivery thread. Whether debug lines are written is main-loop
        // state, so the drain writes them.
        std::vector<std::string> dropped;
        // Texts dropped because the queue was full.
        std::size_t overflowed = 0;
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
    void NoteDropped(std::string reason);

    std::vector<std::string>& queue_;
    std::mutex& lock_;
    // Guarded by `lock_`.
    std::size_t queuedBytes_ = 0;
    std::size_t overflowed_ = 0;
    std::vector<std::string> dropped_;
};

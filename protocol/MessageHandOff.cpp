/*
 * Inflates bodies and passes their texts to the main loop through a queue owned elsewhere, keeping
 * a byte count beside it. Deliver feeds Queue, or notes the reason when inflating fails, and Take
 * hands over texts, reasons and the overflow count together and resets them.
 */
#include "protocol/MessageHandOff.h"

#include <algorithm>
#include <utility>

#include "wire/CompressAndDecomperassion.h"

void MessageHandOff::Deliver(std::span<const std::uint8_t> body) {
    auto decompressed = CompressAndDecomperassion::Decompress(body, kMaxMessageBytes);
    if (!decompressed.ok) {
        // Locked only now, so that inflating does not hold up the main loop.
        std::lock_guard lock(lock_);
        NoteDropped(std::move(decompressed.error));
        return;
    }
    Queue(std::move(decompressed.text));
}

void MessageHandOff::Queue(std::string text) {
    if (text.size() < 6) {
        return;
    }
    std::lock_guard lock(lock_);
    // The queue may have been emptied past this object (the drain swaps it out); its bytes then start
    // again from nothing.
    if (queue_.empty()) {
        queuedBytes_ = 0;
    }
    // Subtracting avoids an overflowing sum; the count never passes kMaxQueuedBytes, so the
    // difference cannot wrap.
    if (queue_.size() >= kMaxQueuedTexts || text.size() > kMaxQueuedBytes - queuedBytes_) {
        ++overflowed_;
        return;
    }
    queuedBytes_ += text.size();
    queue_.push_back(std::move(text));
}

MessageHandOff::Batch MessageHandOff::Take() {
    Batch batch;
    std::lock_guard lock(lock_);
    // Swapping keeps the lock short, as no text is copied.
    batch.texts.swap(queue_);
    batch.dropped.swap(dropped_);
    batch.overflowed = overflowed_;
    queuedBytes_ = 0;
    overflowed_ = 0;
    return batch;
}

void MessageHandOff::RemoveAt(std::int32_t index) {
    std::lock_guard lock(lock_);
    if (index >= 0 && static_cast<std::size_t>(index) < queue_.size()) {
        // Capped so that the unsigned count cannot wrap below zero.
        queuedBytes_ -= std::min(queuedBytes_, queue_[static_cast<std::size_t>(index)].size());
        queue_.erase(queue_.begin() + index);
    }
}

// Called under `lock_`.
void MessageHandOff::NoteDropped(std::string reason) {
    if (dropped_.size() < kMaxDropReasons) {
        dropped_.push_back(std::move(reason));
    }
}

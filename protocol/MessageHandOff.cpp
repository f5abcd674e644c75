#include "protocol/MessageHandOff.h"

#include <utility>

#include "wire/CompressAndDecomperassion.h"

void MessageHandOff::Deliver(std::span<const std::uint8_t> body) {
    auto decompressed = CompressAndDecomperassion::Decompress(body);
    if (!decompressed.ok) {
        std::lock_guard lock(lock_);
        dropped_.push_back(std::move(decompressed.error));
        return;
    }
    Queue(std::move(decompressed.text));
}

void MessageHandOff::Queue(std::string text) {
    if (text.size() < 6) {
        return;
    }
    std::lock_guard lock(lock_);
    queue_.push_back(std::move(text));
}

MessageHandOff::Batch MessageHandOff::Take() {
    Batch batch;
    std::lock_guard lock(lock_);
    batch.texts.swap(queue_);
    batch.dropped.swap(dropped_);
    return batch;
}

void MessageHandOff::RemoveAt(std::int32_t index) {
    std::lock_guard lock(lock_);
    if (index >= 0 && static_cast<std::size_t>(index) < queue_.size()) {
        queue_.erase(queue_.begin() + index);
    }
}

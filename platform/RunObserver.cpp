/*
 * Keeps an unowned pointer; the release store and acquire load let another thread see the observer
 * fully constructed.
 */
#include "platform/RunObserver.h"

#include <atomic>

namespace ludo {
namespace {

std::atomic<RunObserver*> current{nullptr};

}  // namespace

RunObserver* RunObserver::Current() {
    return current.load(std::memory_order_acquire);
}

void RunObserver::SetCurrent(RunObserver* observer) {
    current.store(observer, std::memory_order_release);
}

}  // namespace ludo

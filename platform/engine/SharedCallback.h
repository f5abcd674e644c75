#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace ludo {

// A callback that one thread sets and another calls, such as a delivery handler set from the main loop
// and called on a network thread. A call in progress keeps the callback it started with; replacing or
// clearing the slot never frees a function that is running.
template <class... Args>
class SharedCallback {
  public:
    using Function = std::function<void(Args...)>;

    SharedCallback() = default;
    SharedCallback(const SharedCallback&) = delete;
    SharedCallback& operator=(const SharedCallback&) = delete;

    SharedCallback& operator=(Function function) {
        auto shared = function ? std::make_shared<const Function>(std::move(function)) : nullptr;
        std::lock_guard guard(lock_);
        function_ = std::move(shared);
        return *this;
    }
    SharedCallback& operator=(std::nullptr_t) {
        std::lock_guard guard(lock_);
        function_.reset();
        return *this;
    }

    explicit operator bool() const {
        std::lock_guard guard(lock_);
        return function_ != nullptr;
    }

    // Calls the callback when one is set; returns whether it was.
    template <class... CallArgs>
    bool operator()(CallArgs&&... args) const {
        std::shared_ptr<const Function> function;
        {
            std::lock_guard guard(lock_);
            function = function_;
        }
        if (!function) {
            return false;
        }
        (*function)(std::forward<CallArgs>(args)...);
        return true;
    }

  private:
    mutable std::mutex lock_;
    std::shared_ptr<const Function> function_;
};

}  // namespace ludo

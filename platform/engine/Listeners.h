#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Owner.h"

namespace ludo {

// The handlers of one event of a view (a tap, a switch, a new value), each with its owner. Notify runs
// the handlers in the order they were added, over the list as it was when the event began (a handler
// may rewire the view), and only those whose owners still live; the others are forgotten.
template <class... Args>
class Listeners {
  public:
    using Handler = std::function<void(Args...)>;

    void Add(Owner owner, Handler handler) {
        if (handler) {
            entries_.push_back({std::move(owner), std::move(handler)});
        }
    }
    void Clear() { entries_.clear(); }
    // The handlers whose owners live.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.owner.Alive(); }));
    }

    void Notify(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return !e.owner.Alive(); });
        const auto entries = entries_;
        for (const auto& entry : entries) {
            if (entry.owner.Alive()) {
                entry.handler(args...);
            }
        }
    }

  private:
    struct Entry {
        Owner owner;
        Handler handler;
    };

    std::vector<Entry> entries_;
};

}  // namespace ludo

#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ludo {

// A tappable view. Click() is what a tap does: it runs the handlers in the order they were added, if
// the button is interactable, enabled and shown.
class Button : public Behaviour {
  public:
    bool interactable = true;

    void AddListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }
    std::size_t ListenerCount() const { return handlers_.size(); }

    // Returns whether the tap was taken.
    bool Click();

  private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace ludo

#pragma once

#include <cstddef>
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Listeners.h"

namespace ludo {

// A tappable view. Click() is what a tap does: it runs the handlers in the order they were added, if
// the button is interactable, enabled and shown. Each handler comes with its owner and is dropped
// once the owner is gone.
class Button : public Behaviour {
  public:
    bool interactable = true;

    void AddListener(Owner owner, std::function<void()> handler) {
        listeners_.Add(std::move(owner), std::move(handler));
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    // Returns whether the tap was taken.
    bool Click();

  private:
    Listeners<> listeners_;
};

}  // namespace ludo

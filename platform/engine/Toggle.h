#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Listeners.h"

namespace ludo {

// An on/off switch (sound, vibration). Setting the value tells the listeners whose owners live when it
// changes.
class Toggle : public Behaviour {
  public:
    bool interactable = true;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    // A tap flips the value, if the toggle is interactable and shown.
    bool Click();

    void AddListener(Owner owner, std::function<void(bool)> handler) {
        listeners_.Add(std::move(owner), std::move(handler));
    }
    void RemoveAllListeners() { listeners_.Clear(); }

  private:
    bool isOn_ = false;
    Listeners<bool> listeners_;
};

}  // namespace ludo

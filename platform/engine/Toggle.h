#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ludo {

// An on/off switch (sound, vibration). Setting the value tells the listeners when it changes.
class Toggle : public Behaviour {
  public:
    bool interactable = true;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    // A tap flips the value, if the toggle is interactable and shown.
    bool Click();

    void AddListener(std::function<void(bool)> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }

  private:
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> handlers_;
};

}  // namespace ludo

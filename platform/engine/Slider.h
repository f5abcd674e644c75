#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Listeners.h"

namespace ludo {

// A value between a minimum and a maximum, shown as a bar (progress of a download, a volume).
class Slider : public Behaviour {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;

    float Value() const { return value_; }
    // Clamps to the range (and rounds when whole numbers are asked for); the listeners whose owners live
    // hear of a change.
    void SetValue(float value, bool notify = true);
    float NormalizedValue() const;

    void AddListener(Owner owner, std::function<void(float)> handler) {
        listeners_.Add(std::move(owner), std::move(handler));
    }
    void RemoveAllListeners() { listeners_.Clear(); }

  private:
    float value_ = 0;
    Listeners<float> listeners_;
};

}  // namespace ludo

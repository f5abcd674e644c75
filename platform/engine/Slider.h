#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ludo {

// A value between a minimum and a maximum, shown as a bar (progress of a download, a volume).
class Slider : public Behaviour {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;

    float Value() const { return value_; }
    // Clamps to the range (and rounds when whole numbers are asked for); listeners hear of a change.
    void SetValue(float value, bool notify = true);
    float NormalizedValue() const;

    void AddListener(std::function<void(float)> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }

  private:
    float value_ = 0;
    std::vector<std::function<void(float)>> handlers_;
};

}  // namespace ludo

#pragma once

#include <optional>

#include "platform/ScreenPolicy.h"

namespace ludo {

// Records what the app asked of the screen; unset until asked.
class HeadlessScreenPolicy : public ScreenPolicy {
  public:
    void SetRunInBackground(bool run) override { runInBackground = run; }
    void SetScreenNeverSleeps(bool neverSleeps) override { screenNeverSleeps = neverSleeps; }

    std::optional<bool> runInBackground;
    std::optional<bool> screenNeverSleeps;
};

}  // namespace ludo

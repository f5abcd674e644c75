#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioOutput.h"
#include "platform/headless/HeadlessVibration.h"
#include "tests/support/ScopedPlatformServices.h"

class GameManager;

namespace ludo {
class ViewObject;
}

namespace ludo::testing {

// The app's real sound manager, with every source of the layout made by a headless audio output and the
// headless vibration installed for the helper's life, so that a test hears the cues its code gives. The
// user's sound and vibration are switched on in the root's account record. The manager stops all its
// sources when it starts (in the first frame), so a test clears what was heard after that frame.
class HeadlessSounds {
  public:
    HeadlessSounds(GameManager& root, ViewObject& object);

    // "play Click_Source", "stop Alert_Source" and so on, in the order asked.
    const std::vector<std::string>& Journal() const { return audio_->Journal(); }
    const std::vector<std::chrono::milliseconds>& Pulses() const { return vibration_->pulses; }
    void Clear();

  private:
    std::shared_ptr<HeadlessAudioOutput> audio_ = std::make_shared<HeadlessAudioOutput>();
    std::shared_ptr<HeadlessVibration> vibration_ = std::make_shared<HeadlessVibration>();
    ScopedPlatformServices services_;
};

}  // namespace ludo::testing

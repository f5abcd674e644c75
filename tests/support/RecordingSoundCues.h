#pragma once

#include <string>
#include <vector>

#include "board/SoundCues.h"

namespace ludo::testing {

// Registers itself as the sound cues while it lives and writes each cue's name into `heard`.
class RecordingSoundCues : public SoundCues {
  public:
    RecordingSoundCues() { Instance = this; }

    void Click_Sound() override { heard.push_back("Click_Sound"); }
    void Message_Sound() override { heard.push_back("Message_Sound"); }
    void Viberate() override { heard.push_back("Viberate"); }

    std::vector<std::string> heard;
};

}  // namespace ludo::testing

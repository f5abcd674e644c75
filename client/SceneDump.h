#pragma once

#include <string>

namespace ludo {
class FrameLoop;
}

// A dump of every object of every loaded scene (the survivors first) in tree order, as the JSON array
// that a trace's "dump" line carries: path, active (in the hierarchy), world position in screen pixels,
// and where they apply rotation, scale, text (tags kept), sprite, color ("#RRGGBBAA"), fill, alpha,
// interactable and isOn.
class SceneDump {
  public:
    static std::string Objects(ludo::FrameLoop& loop);
};

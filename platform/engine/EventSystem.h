#pragma once

#include "platform/engine/Behaviour.h"

namespace ludo {

// The receiver of the player's taps and keys for the scenes that are loaded. A shell hands input to the
// view tree only while an enabled one exists; a scene that is being loaded in addition to the current
// ones brings its own, so the current one is switched off for the change.
class EventSystem : public Behaviour {};

}  // namespace ludo

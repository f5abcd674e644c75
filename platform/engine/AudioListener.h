#pragma once

#include "platform/engine/Behaviour.h"

namespace ludo {

// The ear of the loaded scenes: sound is heard while an enabled one exists. Like the event system, the
// current one is switched off while a scene that brings its own is being loaded.
class AudioListener : public Behaviour {};

}  // namespace ludo

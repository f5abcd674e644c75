/*
 * Turns the keys gathered since the last frame into this frame's.
 */
#include "platform/desktop/DesktopKeyInput.h"

#include <utility>

namespace ludo {

void DesktopKeyInput::BeginFrame() {
    down_ = std::move(pressed_);
    pressed_.clear();
}

}  // namespace ludo

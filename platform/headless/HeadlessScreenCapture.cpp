/*
 * Counts failed captures too, and leaves `out` untouched on failure.
 */
#include "platform/headless/HeadlessScreenCapture.h"

namespace ludo {

bool HeadlessScreenCapture::Capture(Picture& out) {
    ++captures_;
    if (!picture_) {
        return false;
    }
    out = *picture_;
    return true;
}

}  // namespace ludo

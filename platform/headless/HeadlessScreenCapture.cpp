#include "platform/headless/HeadlessScreenCapture.h"

namespace ludo {

bool HeadlessScreenCapture::Capture(Picture& out) {
    ++captures_;
    if (fail || picture.Empty()) {
        return false;
    }
    out = picture;
    return true;
}

}  // namespace ludo

#include "platform/headless/HeadlessSmsRetriever.h"

namespace ludo {

bool HeadlessSmsRetriever::Deliver(const std::string& message) {
    if (!receiver_) {
        return false;
    }
    // Called through a copy, so the receiver may replace itself while running.
    Receiver call = receiver_;
    call(message);
    return true;
}

}  // namespace ludo

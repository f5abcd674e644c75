/*
 * Counts each question even through a const reference, then gives the answer last set.
 */
#include "platform/headless/HeadlessNetworkReachability.h"

namespace ludo {

HeadlessNetworkReachability::HeadlessNetworkReachability(Reachability answer) : answer_(answer) {}

Reachability HeadlessNetworkReachability::Current() const {
    ++questions_;
    return answer_;
}

}  // namespace ludo

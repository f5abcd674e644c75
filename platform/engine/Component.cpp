/*
 * Queues a component for the loop's destroy step, once only; the shared pointer in the queue keeps
 * it alive until then.
 */
#include "platform/engine/Component.h"

#include "platform/engine/FrameLoop.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

FrameLoop& Component::Loop() const {
    return owner_->Loop();
}

void Component::Destroy() {
    if (destroyed_ || destroyQueued_ || owner_ == nullptr) {
        return;
    }
    destroyQueued_ = true;
    owner_->Loop().QueueDestroy(shared_from_this());
}

}  // namespace ludo

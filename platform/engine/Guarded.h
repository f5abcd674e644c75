#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Owner.h"
#include "platform/engine/PostQueue.h"

namespace ludo {

// Wraps a callback for something that keeps it without knowing whose it is (a dialog's answer, an HTTP
// or broker completion, a platform service's event): the wrapper runs it only while its owner lives, so
// the callback may use the owner freely. The engine's own subscriptions take their owner directly.
//
//     alert->ShowMessage("Whoops!", text, ludo::Guarded(this, [this](bool ok) { Retry(ok); }));
template <class Call>
auto Guarded(Owner owner, Call call) {
    return [owner = std::move(owner), call = std::move(call)](auto&&... args) mutable {
        if (owner.Alive()) {
            call(std::forward<decltype(args)>(args)...);
        }
    };
}

// Wraps a callback that another thread calls, such as a broker delivery, for a component that it uses:
// the wrapper holds the component for the call and runs the callback only while the component is not
// destroyed. The hold may outlast the component's own object, and a component must not be released on
// a network thread: the wrapper hands its hold to the main loop, which lets go of it there.
//
//     session->SetMessageCallback(
//         ludo::GuardedFromAnyThread(*this, Loop().Posts(), [this](auto body, auto key) { Take(body); }));
template <class Call>
auto GuardedFromAnyThread(const Component& owner, PostQueue& mainLoop, Call call) {
    return [owner = owner.weak_from_this(), mainLoop = &mainLoop, call = std::move(call)](auto&&... args) {
        std::shared_ptr<const Component> held = owner.lock();
        if (!held || held->IsDestroyed()) {
            return;
        }
        call(std::forward<decltype(args)>(args)...);
        mainLoop->Post([held = std::move(held)] {});
    };
}

}  // namespace ludo

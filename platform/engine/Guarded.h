#pragma once

#include <utility>

#include "platform/engine/Owner.h"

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

}  // namespace ludo

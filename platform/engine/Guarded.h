#pragma once

#include <utility>

#include "platform/engine/Handle.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

// Wraps a callback that may outlive its receiver (a view object or component): the wrapper holds a
// handle to the receiver and runs the callback only while the receiver exists and is not destroyed,
// so the callback may use `this` freely. Use it for every callback handed to something that does not
// die with the receiver: a tween or button of another component, a delayed call or routine of another
// behaviour, a dialog's answer, a post, a network completion.
//
//     tween.OnComplete(ludo::Guarded(this, [this] { Close_Top(); }));
template <class T, class Call>
auto Guarded(T* receiver, Call call) {
    return [receiver = MakeHandle(receiver), call = std::move(call)](auto&&... args) mutable {
        if (receiver) {
            call(std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace ludo

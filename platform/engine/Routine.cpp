/*
 * Links awaited routines into a chain and passes their waits to the scheduler. Awaiting a child
 * makes it the task's current coroutine, and its end makes the parent current again, so the
 * scheduler resumes the innermost one. The wait functions only build a RoutineWait; it is armed
 * when a routine suspends on it.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/RoutineTask.h"

namespace ludo {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    if (promise.parent) {
        if (promise.task != nullptr) {
            promise.task->current = promise.parent;
        }
        return promise.parent;
    }
    // The outermost routine has no parent: control goes back to whoever resumed the chain, and the
    // finished frame stays until its owner destroys it.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the exception in flight to learn its type. Since none escapes, the coroutine
        // still reaches its final suspension, which resumes a waiting parent.
        throw;
    } catch (const std::exception& error) {
        Log::Exception(std::string("Routine stopped by an exception: ") + error.what());
    } catch (...) {
        Log::Exception("Routine stopped by an exception of unknown type");
    }
}

void Routine::promise_type::Bind(const Behaviour& owner) {
    boundOwner = owner.weak_from_this();
    bound = true;
}

bool Routine::promise_type::BoundOwnerGone() const {
    if (!bound) {
        return false;
    }
    auto alive = boundOwner.lock();
    return !alive || static_cast<const Component*>(alive.get())->IsDestroyed();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle awaiting) noexcept {
    promise_type& promise = child.promise();
    promise.parent = awaiting;
    // The child inherits the task so that its own waits, however deep in the chain, can reach the
    // scheduler.
    promise.task = awaiting.promise().task;
    if (promise.task != nullptr) {
        promise.task->current = child;
    }
    return child;
}

namespace detail {

void WaitAwaiter::await_suspend(Routine::Handle routine) {
    RoutineTask* task = routine.promise().task;
    if (task == nullptr || task->scheduler == nullptr) {
        Log::Error("A routine waited outside a started routine; it will not resume");
        return;
    }
    task->scheduler->Arm(*task, std::move(wait));
}

}  // namespace detail

detail::WaitAwaiter Wait(double seconds) {
    // The deadline field holds a duration until Arm adds the current game time: Wait(0.2) armed at
    // 5.0 is due at 5.2.
    return {RoutineWait{RoutineWait::Kind::GameTime, seconds, 0, {}}};
}

detail::WaitAwaiter WaitRealtime(double seconds) {
    return {RoutineWait{RoutineWait::Kind::RealTime, seconds, 0, {}}};
}

detail::WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, 0, {}}};
}

detail::WaitAwaiter EndOfFrame() {
    return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, 0, {}}};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Until, 0, 0, std::move(condition)}};
}

}  // namespace ludo

#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace ludo {

class Behaviour;
class RoutineScheduler;
struct RoutineTask;

// A lazy coroutine that runs on the main loop: work that spans frames ("wait 0.2 s, then flash the
// square"). A routine does nothing until it is started on a behaviour (Behaviour::StartRoutine) or
// awaited by another routine, which then runs it and waits for its end. Routines suspend only through
// the waits below; the scheduler resumes them in the frame's routine step.
//
// A routine written as a member function of a behaviour is bound to that behaviour: if the behaviour is
// destroyed while the routine is suspended, the chain that contains it is stopped instead of resumed.
class Routine {
  public:
    struct promise_type {
        promise_type() = default;
        // Member coroutines receive their object first; remember it so that resuming into a destroyed
        // object can be refused.
        template <class Self, class... Args>
        requires std::derived_from<std::remove_cvref_t<Self>, Behaviour>
        explicit promise_type(Self& self, Args&...) { Bind(static_cast<const Behaviour&>(self)); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        void Bind(const Behaviour& owner);
        bool BoundOwnerGone() const;

        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        bool bound = false;
        std::weak_ptr<const void> boundOwner;
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it from its start inside the awaiting chain and resumes the awaiter when it
    // ends (also when it ends by an exception, which is logged).
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

// What a suspended routine waits for. The scheduler checks these in the routine step of each frame, and
// the end-of-frame kind in the end-of-frame step.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double deadline = 0;
    long long frame = 0;
    std::function<bool()> until;
};

namespace detail {
// Base of the wait awaiters: suspends the current chain with the given wait recorded on its task.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes after `seconds` of game time (scaled by the time scale); always at least one frame later.
detail::WaitAwaiter Wait(double seconds);
// Resumes after `seconds` of real time, whatever the time scale.
detail::WaitAwaiter WaitRealtime(double seconds);
// Resumes in the routine step of the next frame.
detail::WaitAwaiter NextFrame();
// Resumes in the end-of-frame step of the current frame (after tweens and late updates).
detail::WaitAwaiter EndOfFrame();
// Resumes in the first routine step, from the next frame on, in which the condition holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace ludo

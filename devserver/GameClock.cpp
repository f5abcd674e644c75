/*
 * Turns real time into game time from three values: the game time and the real time of the last
 * resume, and whether the clock is paused. Readers take a consistent copy of them without a lock;
 * Pause and Resume replace them under writer_.
 */
#include "devserver/GameClock.h"

#include <algorithm>

namespace ludo::devserver {

// A speed of zero, below zero or NaN becomes 1, so that RealDelayUntil does not divide by zero.
GameClock::GameClock(const Clock& real, double speed)
    : real_(real), speed_(speed > 0 ? speed : 1), realAtResume_(real.Now()) {}

GameClock::State GameClock::Read() const {
    // The writer makes the sequence odd while it changes the state; a reader that saw it odd, or saw it
    // move, reads again.
    for (;;) {
        const std::uint64_t before = sequence_.load(std::memory_order_acquire);
        if ((before & 1) != 0) {
            continue;
        }
        State state{gameAtResume_.load(std::memory_order_relaxed),
                    realAtResume_.load(std::memory_order_relaxed), paused_.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if (sequence_.load(std::memory_order_relaxed) == before) {
            return state;
        }
    }
}

// The caller holds writer_: two writers at once could leave the sequence even in the middle of a
// change.
void GameClock::Write(const State& state) {
    sequence_.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    gameAtResume_.store(state.gameAtResume, std::memory_order_relaxed);
    realAtResume_.store(state.realAtResume, std::memory_order_relaxed);
    paused_.store(state.paused, std::memory_order_relaxed);
    sequence_.fetch_add(1, std::memory_order_release);
}

// Resumed at game time 40 and real time 100 with speed 2, the clock shows 40 + (105 - 100) * 2 =
// 50 at real time 105.
double GameClock::NowOf(const State& state) const {
    if (state.paused) {
        return state.gameAtResume;
    }
    return state.gameAtResume + (real_.Now() - state.realAtResume) * speed_;
}

double GameClock::Now() const {
    return NowOf(Read());
}

bool GameClock::Paused() const {
    return Read().paused;
}

void GameClock::Pause() {
    std::lock_guard guard(writer_);
    State state = Read();
    if (!state.paused) {
        Write({NowOf(state), state.realAtResume, true});
    }
}

void GameClock::Resume() {
    std::lock_guard guard(writer_);
    State state = Read();
    if (state.paused) {
        Write({state.gameAtResume, real_.Now(), false});
    }
}

std::optional<double> GameClock::RealDelayUntil(double at) const {
    const State state = Read();
    if (state.paused) {
        return std::nullopt;
    }
    // At game time 50 and speed 2, game time 60 is 5 real seconds away.
    return std::max(0.0, (at - NowOf(state)) / speed_);
}

}  // namespace ludo::devserver

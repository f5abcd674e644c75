#include "devserver/ServerLoop.h"

#include <algorithm>
#include <chrono>

namespace ludo::devserver {
namespace {

// The broker session posts its rare completions and events without waking anybody, so the loop looks
// at them at least this often.
constexpr double kCompletionPoll = 0.02;

}  // namespace

void ServerLoop::Post(std::function<void()> job) {
    PostUnlessStopped(std::move(job));
}

bool ServerLoop::PostUnlessStopped(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        if (stopped_) {
            return false;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void ServerLoop::Stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
}

void ServerLoop::RunJobs() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard guard(lock_);
        batch.swap(jobs_);
    }
    for (auto& job : batch) {
        job();
    }
}

void ServerLoop::Run() {
    for (;;) {
        RunJobs();
        completions_.Drain();
        server_.RunDue();
        double wait = kCompletionPoll;
        if (auto next = server_.NextDue()) {
            if (auto delay = server_.Clock().RealDelayUntil(*next)) {
                wait = std::min(wait, *delay);
            }
        }
        std::unique_lock guard(lock_);
        if (stopping_) {
            stopped_ = true;
            break;
        }
        if (jobs_.empty() && wait > 0) {
            wake_.wait_for(guard, std::chrono::duration<double>(wait),
                           [&] { return stopping_ || !jobs_.empty(); });
        }
    }
    // Whatever was posted before the stop still runs, so that nobody waits on a Call for ever.
    RunJobs();
}

}  // namespace ludo::devserver

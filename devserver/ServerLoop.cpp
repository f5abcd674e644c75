#include "devserver/ServerLoop.h"

#include <algorithm>
#include <utility>

namespace ludo::devserver {
namespace {

// The broker session posts its rare completions and events without waking anybody, so the loop looks
// at them at least this often.
constexpr double kCompletionPoll = 0.02;

}  // namespace

void ServerLoop::Post(std::function<void()> job) {
    jobs_.Post(std::move(job));
}

void ServerLoop::Stop() {
    jobs_.Stop();
}

void ServerLoop::Run() {
    for (;;) {
        jobs_.RunQueued();
        completions_.Drain();
        server_.RunDue();
        double wait = kCompletionPoll;
        if (auto next = server_.NextDue()) {
            if (auto delay = server_.Clock().RealDelayUntil(*next)) {
                wait = std::min(wait, *delay);
            }
        }
        if (!jobs_.Wait(wait)) {
            break;
        }
    }
    // Whatever was posted before the stop still runs, so that nobody waits on a Call for ever.
    jobs_.RunQueued();
}

}  // namespace ludo::devserver

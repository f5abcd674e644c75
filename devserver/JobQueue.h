#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace ludo::devserver {

// The jobs that other threads post to one loop's thread. The loop runs what is queued, then waits for
// the next job, a stop or its own time-out, whichever comes first; once it has seen the stop, posts are
// refused, and what was queued before still runs when the loop says so.
class JobQueue {
  public:
    // Safe from any thread; false, and the job dropped, once the loop has stopped.
    bool Post(std::function<void()> job);
    // Safe from any thread: the loop's next Wait() ends it.
    void Stop();
    // On the loop's thread: runs the jobs queued so far.
    void RunQueued();
    // On the loop's thread: waits up to `seconds` for a job or a stop. False once stopped.
    bool Wait(double seconds);

  private:
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool stopped_ = false;
};

}  // namespace ludo::devserver

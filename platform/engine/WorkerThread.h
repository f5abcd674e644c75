#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/PostQueue.h"

namespace ludo {

// A thread of the frame loop for work that would hold a frame up: writing a picture, a system service
// that may take seconds to answer. Jobs run one at a time in the order they were given and must not
// touch the view tree; what the main loop needs back comes through the loop's post queue, and runs there
// only while its receiver exists. An exception that escapes a job is logged and ends only that job.
// The thread starts with the first job; destruction waits for the jobs given so far.
class WorkerThread {
  public:
    using Job = std::function<void()>;

    explicit WorkerThread(PostQueue& posts) : posts_(posts) {}
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Run(Job job);

    // Runs `work` on the thread and then `done` with its result on the main loop, while `receiver`
    // exists.
    template <class Work, class Done>
    void Run(Work work, std::weak_ptr<const void> receiver, Done done) {
        Run([this, work = std::move(work), receiver = std::move(receiver), done = std::move(done)]() mutable {
            posts_.Post(receiver, [done, result = work()]() mutable { done(std::move(result)); });
        });
    }

    // The same without a receiver, for the program that owns the loop: its answers always have someone
    // to hear them.
    template <class Work, class Done>
    void Run(Work work, Done done) {
        Run([this, work = std::move(work), done = std::move(done)]() mutable {
            posts_.Post([done, result = work()]() mutable { done(std::move(result)); });
        });
    }

    // Returns once every job given before the call has run (a program's last pictures, tests).
    void Wait();

  private:
    void Serve();

    PostQueue& posts_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::uint64_t given_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace ludo

#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace ludo {

// One background thread for the blocking work of the main loop (unpacking an archive, writing a file),
// so that no frame waits for it. Jobs run one after another in the order they were given; a job hands
// its result back to the loop through the loop's PostQueue with a weak receiver. The destructor asks the
// running job to stop through its token, drops the jobs that have not started and waits for the thread:
// a long job must look at its token often.
class WorkerThread {
  public:
    using Job = std::function<void(std::stop_token stop)>;

    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Run(Job job);
    // Returns once every job given before the call has run, for a program's last words (the pictures
    // it was asked for are on the disk before it ends).
    void Wait();

  private:
    void Serve(std::stop_token stop);

    std::mutex lock_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    std::uint64_t given_ = 0;
    std::uint64_t finished_ = 0;
    // Declared last: the thread starts once the queue exists and is joined before it goes.
    std::jthread thread_;
};

}  // namespace ludo

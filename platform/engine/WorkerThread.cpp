#include "platform/engine/WorkerThread.h"

#include "platform/engine/RunIsolated.h"

namespace ludo {

WorkerThread::~WorkerThread() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void WorkerThread::Run(Job job) {
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
        ++given_;
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Serve(); });
        }
    }
    changed_.notify_all();
}

void WorkerThread::Wait() {
    std::unique_lock guard(lock_);
    const std::uint64_t target = given_;
    changed_.wait(guard, [&] { return finished_ >= target; });
}

void WorkerThread::Serve() {
    std::unique_lock guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        guard.unlock();
        RunIsolated(job, [] { return "A job of the worker thread"; });
        job = nullptr;
        guard.lock();
        ++finished_;
        changed_.notify_all();
    }
}

}  // namespace ludo

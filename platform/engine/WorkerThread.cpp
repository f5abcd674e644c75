#include "platform/engine/WorkerThread.h"

#include <utility>

#include "platform/engine/RunIsolated.h"

namespace ludo {

WorkerThread::WorkerThread() : thread_([this](std::stop_token stop) { Serve(std::move(stop)); }) {}

WorkerThread::~WorkerThread() {
    thread_.request_stop();
    wake_.notify_all();
}

void WorkerThread::Run(Job job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        jobs_.push_back(std::move(job));
        ++given_;
    }
    wake_.notify_all();
}

void WorkerThread::Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    const std::uint64_t target = given_;
    wake_.wait(hold, [&] { return finished_ >= target; });
}

void WorkerThread::Serve(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            if (!wake_.wait(hold, stop, [this] { return !jobs_.empty(); }) || stop.stop_requested()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A job reports its own failures as results; one that throws is logged and the thread goes on.
        RunIsolated([&] { job(stop); }, [] { return "A worker's job"; });
        job = nullptr;
        {
            std::lock_guard<std::mutex> hold(lock_);
            ++finished_;
        }
        wake_.notify_all();
    }
}

}  // namespace ludo

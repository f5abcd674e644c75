#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "devserver/GameServer.h"
#include "devserver/JobQueue.h"
#include "platform/engine/PostQueue.h"

namespace ludo::devserver {

// The server's own loop, on the thread that calls Run(): jobs that other threads post (broker
// deliveries, HTTP requests), the broker session's completions and the game server's timers, one after
// the other. It sleeps until a job comes or the next timer is due.
class ServerLoop {
  public:
    // `completions` is where the broker session posts its completions and events.
    ServerLoop(GameServer& server, PostQueue& completions) : server_(server), completions_(completions) {}

    // Safe from any thread.
    void Post(std::function<void()> job);
    // Runs `job` on the loop and waits for its value; nothing when the loop has stopped. Not for the
    // loop's own thread.
    template <class F>
    auto Call(F job) -> std::optional<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        struct Shared {
            std::mutex lock;
            std::condition_variable done;
            std::optional<R> value;
            bool finished = false;
        };
        auto shared = std::make_shared<Shared>();
        if (!jobs_.Post([shared, job = std::move(job)]() mutable {
                std::optional<R> value(job());
                std::lock_guard guard(shared->lock);
                shared->value = std::move(value);
                shared->finished = true;
                shared->done.notify_all();
            })) {
            return std::nullopt;
        }
        std::unique_lock guard(shared->lock);
        shared->done.wait(guard, [&] { return shared->finished; });
        return std::move(shared->value);
    }

    // Runs until Stop(); jobs posted before the stop still run.
    void Run();
    // Safe from any thread.
    void Stop();

  private:
    GameServer& server_;
    PostQueue& completions_;
    JobQueue jobs_;
};

}  // namespace ludo::devserver

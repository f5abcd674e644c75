#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "devserver/GameClock.h"
#include "devserver/JobQueue.h"
#include "devserver/MessageSink.h"
#include "devserver/Outbox.h"
#include "devserver/RandomSource.h"
#include "devserver/Table.h"
#include "devserver/TableTiming.h"
#include "devserver/TimerQueue.h"

namespace ludo::devserver {

// One game loop: the tables it was given, their timers and the jobs the game server posts it (a new
// table, a player's request, a finished table to let go). A table is touched only on its loop, so its
// steps need no locks, and the loops of a server run side by side on threads of their own.
//
// A loop made with the server's own services runs on the server's thread instead: a job runs at once,
// and the tables' timers are the server's. That is what the tests use, on a manual clock.
class TableLoop {
  public:
    struct Threaded {
        GameClock& clock;
        MessageSink& sink;
        const TableTiming& timing;
        // With a seed, this loop's bot pauses are drawn from it; the dice come from the table id.
        std::optional<std::uint64_t> seed;
        bool logEvents = true;
        // The thread's name, as the system shows it.
        std::string name;
    };

    // A loop on a thread of its own, with its own timers, outbox and chance; Start() starts it.
    explicit TableLoop(const Threaded& setup);
    // A loop on the caller's thread with the server's services.
    explicit TableLoop(TableServices services);
    // Stops the thread (Stop()), then lets the tables go, before their timers do.
    ~TableLoop();
    TableLoop(const TableLoop&) = delete;
    TableLoop& operator=(const TableLoop&) = delete;

    void Start();
    // Runs what was posted before it and ends the thread. Safe to repeat.
    void Stop();
    // Safe from any thread; on a loop without a thread the job runs at once.
    void Post(std::function<void()> job);

    // On the loop's thread.
    TableServices Services();
    Table* Find(std::string_view tableId);
    Table& Add(std::unique_ptr<Table> table);
    void Remove(std::string_view tableId);

    // The messages that this loop's own outbox sent; 0 on a loop without a thread, whose tables send
    // through the server's. Safe from any thread.
    std::uint64_t Sent() const { return outbox_ ? outbox_->Sent() : 0; }

  private:
    void Run();

    std::optional<TableServices> services_;
    std::unique_ptr<TimerQueue> timers_;
    std::unique_ptr<Outbox> outbox_;
    std::unique_ptr<RandomSource> random_;
    std::string name_;
    std::unordered_map<std::string, std::unique_ptr<Table>> tables_;

    JobQueue jobs_;
    std::thread thread_;
};

}  // namespace ludo::devserver

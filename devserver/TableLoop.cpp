#include "devserver/TableLoop.h"

#include <algorithm>
#include <utility>

#include "platform/engine/ThreadName.h"

namespace ludo::devserver {
namespace {

// A loop with no timer due still looks at the clock this often, so that a pause of game time that
// ends finds the timers waiting.
constexpr double kIdleWait = 0.05;

}  // namespace

TableLoop::TableLoop(const Threaded& setup)
    : timers_(std::make_unique<TimerQueue>()),
      outbox_(std::make_unique<Outbox>(setup.sink)),
      random_(std::make_unique<RandomSource>(setup.seed)),
      name_(setup.name) {
    services_.emplace(
        TableServices{setup.clock, *timers_, *outbox_, *random_, setup.timing, setup.logEvents});
}

TableLoop::TableLoop(TableServices services) : services_(services) {}

TableLoop::~TableLoop() {
    Stop();
    // The tables cancel their timers as they go.
    tables_.clear();
}

void TableLoop::Start() {
    if (timers_ && !thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    }
}

void TableLoop::Stop() {
    jobs_.Stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TableLoop::Post(std::function<void()> job) {
    if (!timers_) {
        job();
        return;
    }
    jobs_.Post(std::move(job));
}

TableServices TableLoop::Services() {
    return *services_;
}

Table* TableLoop::Find(std::string_view tableId) {
    auto found = tables_.find(std::string(tableId));
    return found == tables_.end() ? nullptr : found->second.get();
}

Table& TableLoop::Add(std::unique_ptr<Table> table) {
    std::string id = table->Id();
    return *(tables_[id] = std::move(table));
}

void TableLoop::Remove(std::string_view tableId) {
    tables_.erase(std::string(tableId));
}

void TableLoop::Run() {
    ThreadName::Set(name_);
    GameClock& clock = services_->clock;
    for (;;) {
        jobs_.RunQueued();
        if (!clock.Paused()) {
            timers_->RunDue(clock.Now());
        }
        double wait = kIdleWait;
        if (auto next = timers_->NextDue()) {
            if (auto delay = clock.RealDelayUntil(*next)) {
                wait = std::min(wait, *delay);
            }
        }
        if (!jobs_.Wait(wait)) {
            break;
        }
    }
    // What was posted before the stop still runs: a table's last steps, or its removal.
    jobs_.RunQueued();
}

}  // namespace ludo::devserver

#include "platform/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ludo {
namespace {

struct HookEntry {
    int id;
    // Shared, so that the list can grow while a hook runs without moving the function that runs.
    std::shared_ptr<const Log::Hook> hook;
    bool removed = false;
};

// Owns the hooks and the spdlog logger. The hooks are called under their own lock, so that removing a
// hook waits for a call in progress on another thread and never frees a hook that is running.
//
// A hook may itself add or remove hooks, or write a line, on the writing thread. The walk over the
// list goes by index, hooks added during a line hear the next line, and a hook removed during a line
// is only marked (it hears nothing more) and leaves the list when the outermost walk ends.
class LogState {
  public:
    static LogState& Get() {
        static LogState state;
        return state;
    }

    void Write(LogType type, std::string_view text, std::string_view stack) {
        logger_->log(LevelOf(type), "{}", text);
        std::lock_guard lock(hooksLock_);
        if (hooks_.empty()) {
            return;
        }
        const std::string line(text);
        const std::string trace(stack);
        Walk walk(*this);
        const std::size_t count = hooks_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (hooks_[i].removed) {
                continue;
            }
            const std::shared_ptr<const Log::Hook> hook = hooks_[i].hook;
            (*hook)(line, trace, type);
        }
    }

    int Add(Log::Hook hook) {
        std::lock_guard lock(hooksLock_);
        hooks_.push_back({++lastId_, std::make_shared<const Log::Hook>(std::move(hook))});
        return lastId_;
    }

    void Remove(int id) {
        std::lock_guard lock(hooksLock_);
        for (auto& entry : hooks_) {
            if (entry.id == id) {
                entry.removed = true;
            }
        }
        if (walking_ == 0) {
            std::erase_if(hooks_, [](const HookEntry& e) { return e.removed; });
        }
    }

    std::atomic<bool> debug{false};

  private:
    LogState() {
        logger_ = spdlog::stderr_color_mt("ludo");
        logger_->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        logger_->set_level(spdlog::level::info);
    }

    static spdlog::level::level_enum LevelOf(LogType type) {
        switch (type) {
            case LogType::Log:
                return spdlog::level::info;
            case LogType::Warning:
                return spdlog::level::warn;
            default:
                return spdlog::level::err;
        }
    }

    // Counts the walks in progress on the thread that holds the lock; ends them also when a hook throws.
    class Walk {
      public:
        explicit Walk(LogState& state) : state_(state) { ++state_.walking_; }
        ~Walk() {
            if (--state_.walking_ == 0) {
                std::erase_if(state_.hooks_, [](const HookEntry& e) { return e.removed; });
            }
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

      private:
        LogState& state_;
    };

    std::shared_ptr<spdlog::logger> logger_;
    std::recursive_mutex hooksLock_;
    std::vector<HookEntry> hooks_;
    int walking_ = 0;
    int lastId_ = 0;
};

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogType::Log, text);
}
void Log::Warning(std::string_view text) {
    Write(LogType::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogType::Error, text);
}
void Log::Exception(std::string_view text, std::string_view stack) {
    Write(LogType::Exception, text, stack);
}
void Log::Write(LogType type, std::string_view text, std::string_view stack) {
    LogState::Get().Write(type, text, stack);
}

void Log::Debug(std::string_view text) {
    if (DebugEnabled()) {
        Info(text);
    }
}
void Log::SetDebug(bool enabled) {
    LogState::Get().debug = enabled;
}
bool Log::DebugEnabled() {
    return LogState::Get().debug;
}

int Log::AddHook(Hook hook) {
    return LogState::Get().Add(std::move(hook));
}
void Log::RemoveHook(int id) {
    LogState::Get().Remove(id);
}

}  // namespace ludo

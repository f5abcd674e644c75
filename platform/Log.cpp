#include "platform/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace ludo {
namespace {

struct HookEntry {
    int id;
    Log::Hook hook;
};

// Owns the hooks and the spdlog logger. The hooks are called under their own lock, so that removing a
// hook waits for a call in progress on another thread and never frees a hook that is running.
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
        for (auto& entry : hooks_) {
            entry.hook(line, trace, type);
        }
    }

    int Add(Log::Hook hook) {
        std::lock_guard lock(hooksLock_);
        hooks_.push_back({++lastId_, std::move(hook)});
        return lastId_;
    }

    void Remove(int id) {
        std::lock_guard lock(hooksLock_);
        std::erase_if(hooks_, [id](const HookEntry& e) { return e.id == id; });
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

    std::shared_ptr<spdlog::logger> logger_;
    std::recursive_mutex hooksLock_;
    std::vector<HookEntry> hooks_;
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

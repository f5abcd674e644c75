#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ludo {

// The kind of one log line, as the application root's log hook receives it.
enum class LogType { Log, Warning, Error, Exception, Assert };

// Process-wide logging on spdlog. Lines can be written from any thread; every hook added here sees every
// line on the thread that wrote it, so a hook must be quick and must not touch the view tree.
class Log {
  public:
    using Hook = std::function<void(const std::string& text, const std::string& stack, LogType type)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text, std::string_view stack = {});
    static void Write(LogType type, std::string_view text, std::string_view stack = {});

    // Debug lines are written only while the debug gate is open.
    static void Debug(std::string_view text);
    static void SetDebug(bool enabled);
    static bool DebugEnabled();

    // Returns an id for RemoveHook.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);
};

}  // namespace ludo

#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace ludo::testing {

// Collects every log line written while it exists.
class LogCapture {
  public:
    LogCapture()
        : id_(Log::AddHook([this](const std::string& text, const std::string&, LogType) {
              std::lock_guard lock(lock_);
              lines_.push_back(text);
          })) {}
    ~LogCapture() { Log::RemoveHook(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(lock_);
        return lines_;
    }
    // Every line joined by newlines, for substring checks.
    std::string Text() const {
        std::string all;
        for (const auto& line : Lines()) {
            all += line + "\n";
        }
        return all;
    }

  private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace ludo::testing

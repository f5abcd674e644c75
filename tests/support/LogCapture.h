#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace ludo {

// Records every log line written while it exists, from any thread, so that tests can check the exact
// texts a component writes.
class LogCapture {
  public:
    struct Line {
        std::string text;
        LogType type;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // How many lines are exactly `text`; how many begin with `prefix`.
    std::size_t Count(const std::string& text) const;
    std::size_t CountStartingWith(const std::string& prefix) const;
    // The first line that begins with `prefix`, or "" when there is none.
    std::string FirstStartingWith(const std::string& prefix) const;
    // Every line joined by newlines, for substring checks.
    std::string Text() const;

  private:
    int hook_ = 0;
    mutable std::mutex lock_;
    std::vector<Line> lines_;
};

}  // namespace ludo

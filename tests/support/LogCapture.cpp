/*
 * Collects log lines through a hook that the constructor registers and the destructor removes by
 * the id it got. The hook appends under the same mutex the readers take, so a test can query while
 * other threads still log. Queries go through the lines in the order they arrived and hand out
 * copies or counts, so no reference into the shared vector outlives the lock.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace ludo {

LogCapture::LogCapture() {
    hook_ = Log::AddHook([this](const std::string& text, const std::string&, LogType type) {
        std::lock_guard guard(lock_);
        lines_.push_back({text, type});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveHook(hook_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
}

std::size_t LogCapture::Count(const std::string& text) const {
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) { return line.text == text; }));
}

std::size_t LogCapture::CountStartingWith(const std::string& prefix) const {
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        // A line shorter than the prefix compares unequal, and an empty prefix matches every line.
        return line.text.compare(0, prefix.size(), prefix) == 0;
    }));
}

std::string LogCapture::FirstStartingWith(const std::string& prefix) const {
    std::lock_guard guard(lock_);
    for (const auto& line : lines_) {
        if (line.text.compare(0, prefix.size(), prefix) == 0) {
            return line.text;
        }
    }
    return {};
}

std::string LogCapture::Text() const {
    std::lock_guard guard(lock_);
    std::string all;
    for (const auto& line : lines_) {
        all += line.text + "\n";
    }
    return all;
}

}  // namespace ludo

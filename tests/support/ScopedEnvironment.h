#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ludo::testing {

// Sets and unsets environment variables for the life of the object and puts the old values back
// afterwards, so that one test's environment never reaches the next test.
class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    ScopedEnvironment& Set(const std::string& name, const std::string& value);
    ScopedEnvironment& Unset(const std::string& name);

    // No session bus: an address where none listens and no user bus socket.
    ScopedEnvironment& WithoutSessionBus();

  private:
    void Save(const std::string& name);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace ludo::testing

/*
 * Changes environment variables and restores them on destruction. Set and Unset first go through
 * Save, which notes a variable's value, or its absence, and the destructor writes these notes
 * back. Both return the object, so calls can be chained.
 */
#include "tests/support/ScopedEnvironment.h"

#include <stdlib.h>

#include <algorithm>

namespace ludo::testing {

ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        const auto& [name, old] = *it;
        old ? ::setenv(name.c_str(), old->c_str(), 1) : ::unsetenv(name.c_str());
    }
}

void ScopedEnvironment::Save(const std::string& name) {
    // Only the first value counts as the old one: after setting a variable to "1" and then "2",
    // the value from before both comes back.
    if (std::any_of(saved_.begin(), saved_.end(), [&](const auto& entry) { return entry.first == name; })) {
        return;
    }
    const char* value = ::getenv(name.c_str());
    saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
}

ScopedEnvironment& ScopedEnvironment::Set(const std::string& name, const std::string& value) {
    Save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
    return *this;
}

ScopedEnvironment& ScopedEnvironment::Unset(const std::string& name) {
    Save(name);
    ::unsetenv(name.c_str());
    return *this;
}

ScopedEnvironment& ScopedEnvironment::WithoutSessionBus() {
    return Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ludo-test-bus").Unset("XDG_RUNTIME_DIR");
}

}  // namespace ludo::testing

#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/PreferenceStore.h"

namespace ludo {

// A preference store in memory, for tests and the headless shell.
class MemoryPreferenceStore : public PreferenceStore {
  public:
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    std::optional<std::string> GetString(const std::string& key) const override {
        auto found = values.find(key);
        return found != values.end() ? std::optional<std::string>(found->second) : std::nullopt;
    }
    void DeleteAll() override { values.clear(); }

    std::map<std::string, std::string> values;
};

}  // namespace ludo

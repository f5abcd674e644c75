#pragma once

#include <optional>
#include <string>

namespace ludo {

// The platform's key-value preference store: small named texts kept between runs. The app's own stored
// values live in files of the data folder instead; this store is only ever wiped whole, when the
// server no longer accepts the player's session and when a newer package must be installed.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    // Removes every key.
    virtual void DeleteAll() = 0;
};

}  // namespace ludo

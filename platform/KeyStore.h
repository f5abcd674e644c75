#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludo {

// Keeps the secret keys that encrypt files stored by the app, outside those files. A key is made the
// first time it is asked for and the same key is answered afterwards. A store may be slow to answer (a
// system service), so it may be asked from any thread, also from two at once.
class KeyStore {
  public:
    struct Result {
        bool ok = false;
        std::vector<std::uint8_t> key;
        std::string error;
    };

    static constexpr std::size_t kKeySize = 32;

    virtual ~KeyStore() = default;
    // `name` is a short identifier of the key's use ([A-Za-z0-9_-]); the key is kKeySize random bytes.
    virtual Result LoadOrCreateKey(const std::string& name) = 0;
};

}  // namespace ludo

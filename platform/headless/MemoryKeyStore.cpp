/*
 * Creates a random key on first request and returns the same one afterwards.
 */
#include "platform/headless/MemoryKeyStore.h"

#include <openssl/rand.h>

namespace ludo {

KeyStore::Result MemoryKeyStore::LoadOrCreateKey(const std::string& name) {
    std::lock_guard guard(lock_);
    ++requests;
    if (refuse) {
        return {false, {}, "the key store is locked"};
    }
    auto& key = keys_[name];
    // Empty means just inserted; a failed fill erases the entry, so the next request tries again.
    if (key.empty()) {
        key.resize(kKeySize);
        if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
            keys_.erase(name);
            return {false, {}, "no random key"};
        }
    }
    return {true, key, {}};
}

}  // namespace ludo

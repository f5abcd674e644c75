/*
 * Looks in memory first, then prefers an existing key file, then the secret service, with a new
 * key file as the last resort. One lock covers the whole lookup.
 */
#include "platform/desktop/DesktopKeyStore.h"

#include "platform/Log.h"

namespace ludo {

DesktopKeyStore::DesktopKeyStore(std::filesystem::path dataFolder,
                                 std::chrono::milliseconds secretServiceTimeout)
    : files_(std::move(dataFolder)), secrets_(secretServiceTimeout) {}

KeyStore::Result DesktopKeyStore::LoadOrCreateKey(const std::string& name) {
    std::lock_guard guard(lock_);
    if (const auto cached = cache_.find(name); cached != cache_.end()) {
        return {true, cached->second, {}};
    }
    Result result;
    if (!files_.HasKey(name)) {
        result = secrets_.LoadOrCreateKey(name);
        if (!result.ok) {
            Log::Info("Secret service not used (" + result.error +
                      "); the key is kept in a file of this user");
        }
    }
    if (!result.ok) {
        result = files_.LoadOrCreateKey(name);
    }
    if (result.ok) {
        // Only a successful answer is remembered, so after a failure the next call tries the
        // stores again.
        cache_[name] = result.key;
    }
    return result;
}

}  // namespace ludo

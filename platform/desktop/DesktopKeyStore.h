#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/KeyStore.h"
#include "platform/desktop/FileKeyStore.h"
#include "platform/desktop/SecretServiceKeyStore.h"

namespace ludo {

// The desktop's key store: the secret service where one answers, else key files in the data folder.
// A key file once made is used from then on, so the key does not change when the secret service comes
// and goes between runs. Keys are held in memory after the first answer. Lookups run one at a time, so
// a caller that asks while another thread looks the same key up waits for that answer instead of asking
// the secret service again.
class DesktopKeyStore : public KeyStore {
  public:
    explicit DesktopKeyStore(
        std::filesystem::path dataFolder,
        std::chrono::milliseconds secretServiceTimeout = std::chrono::milliseconds(2000));

    Result LoadOrCreateKey(const std::string& name) override;

  private:
    std::mutex lock_;
    FileKeyStore files_;
    SecretServiceKeyStore secrets_;
    std::map<std::string, std::vector<std::uint8_t>> cache_;
};

}  // namespace ludo

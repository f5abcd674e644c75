#pragma once

#include <chrono>
#include <string>

#include "platform/KeyStore.h"

namespace ludo {

// Keys in the desktop's secret service (GNOME Keyring, KWallet) through libsecret, under the schema
// "org.ludo.client.Key" with the attribute "name". Each call waits at most `timeout`: a session bus
// whose secret service never answers must not hold up the start of the app.
class SecretServiceKeyStore : public KeyStore {
  public:
    explicit SecretServiceKeyStore(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

    Result LoadOrCreateKey(const std::string& name) override;

  private:
    std::chrono::milliseconds timeout_;
};

}  // namespace ludo

#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/KeyStore.h"

namespace ludo {

// Keys held in memory for the life of the object. A test can make it refuse, as a locked key ring would.
class MemoryKeyStore : public KeyStore {
  public:
    Result LoadOrCreateKey(const std::string& name) override;

    bool refuse = false;
    int requests = 0;

  private:
    std::mutex lock_;
    std::map<std::string, std::vector<std::uint8_t>> keys_;
};

}  // namespace ludo

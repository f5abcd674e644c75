#pragma once

#include <filesystem>
#include <string>

#include "platform/KeyStore.h"

namespace ludo {

// Keys as files "NAME.key" in a folder that only this user can read: the fallback where no secret
// service runs. Each file holds the raw key, mode 0600, made with O_CREAT|O_EXCL so that two processes
// starting together agree on one key. This keeps the key apart from the files it protects (a copied
// data file alone cannot be read) but not from a process running as the same user.
class FileKeyStore : public KeyStore {
  public:
    explicit FileKeyStore(std::filesystem::path folder);

    Result LoadOrCreateKey(const std::string& name) override;
    bool HasKey(const std::string& name) const;
    std::filesystem::path KeyPath(const std::string& name) const;

  private:
    // `missing` tells that no usable key file is there, so that a new one may be made.
    Result Load(const std::filesystem::path& path, bool& missing) const;
    Result Create(const std::filesystem::path& path, bool& exists) const;

    std::filesystem::path folder_;
};

}  // namespace ludo

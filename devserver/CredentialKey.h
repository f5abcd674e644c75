#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludo::devserver {

// The key that a user's credentials are derived from: his access token, routing key secret, client id
// and broker password all come from HMAC-SHA256 under it of his player id and the moment his token was
// issued. Every server that shares a data folder reads the same key (server.key, readable by its owner
// only), so that each of them knows every player's credentials and the store keeps none of them.
class CredentialKey {
  public:
    static constexpr std::size_t kSize = 32;

    // A key for one run, from the system's generator (a server without a data folder).
    static CredentialKey Random();
    // The key in `file`, made when there is none; nothing with the reason in `error` when it cannot be
    // read or made, or is not a key.
    static std::optional<CredentialKey> Load(const std::filesystem::path& file, std::string& error);

    // `hexDigits` (at most 64) lowercase hex digits for `purpose` ("token", "secret", ...).
    std::string Derive(std::string_view purpose, std::string_view playerId, std::int64_t issuedAt,
                       std::size_t hexDigits) const;

  private:
    explicit CredentialKey(const std::array<std::uint8_t, kSize>& bytes) : bytes_(bytes) {}

    std::array<std::uint8_t, kSize> bytes_;
};

}  // namespace ludo::devserver

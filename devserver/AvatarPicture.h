#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ludo::devserver {

// The profile picture of a user or bot of the reference server: a PNG made from the player's id (a
// coloured disc with a head and shoulders), the same picture every time for the same id.
class AvatarPicture {
  public:
    static constexpr int kSize = 96;

    static std::vector<std::uint8_t> Png(std::string_view playerId);
};

}  // namespace ludo::devserver

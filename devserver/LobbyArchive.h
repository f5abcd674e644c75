#pragma once

#include <filesystem>
#include <string>

namespace ludo::devserver {

// The web content archive the reference server hands to clients: the sample lobby's files under
// "ludo/" (the folder the client serves them from) and a "ludo/config.json" that tells the pages where
// the server is.
class LobbyArchive {
  public:
    // The zip's bytes, with every regular file below `folder` (symbolic links and other kinds are left
    // out) in name order and `configJson` as "ludo/config.json"; empty with `error` when the folder
    // cannot be read or the archive cannot be made.
    static std::string Build(const std::filesystem::path& folder, const std::string& configJson,
                             std::string& error);
};

}  // namespace ludo::devserver

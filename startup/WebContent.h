#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "app/Functions.h"

// The web lobby's files in the data folder: the served folder (<data>/<folder name>/), the downloaded
// archive beside it, and the unpacking that replaces the served folder only once a whole archive has
// been unpacked, so that a broken archive never leaves a half-written lobby behind.
class WebContent {
  public:
    WebContent(std::filesystem::path dataFolder, std::string folderName);

    // "<data>/<folder name>.zip".
    std::filesystem::path ZipPath() const;
    std::filesystem::path ServedFolder() const;

    // The most the web content archive may weigh: the lobby the server ships is well under a megabyte.
    static constexpr std::uint64_t kMaxArchiveBytes = 64ull * 1024 * 1024;

    // Unpacks `archive` into a new folder beside the served one and swaps it in. Only entries below the
    // folder name are kept, and an archive that yields no file there fails: it would leave the player
    // an empty lobby. On failure the served folder is as it was.
    TzCommon::Functions::ExtractResult Install(std::span<const char> archive,
                                               const TzCommon::Functions::ExtractLimits& limits) const;
    TzCommon::Functions::ExtractResult Install(std::span<const char> archive) const;
    // The same for the archive in the file `zipFile`, read from the file as it is unpacked.
    TzCommon::Functions::ExtractResult InstallFrom(const std::filesystem::path& zipFile,
                                                   const TzCommon::Functions::ExtractLimits& limits) const;

    // Removes the archive and what an earlier run may have left: unfinished downloads of it and
    // unpacking folders.
    void RemoveLeftovers() const;

    // Removes `file` and the unfinished downloads beside it ("<file>.<n>.part").
    static void RemoveWithPartials(const std::filesystem::path& file);

  private:
    using Unpack = std::function<TzCommon::Functions::ExtractResult(
        const std::filesystem::path& staging, const TzCommon::Functions::ExtractLimits& limits)>;
    TzCommon::Functions::ExtractResult InstallWith(const Unpack& unpack,
                                                   const TzCommon::Functions::ExtractLimits& limits) const;
    // Exchanges the unpacked folder under `staging` with the served one; false with the reason in `error`.
    bool SwapIn(const std::filesystem::path& staging, std::string& error) const;

    std::filesystem::path dataFolder_;
    std::string folderName_;
};

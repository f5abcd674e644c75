#pragma once

#include <filesystem>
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

    // Unpacks `archive` into a new folder beside the served one and swaps it in. Only entries below the
    // folder name are kept. On failure the served folder is as it was.
    TzCommon::Functions::ExtractResult Install(std::span<const char> archive,
                                               const TzCommon::Functions::ExtractLimits& limits) const;
    TzCommon::Functions::ExtractResult Install(std::span<const char> archive) const;

    // Removes the archive and what an earlier run may have left: unfinished downloads of it and
    // unpacking folders.
    void RemoveLeftovers() const;

    // Removes `file` and the unfinished downloads beside it ("<file>.<n>.part").
    static void RemoveWithPartials(const std::filesystem::path& file);

  private:
    std::filesystem::path dataFolder_;
    std::string folderName_;
};

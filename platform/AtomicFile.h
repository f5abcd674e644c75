#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace ludo {

// Replaces a file as a whole: the bytes go to a temporary name beside it, opened exclusively and without
// following links, which is then renamed over the file, so that a reader (or the next start after a
// crash) sees the old content or the new one, never half of it.
class AtomicFile {
  public:
    struct Options {
        // The new file's permissions.
        mode_t mode = 0600;
        // Flush the bytes to the disk before the rename, for data that must outlive a power cut.
        bool sync = false;
        // Appended to the path for the temporary name.
        std::string_view temporarySuffix = ".tmp";
    };

    // False with the system's reason in `error` when the file could not be written; the temporary file
    // is gone then and the old file untouched.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, const Options& options,
                      std::string* error = nullptr);
};

}  // namespace ludo

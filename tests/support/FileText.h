#pragma once

#include <filesystem>
#include <string>

namespace ludo::testing {

// The whole content of a file as it is on disk, for tests that check what a program wrote.
class FileText {
  public:
    // The file's bytes; empty when it cannot be read.
    static std::string Read(const std::filesystem::path& path);
};

}  // namespace ludo::testing

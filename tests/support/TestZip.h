#pragma once

#include <string>
#include <vector>

namespace ludo::testing {

// Builds real zip archives in memory with libzip, including the entries a hostile server could send:
// names taken byte for byte (backslashes, "..", absolute paths), directory entries and symbolic links.
class TestZip {
  public:
    TestZip& File(std::string name, std::string content);
    TestZip& Directory(std::string name);
    // A Unix symbolic link entry named `name` that points at `target`.
    TestZip& Symlink(std::string name, std::string target);
    // The archive's bytes; empty if libzip refused to build it.
    std::string Bytes() const;

  private:
    struct Item {
        enum class Kind { File, Directory, Symlink } kind;
        std::string name;
        std::string content;
    };
    std::vector<Item> items_;
};

}  // namespace ludo::testing

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace ludo {

class ZipLibrary;

// A zip archive read with libzip from a file, or from a buffer in memory that must stay alive and
// unchanged while the archive is open. Entries are listed in archive order with what a safe extractor needs
// to judge them (name as stored, directory or symbolic link); their bytes are read in pieces through a
// callback, so that a caller can stop an entry that grows beyond what it allows, whatever the header claims.
// No method throws.
class ZipArchive {
  public:
    struct Entry {
        std::uint64_t index = 0;
        std::string name;
        // The size the archive claims for the unpacked entry.
        std::uint64_t size = 0;
        bool isDirectory = false;
        bool isSymlink = false;
    };

    // Gets each piece of an entry in turn; returning false stops the read (ReadEntry then fails).
    using Sink = std::function<bool(std::span<const char> piece)>;

    static constexpr std::size_t kCopyBufferSize = 4096;

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens the archive over `buffer`. False, with the reason in Error(), when it is not a readable zip.
    bool Open(std::span<const char> buffer);
    // Opens the archive in the file at `path`, which is read piece by piece as entries are read.
    bool OpenFile(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return archive_ != nullptr; }

    std::vector<Entry> Entries();
    // Streams the unpacked bytes of entry `index` through `sink`, kCopyBufferSize bytes at a time. False
    // when the entry cannot be read (damaged data, a wrong checksum) or the sink stopped it.
    bool ReadEntry(std::uint64_t index, const Sink& sink);

    const std::string& Error() const { return error_; }

  private:
    void SetError(std::string_view what);
    // Finds libzip; false, with the reason in Error(), when it cannot be loaded.
    bool Bind();

    // Set once an archive has been opened; every handle below is the library's.
    const ZipLibrary* zip_ = nullptr;
    ::zip* archive_ = nullptr;
    std::string error_;
};

}  // namespace ludo

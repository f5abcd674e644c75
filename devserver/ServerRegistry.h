#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ludo::devserver {

// The server processes that share one data folder, each known by a tag of four hex digits that its
// table ids carry and its open entries are booked under. A process holds an exclusive lock on the file
// of its tag (servers/TAG.lock) for as long as it runs; the system lets the lock go when the process
// ends, however it ends, so that a tag whose file nobody holds is the tag of a server that is gone. The
// money of a gone server's tables is given back under the lock of its tag, so that no new process can
// take the tag meanwhile.
class ServerRegistry {
  public:
    // Takes the first free tag that `candidates` draws (it is asked again while the tag it drew is
    // held); null with the reason in `error` when the folder cannot be used.
    static std::unique_ptr<ServerRegistry> Claim(const std::filesystem::path& dataFolder,
                                                 const std::function<std::string()>& candidates,
                                                 std::string& error);
    ~ServerRegistry();
    ServerRegistry(const ServerRegistry&) = delete;
    ServerRegistry& operator=(const ServerRegistry&) = delete;

    const std::string& Tag() const { return tag_; }
    // Whether the server of `tag` runs: its own, or one that holds its file.
    bool Alive(std::string_view tag) const;
    // Runs `work` while holding the lock of a gone server's tag, so that nobody takes the tag during
    // it; false (and `work` not run) when the server of the tag runs, or the tag is this server's own.
    bool WhileGone(std::string_view tag, const std::function<void()>& work) const;

    // Four hex digits, the form of a tag.
    static bool IsTag(std::string_view text);

  private:
    ServerRegistry(std::filesystem::path folder, std::string tag, int fd)
        : folder_(std::move(folder)), tag_(std::move(tag)), fd_(fd) {}
    // The open file of a tag held exclusively, or -1 when somebody else holds it.
    static int TryHold(const std::filesystem::path& file);

    std::filesystem::path folder_;
    std::string tag_;
    int fd_ = -1;
};

}  // namespace ludo::devserver

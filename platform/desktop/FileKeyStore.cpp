/*
 * Loads a named raw key from the folder, or makes and stores a random one when none is there.
 * LoadOrCreateKey checks the name, ensures the folder, then tries Load first and Create only if
 * Load reported the file missing. Load and Create hand that decision back through their bool
 * out-parameters, which keeps "no file" apart from failures that must not lead to a new key.
 */
#include "platform/desktop/FileKeyStore.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace ludo {
namespace {

// The name becomes part of a file name, so separators and dots are refused: "../a" fails at its
// first character.
bool ValidName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

class Fd {
  public:
    // A negative descriptor is accepted, so the result of open can be wrapped before it is tested.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

FileKeyStore::FileKeyStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FileKeyStore::KeyPath(const std::string& name) const {
    return folder_ / (name + ".key");
}

bool FileKeyStore::HasKey(const std::string& name) const {
    struct stat info {};
    return ValidName(name) && ::lstat(KeyPath(name).c_str(), &info) == 0;
}

KeyStore::Result FileKeyStore::LoadOrCreateKey(const std::string& name) {
    if (!ValidName(name)) {
        return {false, {}, "invalid key name"};
    }
    if (!DataFolder::Ensure(folder_)) {
        return {false, {}, "cannot create the key folder"};
    }
    const std::filesystem::path path = KeyPath(name);
    bool missing = false;
    Result loaded = Load(path, missing);
    // A failure other than a missing key ends here; making a new key over an unreadable one would
    // cut off the data under the old key.
    if (loaded.ok || !missing) {
        return loaded;
    }
    bool exists = false;
    Result created = Create(path, exists);
    if (!created.ok && exists) {
        // Another process made it between our two looks; its key is the one.
        return Load(path, missing);
    }
    return created;
}

KeyStore::Result FileKeyStore::Load(const std::filesystem::path& path, bool& missing) const {
    // With O_NOFOLLOW a symbolic link fails with ELOOP rather than ENOENT, so it is not taken for
    // a missing key.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        missing = errno == ENOENT;
        return {false, {}, ErrnoText("cannot open the key file")};
    }
    struct stat info {};
    // fstat looks at the opened descriptor, so the checks hold for the very file that is read,
    // even if the path is renamed meanwhile.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return {false, {}, "the key file is not a file of this user"};
    }
    if ((info.st_mode & 077) != 0) {
        Log::Warning("The key file was readable by others; it is now readable by this user only");
        ::fchmod(fd.get(), 0600);
    }
    // The one extra byte exposes a file that is too long: it reads as kKeySize + 1 bytes instead
    // of passing as a whole key.
    std::vector<std::uint8_t> key(kKeySize + 1);
    const ssize_t got = ::read(fd.get(), key.data(), key.size());
    if (got != static_cast<ssize_t>(kKeySize)) {
        // A short or long file is no key; the data it protected cannot be read any more either way,
        // so a fresh key lets the app store new data instead of failing for ever.
        Log::Warning("The key file was damaged and is replaced; stored data under the old key is lost");
        ::unlink(path.c_str());
        missing = true;
        return {false, {}, "the key file was damaged"};
    }
    key.resize(kKeySize);
    return {true, std::move(key), {}};
}

KeyStore::Result FileKeyStore::Create(const std::filesystem::path& path, bool& exists) const {
    std::vector<std::uint8_t> key(kKeySize);
    // The key is drawn before the file is made, so a failure here leaves no empty file behind.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        return {false, {}, "no random key"};
    }
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        exists = errno == EEXIST;
        return {false, {}, ErrnoText("cannot create the key file")};
    }
    // The data is synced before the key is handed out, since anything encrypted with a key that
    // never reached the disk would be lost.
    const bool written = ::write(fd.get(), key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                         ::fsync(fd.get()) == 0;
    if (!written) {
        // The text is taken before unlink, which may change errno.
        const std::string error = ErrnoText("cannot write the key file");
        ::unlink(path.c_str());
        return {false, {}, error};
    }
    return {true, std::move(key), {}};
}

}  // namespace ludo

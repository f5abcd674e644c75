/*
 * Makes or reads the key that servers on one data folder share, and turns it into credentials.
 * Load tries the key file first; when there is none, it writes a draft and links it into place,
 * and unless its own draft won it then reads the file that did. Derive depends on nothing but the
 * key and its arguments, so a credential can be computed again instead of being stored.
 */
#include "devserver/CredentialKey.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FairDice.h"

namespace ludo::devserver {
namespace {

bool ReadWhole(int fd, std::uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, bytes + done, size - done);
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    // One more read must report the end of the file, so a file of 33 bytes is refused like one of
    // 31.
    std::uint8_t extra = 0;
    return read(fd, &extra, 1) == 0;
}

bool WriteWhole(int fd, const std::uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(fd, bytes + done, size - done);
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    // The bytes are flushed before Load links the draft, so the final name does not point at
    // contents that are still only in memory.
    return fsync(fd) == 0;
}

}  // namespace

CredentialKey CredentialKey::Random() {
    std::array<std::uint8_t, kSize> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Credentials derived from a weak key would be guessable: better no server at all.
        std::abort();
    }
    return CredentialKey(bytes);
}

std::optional<CredentialKey> CredentialKey::Load(const std::filesystem::path& file, std::string& error) {
    std::array<std::uint8_t, kSize> bytes{};
    // A new key is written under a name of its own and linked into place, so that a server starting at
    // the same moment reads either no key or the whole of one, and the first to link wins.
    const int existing = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (existing < 0 && errno == ENOENT) {
        const CredentialKey fresh = Random();
        const std::string draft = file.string() + "." + std::to_string(getpid());
        // O_EXCL refuses a draft name that already exists, and 0600 gives the file the permissions
        // that the check further down demands of a key read back.
        const int out = open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        const bool written = out >= 0 && WriteWhole(out, fresh.bytes_.data(), kSize);
        if (out >= 0) {
            close(out);
        }
        const int writeError = errno;
        const bool linked = written && link(draft.c_str(), file.c_str()) == 0;
        const int linkError = written ? errno : writeError;
        unlink(draft.c_str());
        // EEXIST from link means that another server's key came first. That is no failure: the
        // code goes on to read that key.
        if (!written || (!linked && linkError != EEXIST)) {
            error = "cannot make the credential key " + file.string() + ": " + std::strerror(linkError);
            return std::nullopt;
        }
        if (linked) {
            return fresh;
        }
    } else if (existing >= 0) {
        close(existing);
    }
    const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info {};
    if (in < 0 || fstat(in, &info) != 0) {
        error = "cannot read the credential key " + file.string() + ": " + std::strerror(errno);
        if (in >= 0) {
            close(in);
        }
        return std::nullopt;
    }
    const bool whole = ReadWhole(in, bytes.data(), kSize);
    close(in);
    if (!whole) {
        error = "the credential key " + file.string() + " is not " + std::to_string(kSize) + " bytes";
        return std::nullopt;
    }
    // Any permission bit for the group or others refuses the key: 0640 & 077 leaves 040, while
    // 0600 & 077 leaves 0.
    if ((info.st_mode & 077) != 0) {
        error = "the credential key " + file.string() + " may be read by others; chmod 600 it";
        return std::nullopt;
    }
    return CredentialKey(bytes);
}

std::string CredentialKey::Derive(std::string_view purpose, std::string_view playerId, std::int64_t issuedAt,
                                  std::size_t hexDigits) const {
    const std::string data =
        std::string(purpose) + '\n' + std::string(playerId) + '\n' + std::to_string(issuedAt);
    const auto mac = FairDice::Hmac(bytes_, data);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    // Each byte gives two digits, so an odd count overshoots by one and the resize trims it: 5
    // digits take three bytes, which make six digits, and five are kept.
    for (std::size_t i = 0; i < mac.size() && text.size() < hexDigits; ++i) {
        text += kHex[mac[i] >> 4];
        text += kHex[mac[i] & 0xf];
    }
    text.resize(std::min(hexDigits, text.size()));
    return text;
}

}  // namespace ludo::devserver

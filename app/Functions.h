#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/codec/JsonMapper.h"

namespace ludo {
class ZipArchive;
}

namespace TzCommon {

// Shared helpers of the app. The JSON operations turn any record into text and back by its declared
// field list (see ludo::JsonMapper for the rules); the others download, unpack and compare versions.
class Functions {
  public:
    using ProgressReport = std::function<void(float percent)>;
    using CompletionReport = std::function<void(bool ok, const std::string& text)>;

    // The most a download writes unless its caller allows less.
    static constexpr std::uint64_t kMaxDownloadBytes = 256ull * 1024 * 1024;

    // What an unpacking may write. Entries outside `onlyUnder` (a top-level folder name; empty allows
    // every folder) are skipped; more entries than `maxEntries` or more unpacked bytes than
    // `maxTotalBytes` end the unpacking with an error, whatever the archive claims about its sizes.
    //
    // An unpacking on a worker can be stopped through `stop` (it then ends with an error between two
    // pieces of an entry), and `progress` hears, on the unpacking thread, how many entries of how many
    // have been looked at.
    struct ExtractLimits {
        std::string onlyUnder;
        std::size_t maxEntries = 20000;
        std::uint64_t maxTotalBytes = 512ull * 1024 * 1024;
        std::stop_token stop;
        std::function<void(std::size_t done, std::size_t total)> progress;
    };
    struct ExtractResult {
        bool ok = false;
        std::string error;
        std::size_t written = 0;
        std::size_t skipped = 0;
    };

    // Downloads `url` into the file `fullLocation` on the HTTP client's thread and returns at once.
    // `callBack01` hears each whole percentage; `callBack02` hears once how it ended: (true, "Success")
    // when the server answered 2xx with a length and every announced byte arrived (and, when `sha256` is
    // given, the file's digest matches it); otherwise false with the transfer's error text, or "Network
    // error" for a transfer without a length or cut short, and nothing is left at `fullLocation`. A URL
    // that cannot be fetched fails the same way, reported on the next frame. Both reports come on the
    // main loop and only while the returned ticket is held: dropping it cancels the download. A body
    // longer than `maxBytes` fails as "Response too large", as soon as the server announces it or the
    // bytes pass it.
    [[nodiscard]] static std::shared_ptr<void> DownloadFile(
        const std::string& url, const std::string& fullLocation, ProgressReport callBack01,
        CompletionReport callBack02, std::string sha256 = {}, std::uint64_t maxBytes = kMaxDownloadBytes);

    // Unpacks a whole zip archive held in memory into `outFolder`, entry by entry in archive order.
    // Backslashes in names count as '/'. Directory entries, symbolic links, names that are absolute or
    // climb out with "..", and names outside `limits.onlyUnder` are skipped (and logged); a damaged
    // archive or a write error ends the unpacking, keeping what was written before.
    static ExtractResult ExtractZipFile(std::span<const char> bytes, const std::filesystem::path& outFolder,
                                        const ExtractLimits& limits);
    static ExtractResult ExtractZipFile(std::span<const char> bytes, const std::filesystem::path& outFolder) {
        return ExtractZipFile(bytes, outFolder, ExtractLimits());
    }
    // The same for the archive in the file `zipFile`, read from the file as it is unpacked rather than
    // into memory first.
    static ExtractResult ExtractZipFromFile(const std::filesystem::path& zipFile,
                                            const std::filesystem::path& outFolder,
                                            const ExtractLimits& limits);

    // The order of two dotted versions of two to four whole numbers, compared from the left; a missing
    // component is lower than any present one (1.2 < 1.2.0). Negative, zero or positive as `first` is
    // lower, equal or higher; nothing when either text is not such a version.
    static std::optional<int> CompareVersion(std::string_view first, std::string_view second);

    // Whether a GET of `resource` is answered with a status from 200 to 298. Blocks the caller.
    static bool IsConnectedToInternet(const std::string& resource);

    // The JSON text of a record: every member in declaration order.
    template <class T>
    static std::string ToJsonString(const T& pObj) {
        return ludo::JsonMapper::Serialize(pObj);
    }
    // A null record is written as the JSON null.
    template <class T>
    static std::string ToJsonString(const std::shared_ptr<T>& pObj) {
        return pObj ? ludo::JsonMapper::Serialize(*pObj) : std::string("null");
    }

    // A new record of type T filled from `pJson`, or null when the text is not a JSON object; `status`
    // says why, and lists members that were present but kept their defaults.
    template <class T>
    static std::shared_ptr<T> ToObj_FromJson(std::string_view pJson, ludo::JsonReadStatus* status = nullptr) {
        return ludo::JsonMapper::Parse<T>(pJson, status);
    }

  private:
    static ExtractResult Failed(std::string error);
    static ExtractResult Extract(ludo::ZipArchive& archive, const std::filesystem::path& outFolder,
                                 const ExtractLimits& limits);
};

}  // namespace TzCommon

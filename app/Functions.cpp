/*
 * Downloads files, unpacks zip archives, compares versions and probes a connection. A download
 * passes from DownloadFile to the HTTP client; its answer goes through Judge, which checks or
 * removes the file, and then to the caller by Report. Both unpacking entry points open an archive
 * and hand it to Extract, which filters entry names with SafeEntryPath, confirms the real folder
 * with IsInside and lets WriteEntry copy the bytes. One byte budget is shared by the entries of an
 * archive, and the checks on a path must come before its file is opened.
 */
#include "app/Functions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "app/ServerController.h"
#include "platform/Log.h"
#include "platform/Sha256.h"
#include "platform/codec/ZipArchive.h"
#include "platform/engine/FrameLoop.h"
#include "platform/net/HttpClient.h"

namespace TzCommon {
namespace {

// One download in flight, owned by the caller's ticket. Its reports run only while the ticket lives, and
// a ticket dropped before the end stops the transfer (which then removes its partial file).
struct Download {
    std::shared_ptr<ludo::HttpClient> client;
    ludo::HttpClient::RequestId id = 0;
    bool finished = false;
    int Persentage = 0;

    ~Download() {
        if (client && !finished) {
            client->Cancel(id);
        }
    }
};

void RemoveFile(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Only a whole answer counts: a 2xx status, an announced length, and exactly that many bytes on disk.
// Anything else is a failed download and leaves no file behind.
std::pair<bool, std::string> Judge(const ludo::HttpResponse& response, const std::filesystem::path& path,
                                   const std::string& sha256) {
    if (!response.Ok()) {
        RemoveFile(path);
        return {false, response.error};
    }
    // Zero stands for a missing or unreadable length, so an answer that announces 0 bytes fails
    // too. The whole header must be a number: for "12a" the parser stops before the end and the 12
    // is discarded.
    std::uint64_t announced = 0;
    const std::optional<std::string> length = response.Header("Content-Length");
    if (length) {
        const auto [end, ec] = std::from_chars(length->data(), length->data() + length->size(), announced);
        if (ec != std::errc() || end != length->data() + length->size()) {
            announced = 0;
        }
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (response.status < 200 || response.status > 299 || announced == 0 || ec || size != announced) {
        RemoveFile(path);
        return {false, "Network error"};
    }
    if (!sha256.empty()) {
        // A digest that could not be computed counts as a mismatch, so a requested check is not
        // passed over.
        const std::optional<std::string> digest = ludo::Sha256::OfFile(path);
        if (!digest || !ludo::Sha256::SameDigest(*digest, sha256)) {
            RemoveFile(path);
            return {false, "Download checksum mismatch"};
        }
    }
    return {true, "Success"};
}

void Report(const Functions::CompletionReport& callBack02, bool ok, const std::string& text) {
    GameManager::DebugLog(ok ? "Success In Download" : "Error In Download");
    if (callBack02) {
        callBack02(ok, text);
    }
}

// The entry's path below the output folder, or an empty text with the reason when it must not be
// written. Empty and "." segments are dropped; ".." anywhere refuses the entry rather than resolving it.
std::string SafeEntryPath(std::string name, const std::string& onlyUnder, std::string& reason) {
    // Backslashes are turned first because the later tests look only for '/': "..\x" becomes
    // "../x" and is refused.
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (name.starts_with('/')) {
        reason = "absolute path";
        return {};
    }
    // The segments are views into `name`, which therefore must not change from here on.
    std::vector<std::string_view> segments;
    std::string_view rest(name);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            reason = "climbs out of the folder";
            return {};
        }
        segments.push_back(segment);
    }
    if (segments.empty()) {
        reason = "empty name";
        return {};
    }
    // A name needs a segment below the allowed folder: with onlyUnder "game", "game/a.txt" passes,
    // while a file named just "game" and the path "games/a.txt" are refused.
    if (!onlyUnder.empty() && (segments.size() < 2 || segments.front() != onlyUnder)) {
        reason = "outside the folder " + onlyUnder;
        return {};
    }
    std::string path;
    for (std::string_view segment : segments) {
        if (!path.empty()) {
            path += '/';
        }
        path += segment;
    }
    return path;
}

// Compares whole path components, so with the root /data/out the folder /data/out/a is inside and
// /data/outer is not; the root itself counts as inside. Both paths must already be canonical,
// since links and ".." are not resolved here.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& root) {
    const auto [rootEnd, folderAt] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
    return rootEnd == root.end();
}

// Writes one entry to `target`, never through a symbolic link and never past the archive's byte budget.
bool WriteEntry(ludo::ZipArchive& archive, const ludo::ZipArchive::Entry& entry,
                const std::filesystem::path& target, std::uint64_t& budget, const std::stop_token& stop,
                std::string& error) {
    // O_NOFOLLOW covers only the last component; Extract has already resolved the folders above
    // it. An existing file is emptied, so of two entries with the same path the later one remains.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = target.string() + ": " + std::strerror(errno);
        return false;
    }
    bool overBudget = false;
    int writeErrno = 0;
    const bool read = archive.ReadEntry(entry.index, [&](std::span<const char> piece) {
        if (stop.stop_requested()) {
            return false;
        }
        // Tested before the subtraction, because the unsigned budget would wrap. With 100 bytes
        // left, a piece of 60 leaves 40, and a second piece of 60 is refused with none of it
        // written.
        if (piece.size() > budget) {
            overBudget = true;
            return false;
        }
        budget -= piece.size();
        std::size_t done = 0;
        // write may take only part of a piece, so the loop goes on from `done`. A result of 0 is
        // turned into EIO, as retrying it could loop forever.
        while (done < piece.size()) {
            const ssize_t wrote = ::write(fd, piece.data() + done, piece.size() - done);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                writeErrno = wrote < 0 ? errno : EIO;
                return false;
            }
            done += static_cast<std::size_t>(wrote);
        }
        return true;
    });
    // Closing can report a write error that was held back until now; an earlier error takes
    // precedence.
    if (::close(fd) != 0 && writeErrno == 0) {
        writeErrno = errno;
    }
    // A stop or a spent budget also breaks off the read, so both are tested before the archive's
    // own error. The text counts only when false is returned: a stop after the last piece fills it
    // although the entry is complete.
    if (stop.stop_requested()) {
        error = "the unpacking was stopped";
    } else if (overBudget) {
        error = "the archive unpacks to more bytes than allowed";
    } else if (writeErrno != 0) {
        error = target.string() + ": " + std::strerror(writeErrno);
    } else if (!read) {
        error = entry.name + ": " + archive.Error();
    }
    return read && writeErrno == 0;
}

// Splits at the dots and demands a whole number in each part: "1.2.3" gives {1, 2, 3}, while
// "1..2", "1.2b" and a number beyond 64 bits give nothing.
std::optional<std::vector<std::uint64_t>> ParseVersion(std::string_view text) {
    std::vector<std::uint64_t> parts;
    while (true) {
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    if (parts.size() < 2 || parts.size() > 4) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace

std::shared_ptr<void> Functions::DownloadFile(const std::string& url, const std::string& fullLocation,
                                              ProgressReport callBack01, CompletionReport callBack02,
                                              std::string sha256, std::uint64_t maxBytes) {
    auto download = std::make_shared<Download>();
    ludo::FrameLoop* loop = ludo::FrameLoop::Current();
    // Without a loop the reports have nowhere to run: neither callback is called and the ticket
    // holds no transfer.
    if (loop == nullptr) {
        ludo::Log::Error("A download needs a running frame loop: " + url);
        return download;
    }
    if (!ludo::HttpClient::IsValidUrl(url)) {
        // Posted rather than called here, so that the caller can have the ticket in hand before
        // its callback runs.
        loop->Posts().Post(download, [callBack02] { Report(callBack02, false, "Invalid URL"); });
        return download;
    }
    ludo::HttpRequest request;
    request.url = url;
    request.maxFileBytes = maxBytes;
    // The callbacks hold a plain pointer: a shared one would keep the Download alive from within
    // its own transfer, and dropping the ticket would no longer cancel it.
    Download* raw = download.get();
    std::filesystem::path target(fullLocation);
    download->client = ServerController::Client();
    download->id = download->client->DownloadToFile(
        std::move(request), target, download,
        [raw, callBack01](const ludo::DownloadProgress& progress) {
            raw->Persentage = progress.Percent();
            if (callBack01) {
                callBack01(static_cast<float>(raw->Persentage));
            }
        },
        [raw, callBack02, target, sha256 = std::move(sha256)](ludo::HttpResponse response) {
            // Set before the report, since callBack02 may drop the ticket and the destructor would
            // then cancel a transfer that has ended.
            raw->finished = true;
            const auto [ok, text] = Judge(response, target, sha256);
            Report(callBack02, ok, text);
        });
    return download;
}

Functions::ExtractResult Functions::ExtractZipFile(std::span<const char> bytes,
                                                   const std::filesystem::path& outFolder,
                                                   const ExtractLimits& limits) {
    ludo::ZipArchive archive;
    if (!archive.Open(bytes)) {
        return Failed(archive.Error());
    }
    return Extract(archive, outFolder, limits);
}

Functions::ExtractResult Functions::ExtractZipFromFile(const std::filesystem::path& zipFile,
                                                       const std::filesystem::path& outFolder,
                                                       const ExtractLimits& limits) {
    ludo::ZipArchive archive;
    if (!archive.OpenFile(zipFile)) {
        return Failed(archive.Error());
    }
    return Extract(archive, outFolder, limits);
}

Functions::ExtractResult Functions::Failed(std::string error) {
    GameManager::DebugLog("Error: " + error);
    ExtractResult result;
    result.error = std::move(error);
    return result;
}

Functions::ExtractResult Functions::Extract(ludo::ZipArchive& archive, const std::filesystem::path& outFolder,
                                            const ExtractLimits& limits) {
    ExtractResult result;
    // Carries the counts so far into the failure, so the caller can tell how many entries are
    // already on disk.
    const auto fail = [&](std::string error) {
        ExtractResult failed = Failed(std::move(error));
        failed.written = result.written;
        failed.skipped = result.skipped;
        return failed;
    };
    const std::vector<ludo::ZipArchive::Entry> entries = archive.Entries();
    if (entries.size() > limits.maxEntries) {
        return fail("the archive has more than " + std::to_string(limits.maxEntries) + " entries");
    }
    std::error_code ec;
    // The outcome of this call is not tested by itself: if the folder is still missing, canonical
    // fails and sets ec. The canonical root is what IsInside later compares against.
    std::filesystem::create_directories(outFolder, ec);
    const std::filesystem::path root = std::filesystem::canonical(outFolder, ec);
    if (ec) {
        return fail(outFolder.string() + ": " + ec.message());
    }
    std::uint64_t budget = limits.maxTotalBytes;
    std::size_t done = 0;
    for (const ludo::ZipArchive::Entry& entry : entries) {
        // Reported before the entry is handled: three entries give 0, 1 and 2 of 3, and the call
        // after the loop adds 3 of 3.
        if (limits.progress) {
            limits.progress(done++, entries.size());
        }
        if (limits.stop.stop_requested()) {
            return fail("the unpacking was stopped");
        }
        if (entry.isDirectory) {
            continue;
        }
        // Preset for the link case, where SafeEntryPath is not called and cannot give a reason.
        std::string reason = "symbolic link";
        const std::string path =
            entry.isSymlink ? std::string() : SafeEntryPath(entry.name, limits.onlyUnder, reason);
        if (path.empty()) {
            ludo::Log::Warning("Archive entry skipped (" + reason + "): " + entry.name);
            ++result.skipped;
            continue;
        }
        const std::filesystem::path target = root / path;
        std::filesystem::create_directories(target.parent_path(), ec);
        // A folder that is already there could be a link that leads elsewhere; its real place decides.
        const std::filesystem::path parent = std::filesystem::canonical(target.parent_path(), ec);
        if (ec) {
            return fail(target.parent_path().string() + ": " + ec.message());
        }
        if (!IsInside(parent, root)) {
            ludo::Log::Warning("Archive entry skipped (leads outside the folder): " + entry.name);
            ++result.skipped;
            continue;
        }
        std::string error;
        // Written through the resolved `parent`, the folder that was just checked, rather than
        // through `target`.
        if (!WriteEntry(archive, entry, parent / target.filename(), budget, limits.stop, error)) {
            return fail(error);
        }
        ++result.written;
    }
    if (limits.progress) {
        limits.progress(entries.size(), entries.size());
    }
    result.ok = true;
    return result;
}

std::optional<int> Functions::CompareVersion(std::string_view first, std::string_view second) {
    const auto a = ParseVersion(first);
    const auto b = ParseVersion(second);
    if (!a || !b) {
        return std::nullopt;
    }
    // Runs to the end of the longer list. Parts compare as numbers, so 1.10 against 1.9 finds 10
    // above 9 and gives 1.
    for (std::size_t i = 0; i < a->size() || i < b->size(); ++i) {
        if (i >= a->size()) {
            return -1;
        }
        if (i >= b->size()) {
            return 1;
        }
        if ((*a)[i] != (*b)[i]) {
            return (*a)[i] < (*b)[i] ? -1 : 1;
        }
    }
    return 0;
}

bool Functions::IsConnectedToInternet(const std::string& resource) {
    ludo::HttpRequest request;
    request.url = resource;
    // An answer of 204 counts as connected and one of 404 does not; a failed transport never does,
    // whatever its status field holds.
    const ludo::HttpResponse response = ludo::HttpClient::SendBlocking(std::move(request));
    // The body of such an answer always reads as text, even when empty, so the status alone decides.
    return response.transportOk && response.status >= 200 && response.status <= 298;
}

}  // namespace TzCommon

/*
 * Serves the files of one folder over loopback HTTP. InitServer binds the listener, whose requests
 * reach Answer; that replies from memory when the entry is under a second old, and otherwise runs
 * Process, which checks the Host header, normalises the path and opens the file. FileAnswer then
 * either hands the descriptor to the listener or keeps the bytes in the cache. The cache has no
 * lock, so nothing else may touch it while the listener runs; Invalidate only bumps an atomic
 * counter, which the next Answer acts on.
 */
#include "startup/SimpleHTTPServer.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameManager.h"
#include "app/TzConstants.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 would be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Resolves links and dot segments on disk; an empty result means that the path does not exist or
// cannot be resolved.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return {};
    }
    return resolved;
}

// An answer without a file, which Answer takes as the sign to send the status alone.
SimpleHTTPServer::Response Status(int status) {
    SimpleHTTPServer::Response response;
    response.status = status;
    return response;
}

}  // namespace

SimpleHTTPServer* SimpleHTTPServer::Instance = nullptr;

const std::map<std::string, std::string, std::less<>> SimpleHTTPServer::mimeTypeMappings = {
    {".asf", "video/x-ms-asf"},
    {".asx", "video/x-ms-asf"},
    {".avi", "video/x-msvideo"},
    {".bin", "application/octet-stream"},
    {".cco", "application/x-cocoa"},
    {".crt", "application/x-x509-ca-cert"},
    {".css", "text/css"},
    {".deb", "application/octet-stream"},
    {".der", "application/x-x509-ca-cert"},
    {".dll", "application/octet-stream"},
    {".dmg", "application/octet-stream"},
    {".ear", "application/java-archive"},
    {".eot", "application/octet-stream"},
    {".exe", "application/octet-stream"},
    {".flv", "video/x-flv"},
    {".gif", "image/gif"},
    {".hqx", "application/mac-binhex40"},
    {".htc", "text/x-component"},
    {".htm", "text/html"},
    {".html", "text/html"},
    {".ico", "image/x-icon"},
    {".img", "application/octet-stream"},
    {".iso", "application/octet-stream"},
    {".jar", "application/java-archive"},
    {".jardiff", "application/x-java-archive-diff"},
    {".jng", "image/x-jng"},
    {".jnlp", "application/x-java-jnlp-file"},
    {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".js", "application/x-javascript"},
    {".mml", "text/mathml"},
    {".mng", "video/x-mng"},
    {".mov", "video/quicktime"},
    {".mp3", "audio/mpeg"},
    {".mpeg", "video/mpeg"},
    {".mpg", "video/mpeg"},
    {".msi", "application/octet-stream"},
    {".msm", "application/octet-stream"},
    {".msp", "application/octet-stream"},
    {".pdb", "application/x-pilot"},
    {".pdf", "application/pdf"},
    {".pem", "application/x-x509-ca-cert"},
    {".pl", "application/x-perl"},
    {".pm", "application/x-perl"},
    {".png", "image/png"},
    {".prc", "application/x-pilot"},
    {".ra", "audio/x-realaudio"},
    {".rar", "application/x-rar-compressed"},
    {".rpm", "application/x-redhat-package-manager"},
    {".rss", "text/xml"},
    {".run", "application/x-makeself"},
    {".sea", "application/x-sea"},
    {".shtml", "text/html"},
    {".sit", "application/x-stuffit"},
    {".swf", "application/x-shockwave-flash"},
    {".tcl", "application/x-tcl"},
    {".tk", "application/x-tcl"},
    {".txt", "text/plain"},
    {".war", "application/java-archive"},
    {".wbmp", "image/vnd.wap.wbmp"},
    {".wmv", "video/x-ms-wmv"},
    {".xml", "text/xml"},
    {".xpi", "application/x-xpinstall"},
    {".zip", "application/zip"},
};

SimpleHTTPServer::SimpleHTTPServer() {
    Instance = this;
}

SimpleHTTPServer::~SimpleHTTPServer() {
    // The listener's handler captures `this`, so it is stopped before the members it uses are
    // destroyed.
    Stop();
    // A server created later has taken the pointer over, and destroying the older one must not
    // clear it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SimpleHTTPServer::Start() {
    Init();
}

void SimpleHTTPServer::OnDestroy() {
    Stop();
}

void SimpleHTTPServer::Init() {
    // The closing slash matters: FindFile appends relative paths to the root directly.
    InitServer(ludo::DataFolder::Path().string() + "/" + TzConstants::HostDeatils::GetFolderName() + "/");
}

std::string SimpleHTTPServer::ContentTypeOf(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
    // The dot is searched in the last segment only, so "a.b/readme" has no extension and gets the
    // default type, while "docs/Page.HTML" is looked up as ".html".
    const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string_view::npos) {
        const auto found = mimeTypeMappings.find(Lower(name.substr(dot)));
        if (found != mimeTypeMappings.end()) {
            return found->second;
        }
    }
    return "application/octet-stream";
}

// Pushes each name, pops one for each "..", and joins what is left with single slashes. For
// "/a/./b//../c/" it keeps a, skips ".", keeps b, drops the empty segment, pops b and keeps c,
// which gives "/a/c/". The kept views point into `path`, so nothing is copied until the join.
std::string SimpleHTTPServer::RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    bool trailingSlash = false;
    std::string_view rest = path;
    while (!rest.empty()) {
        if (rest.front() == '/') {
            rest.remove_prefix(1);
            // Empty segments are dropped; one at the end is the trailing slash.
            if (rest.empty()) {
                trailingSlash = true;
            }
            continue;
        }
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        // A dot segment at the end names a folder, so the result keeps a slash: "/a/b/.." becomes
        // "/a/", not "/a".
        const bool last = rest.empty() || rest == "/";
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
            trailingSlash = last;
        } else {
            kept.push_back(segment);
            trailingSlash = false;
        }
    }
    std::string out;
    for (std::string_view segment : kept) {
        out += '/';
        out += segment;
    }
    // The result is at least "/", which lets Process cut off its first character without a check.
    if (out.empty() || trailingSlash) {
        out += '/';
    }
    return out;
}

std::string SimpleHTTPServer::HttpDate(std::time_t time) {
    // Fixed tables keep the names English whatever the locale is, which strftime would not.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm parts{};
    // Fails when the year does not fit the structure; the date is then an empty string.
    if (::gmtime_r(&time, &parts) == nullptr) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                  parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min,
                  parts.tm_sec);
    return text;
}

bool SimpleHTTPServer::HostIsOurs(const ludo::HttpHeaders& headers) const {
    const std::string port = std::to_string(Port.load());
    for (const auto& [name, value] : headers) {
        if (Lower(name) == "host") {
            const std::string host = Lower(value);
            const auto colon = host.rfind(':');
            if (colon == std::string::npos || std::string_view(host).substr(colon + 1) != port) {
                return false;
            }
            const std::string_view address = std::string_view(host).substr(0, colon);
            return address == Host || address == "localhost";
        }
    }
    return false;
}

std::string SimpleHTTPServer::FindFile(const std::string& relative) const {
    const std::string root = RealPath(rootDirectory);
    const std::string real = RealPath(rootDirectory + relative);
    // The slash after the root keeps a sibling out: with root "/data/web", the path "/data/web2/x"
    // must not count as inside.
    if (root.empty() || real.empty() || !real.starts_with(root + "/")) {
        return {};
    }
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    return real;
}

int SimpleHTTPServer::OpenFile(const std::string& relative, int& status) const {
    // Set first, so that the early returns below mean "not found" unless they say otherwise.
    status = 404;
    // The kernel resolves the path below the root in one step and refuses every way out of it ("..",
    // links that lead outside, absolute links). Links it will not judge are checked by their real path.
    const int dir = ::open(rootDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return -1;
    }
    // Zeroed because openat2 rejects a non-zero mode when no file is being created.
    open_how how{};
    how.flags = O_RDONLY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int fd = static_cast<int>(::syscall(SYS_openat2, dir, relative.c_str(), &how, sizeof(how)));
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(dir);
    if (fd < 0) {
        // The path names nothing, so the 404 set above stands.
        if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG) {
            return -1;
        }
        // These four lead to the real-path check: EXDEV is a way out of the root, ELOOP a refused
        // or circular link, ENOSYS a kernel without openat2, and EPERM can come from a sandbox
        // that filters system calls. Other errors, such as running out of descriptors, say nothing
        // about whether the file exists and become 500.
        if (error != EXDEV && error != ELOOP && error != ENOSYS && error != EPERM) {
            status = 500;
            return -1;
        }
        const std::string real = FindFile(relative);
        if (real.empty()) {
            return -1;
        }
        fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            status = 500;
            return -1;
        }
    }
    struct stat info {};
    // Asked of the descriptor rather than the path, so the test is about the very file that was
    // opened. A folder can be opened read-only too and is turned away here as 404.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    status = 200;
    return fd;
}

SimpleHTTPServer::Response SimpleHTTPServer::Process(std::string_view method, std::string_view target,
                                                     const ludo::HttpHeaders& headers) const {
    // Comes before the path is looked at, so a request for another host learns nothing about which
    // files exist.
    if (!HostIsOurs(headers)) {
        return Status(403);
    }
    // "/a.html?v=2#top" becomes "/a.html"; with neither mark, find_first_of gives npos and the
    // whole target is kept.
    const std::string_view rawPath = target.substr(0, target.find_first_of("?#"));
    if (!rawPath.starts_with('/') || rawPath.find('\0') != std::string_view::npos ||
        rawPath.find('\\') != std::string_view::npos) {
        return Status(404);
    }
    const std::string absolutePath = RemoveDotSegments(rawPath);
    ludo::Log::Debug(absolutePath);
    // The leading slash has to go, because RESOLVE_BENEATH refuses absolute paths.
    std::string path = absolutePath.substr(1);
    int status = 404;
    int fd = -1;
    // Only the root has default documents; a request for a subfolder reaches OpenFile as it is and
    // ends as 404.
    if (path.empty()) {
        for (const std::string& index : indexFiles) {
            fd = OpenFile(index, status);
            // A 500 ends the search too, so a default document that exists but cannot be opened is
            // not passed over for the next. `path` takes the document's name because the content
            // type is derived from it.
            if (status != 404) {
                path = index;
                break;
            }
        }
    } else {
        fd = OpenFile(path, status);
    }
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) != 0) {
        ::close(fd);
        fd = -1;
        status = 500;
    }
    if (fd < 0) {
        return Status(status);
    }
    Response response;
    // From here the ServedFile owns the descriptor, so later returns need no close.
    response.file = std::make_shared<ServedFile>(fd, static_cast<std::uint64_t>(info.st_size), info.st_mtime);
    response.contentLength = response.file->Size();
    response.bodyWanted = method != "HEAD";
    response.headers = {
        {"Content-Type", ContentTypeOf(path)},
        {"Date", HttpDate(std::time(nullptr))},
        {"Last-Modified", HttpDate(info.st_mtime)},
    };
    return response;
}

struct SimpleHTTPServer::Listening {
    ludo::LoopbackHttpServer server;
};

// A small file as it is answered from memory, with what it was on disk when last looked at.
struct SimpleHTTPServer::Cached {
    // Device and inode tell a file that was replaced by another of the same size and time from the
    // one that was read.
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    std::time_t lastWrite = 0;
    double checkedAt = 0;
    // Shared, so an answer still holding these bytes keeps them alive when the entry is dropped or
    // replaced.
    std::shared_ptr<const std::string> lines;
    std::shared_ptr<const std::string> body;
};

double SimpleHTTPServer::Now() const {
    if (clock) {
        return clock();
    }
    // A steady clock does not jump when the system time is set, which would distort the age of
    // cache entries.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SimpleHTTPServer::Invalidate() {
    ++generation_;
}

ludo::LoopbackHttpServer::Answer SimpleHTTPServer::Answer(const ludo::LoopbackHttpServer::Request& request) {
    // Clearing here rather than in Invalidate keeps the map on the listener's thread. An
    // Invalidate that arrives after this load is seen by the next request.
    if (const unsigned generation = generation_.load(); generation != cacheGeneration_) {
        cache_.clear();
        cacheGeneration_ = generation;
    }
    const double now = Now();
    // The query is not part of the cache key, so "/app.js?v=1" and "/app.js?v=2" share an entry.
    // Dot segments are still in it, so "/x/../app.js" has an entry of its own.
    const std::string_view rawPath = request.target.substr(0, request.target.find_first_of("?#"));
    const bool head = request.method == "HEAD";
    // A file seen within the last second is answered as it was; the host is checked every time.
    if (auto found = cache_.find(rawPath);
        found != cache_.end() && now - found->second->checkedAt < 1.0 && HostIsOurs(request.headers)) {
        ludo::LoopbackHttpServer::Answer answer;
        answer.headerLines = found->second->lines;
        answer.body = found->second->body;
        answer.bodyWanted = !head;
        return answer;
    }
    Response response = Process(request.method, request.target, request.headers);
    if (!response.file) {
        // A 403 comes from the Host check and says nothing about the file, so the entry stays. Any
        // other failure means that the file can no longer be served.
        if (response.status != 403) {
            cache_.erase(std::string(rawPath));
        }
        ludo::LoopbackHttpServer::Answer answer;
        answer.status = response.status;
        return answer;
    }
    return FileAnswer(std::string(rawPath), std::move(response));
}

ludo::LoopbackHttpServer::Answer SimpleHTTPServer::FileAnswer(const std::string& key, Response response) {
    std::string lines;
    for (const auto& [name, value] : response.headers) {
        // The listener writes the date of each answer itself.
        if (name != "Date") {
            lines += name + ": " + value + "\r\n";
        }
    }
    ludo::LoopbackHttpServer::Answer answer;
    answer.bodyWanted = response.bodyWanted;
    const int fd = response.file->Descriptor();
    struct stat info {};
    // The limit is inclusive: a file of 262144 bytes is kept in memory, one of 262145 is sent from
    // its descriptor.
    if (response.contentLength > kCachedFileBytes || ::fstat(fd, &info) != 0) {
        answer.headerLines = std::make_shared<const std::string>(std::move(lines));
        answer.fileSize = response.contentLength;
        // Without Release, the ServedFile would close the descriptor as `response` goes away,
        // before the listener has sent from it.
        answer.fd = response.file->Release();
        return answer;
    }
    // Indexing creates an empty slot for a new key, which is why the condition below tests for
    // null first.
    std::shared_ptr<Cached>& cached = cache_[key];
    // When all four values match, the bytes in memory are still current and the read is skipped.
    if (!cached || cached->device != info.st_dev || cached->inode != info.st_ino ||
        cached->size != response.contentLength || cached->lastWrite != info.st_mtime) {
        std::string body(response.contentLength, '\0');
        std::size_t done = 0;
        while (done < body.size()) {
            // A read may return less than asked, so the loop goes on from `done`: if 65536 of
            // 100000 bytes arrive, the next call asks for 34464 at offset 65536.
            const ssize_t got = ::pread(fd, body.data() + done, body.size() - done, static_cast<off_t>(done));
            // Zero means that the file has shrunk since its size was taken; sending the buffer
            // would pad the body with zero bytes. Erasing destroys the slot `cached` refers to, so
            // it must not be used afterwards.
            if (got <= 0) {
                cache_.erase(key);
                answer.status = 500;
                return answer;
            }
            done += static_cast<std::size_t>(got);
        }
        cached = std::make_shared<Cached>();
        cached->device = info.st_dev;
        cached->inode = info.st_ino;
        cached->size = response.contentLength;
        cached->lastWrite = info.st_mtime;
        cached->lines = std::make_shared<const std::string>(std::move(lines));
        cached->body = std::make_shared<const std::string>(std::move(body));
    }
    // Renewed even when nothing was read again, so one look at the disk covers another second.
    cached->checkedAt = Now();
    answer.headerLines = cached->lines;
    answer.body = cached->body;
    return answer;
}

std::string SimpleHTTPServer::PortFile() const {
    std::string folder = rootDirectory;
    // parent_path of "/data/web/" is "/data/web", which would put the port file among the served
    // files; without the slash it is "/data".
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return std::filesystem::path(folder).parent_path() / kPortFileName;
}

namespace {

// Gives 0 when the file is missing, does not start with a number or holds one above 65535, such as
// 70000.
std::uint16_t ReadPort(const std::string& path) {
    std::ifstream in(path);
    unsigned port = 0;
    if (!(in >> port) || port > 65535) {
        return 0;
    }
    return static_cast<std::uint16_t>(port);
}

}  // namespace

bool SimpleHTTPServer::InitServer(const std::string& pPath) {
    // A running listener reads the root and the cache on its own thread, so it has to end before
    // they change.
    Stop();
    rootDirectory = pPath;
    // Keys are relative to the root, so entries of an earlier folder would otherwise answer for
    // the new one.
    cache_.clear();
    auto listening = std::make_unique<Listening>();
    ludo::LoopbackHttpServer::Options options;
    options.address = Host;
    // The port of the last run keeps the page's origin, and with it what the page keeps, the same.
    const std::string portFile = PortFile();
    options.preferredPort = ReadPort(portFile);
    // Page requests carry no body worth the name; anything larger is refused before it is read.
    options.maxBodyBytes = 64 * 1024;
    options.clock = clock;
    std::string error;
    const bool started = listening->server.Start(
        options, [this](const ludo::LoopbackHttpServer::Request& request) { return Answer(request); },
        &error);
    if (!started) {
        ludo::Log::Error("The local web server cannot start: " + error);
        return false;
    }
    // The bound port, not the preferred one, which may have been taken: HostIsOurs compares
    // requests with this value.
    Port = listening->server.Port();
    // Kept only after a successful start, so a failed one leaves IsListening false.
    listening_ = std::move(listening);
    if (Port.load() != options.preferredPort) {
        std::ofstream(portFile, std::ios::trunc) << Port.load() << "\n";
    }
    GameManager::DebugLog("Server started at location :- " + pPath);
    GameManager::DebugLog("Host is :- " + Host);
    GameManager::DebugLog("port is :- " + std::to_string(Port.load()));
    return true;
}

void SimpleHTTPServer::Stop() {
    // Makes repeated calls harmless: InitServer, OnDestroy and the destructor each call Stop.
    if (listening_) {
        listening_->server.Stop();
        listening_.reset();
    }
}

bool SimpleHTTPServer::IsListening() const {
    return listening_ != nullptr && listening_->server.Running();
}

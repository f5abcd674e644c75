#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/LoopbackHttpServer.h"
#include "startup/ServedFile.h"

// The small static file server that serves the unpacked web lobby to the app's own web view from the
// loopback address. It listens on 127.0.0.1 only and answers only requests addressed to that address and
// port, so that a page from elsewhere cannot reach the player's files by pointing a name of its own at
// the loopback address. It keeps the port of its data folder from one run to the next when that port
// is free, so that the page's origin stays the same.
//
// Process is the whole request handling as a function of the method, the raw request target and the
// headers; the listener (one polling thread, one request at a time) only carries its answer out. Small
// files are kept in memory with their headers once Process has found them, and looked up on disk again
// at most once a second, so that a page's many small requests each cost one write.
class SimpleHTTPServer : public ludo::Behaviour {
  public:
    // One answer: the status, the headers to send, and the file whose bytes form the body (null when
    // there is none). The body is left out when `bodyWanted` is false (HEAD), its length still told.
    struct Response {
        int status = 200;
        ludo::HttpHeaders headers;
        std::shared_ptr<ServedFile> file;
        std::uint64_t contentLength = 0;
        bool bodyWanted = true;
    };

    static SimpleHTTPServer* Instance;
    // Extension (with its dot, lower case) to content type; anything else is "application/octet-stream".
    static const std::map<std::string, std::string, std::less<>> mimeTypeMappings;

    // Default documents for the root path, in order of preference. A setting the scene may override.
    std::vector<std::string> indexFiles = {
        "register.html",          "dashboard.html",   "account.html",           "balance.html",
        "holdem-table.html",      "learnToPlay.html", "multi-table.html",       "privacyPolicy.html",
        "rewardTransaction.html", "site-n-go.html",   "termsAndCondition.html", "verify_email.html",
        "walletTransaction.html",
    };
    // The folder served; ends with '/'.
    std::string rootDirectory;
    std::string Host = "127.0.0.1";
    // Written once the listener is bound; requests read it on the listener's thread.
    std::atomic<int> Port{0};
    // Files up to this size are answered from memory.
    static constexpr std::uint64_t kCachedFileBytes = 256 * 1024;
    // The file in the data folder that keeps the port between runs.
    static constexpr const char* kPortFileName = "web-server.port";
    // Seconds on a steady clock for the listener's time-outs and the memory's freshness; set before
    // InitServer (the tests give their own).
    std::function<double()> clock;

    SimpleHTTPServer();
    ~SimpleHTTPServer() override;

    void Start() override;
    void OnDestroy() override;

    // Serves the data folder's web content folder.
    void Init();
    // Binds 127.0.0.1 on a port of the system's choosing and serves `pPath` from it. False (logged) when
    // the listener cannot start; no page can be served in this run then.
    bool InitServer(const std::string& pPath);
    void Stop();
    bool IsListening() const;
    // Forgets the files kept in memory, for when the served folder has been replaced.
    void Invalidate();

    Response Process(std::string_view method, std::string_view target,
                     const ludo::HttpHeaders& headers) const;

    static std::string ContentTypeOf(std::string_view fileName);
    // Removes "." and ".." segments of an absolute path as URL resolution does (a ".." at the top stays
    // at the top); escapes are left as written.
    static std::string RemoveDotSegments(std::string_view path);
    // The RFC 1123 form in GMT: "Sun, 06 Nov 1994 08:49:37 GMT".
    static std::string HttpDate(std::time_t time);

  private:
    struct Cached;

    ludo::LoopbackHttpServer::Answer Answer(const ludo::LoopbackHttpServer::Request& request);
    // The answer of a file Process found, from memory when it is small.
    ludo::LoopbackHttpServer::Answer FileAnswer(const std::string& key, Response response);
    double Now() const;
    // The port file beside the served folder.
    std::string PortFile() const;
    bool HostIsOurs(const ludo::HttpHeaders& headers) const;
    // The real path of `relative` under the root when it names a regular file there, else "".
    std::string FindFile(const std::string& relative) const;
    // An open descriptor of the regular file `relative` names under the root, or -1 with the status to
    // answer (404 when there is no such file there, 500 when it cannot be opened).
    int OpenFile(const std::string& relative, int& status) const;

    struct Listening;
    std::unique_ptr<Listening> listening_;
    // The files kept in memory, by request path; touched on the listener's thread only.
    std::map<std::string, std::shared_ptr<Cached>, std::less<>> cache_;
    std::atomic<unsigned> generation_{0};
    unsigned cacheGeneration_ = 0;
};

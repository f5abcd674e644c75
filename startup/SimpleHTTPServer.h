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
#include "platform/net/HttpListenerRequest.h"
#include "platform/net/HttpListenerResponse.h"
#include "platform/net/HttpRequest.h"
#include "startup/ServedFile.h"

// The small static file server that serves the unpacked web lobby to the app's own web view from the
// loopback address. It listens on 127.0.0.1 only, on a port the system picks when it binds (once, for
// the whole run), and answers only requests addressed to that address and port, so that a page from
// elsewhere cannot reach the player's files by pointing a name of its own at the loopback address.
//
// Process is the whole request handling as a function of the method, the raw request target and the
// headers; the listener (one polling thread, one request at a time) only carries its answer out, files
// straight from their descriptor. Process reads nothing that changes while the server runs.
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

    Response Process(std::string_view method, std::string_view target,
                     const ludo::HttpHeaders& headers) const;

    static std::string ContentTypeOf(std::string_view fileName);
    // Removes "." and ".." segments of an absolute path as URL resolution does (a ".." at the top stays
    // at the top); escapes are left as written.
    static std::string RemoveDotSegments(std::string_view path);
    // The RFC 1123 form in GMT: "Sun, 06 Nov 1994 08:49:37 GMT".
    static std::string HttpDate(std::time_t time);

  private:
    ludo::HttpListenerResponse Answer(const ludo::HttpListenerRequest& request) const;
    bool HostIsOurs(const ludo::HttpHeaders& headers) const;
    // The real path of `relative` under the root when it names a regular file there, else "".
    std::string FindFile(const std::string& relative) const;
    // An open descriptor of the regular file `relative` names under the root, or -1 with the status to
    // answer (404 when there is no such file there, 500 when it cannot be opened).
    int OpenFile(const std::string& relative, int& status) const;

    struct Listening;
    std::unique_ptr<Listening> listening_;
};

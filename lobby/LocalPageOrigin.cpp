#include "lobby/LocalPageOrigin.h"

#include "platform/codec/Uri.h"
#include "startup/SimpleHTTPServer.h"

std::string LocalPageOrigin::origin_;

std::string LocalPageOrigin::Get() {
    // The app's own server, once it listens, is the origin; a set value stands in where it does not run.
    if (const SimpleHTTPServer* server = SimpleHTTPServer::Instance; server != nullptr && server->Port > 0) {
        return "http://" + server->Host + ":" + std::to_string(server->Port.load());
    }
    return origin_;
}

void LocalPageOrigin::Set(const std::string& host, int port) {
    origin_ = "http://" + host + ":" + std::to_string(port);
}

void LocalPageOrigin::Clear() {
    origin_.clear();
}

bool LocalPageOrigin::Matches(const std::string& origin) {
    const std::string current = Get();
    if (current.empty()) {
        return false;
    }
    // Both sides are put in one form first, so that "http://127.0.0.1:80" and "http://127.0.0.1"
    // are the same origin and upper-case host names do not differ.
    const auto ours = ludo::Uri::Parse(current);
    const auto theirs = ludo::Uri::Parse(origin);
    return ours && theirs && !ours->Origin().empty() && ours->Origin() == theirs->Origin() &&
           (theirs->path.empty() || theirs->path == "/") && theirs->query.empty() && theirs->userInfo.empty();
}

bool LocalPageOrigin::Holds(const std::string& url) {
    const std::string current = Get();
    if (current.empty()) {
        return false;
    }
    const auto ours = ludo::Uri::Parse(current);
    const auto theirs = ludo::Uri::Parse(url);
    return ours && theirs && !ours->Origin().empty() && ours->Origin() == theirs->Origin() &&
           theirs->userInfo.empty();
}

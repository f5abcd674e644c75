#include "lobby/LocalPageOrigin.h"

#include "platform/codec/Uri.h"

std::string LocalPageOrigin::origin_;

std::string LocalPageOrigin::Get() {
    return origin_;
}

void LocalPageOrigin::Set(const std::string& host, int port) {
    origin_ = "http://" + host + ":" + std::to_string(port);
}

void LocalPageOrigin::Clear() {
    origin_.clear();
}

bool LocalPageOrigin::Matches(const std::string& origin) {
    if (origin_.empty()) {
        return false;
    }
    // Both sides are put in one form first, so that "http://127.0.0.1:80" and "http://127.0.0.1"
    // are the same origin and upper-case host names do not differ.
    const auto ours = ludo::Uri::Parse(origin_);
    const auto theirs = ludo::Uri::Parse(origin);
    return ours && theirs && !ours->Origin().empty() && ours->Origin() == theirs->Origin() &&
           (theirs->path.empty() || theirs->path == "/") && theirs->query.empty() && theirs->userInfo.empty();
}

bool LocalPageOrigin::Holds(const std::string& url) {
    if (origin_.empty()) {
        return false;
    }
    const auto ours = ludo::Uri::Parse(origin_);
    const auto theirs = ludo::Uri::Parse(url);
    return ours && theirs && !ours->Origin().empty() && ours->Origin() == theirs->Origin() &&
           theirs->userInfo.empty();
}

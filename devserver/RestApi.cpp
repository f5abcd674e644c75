/*
 * Answers the server's HTTP requests: Handle picks a handler by path and checks the method, and
 * the handler returns a finished response. Players, launches and counters are reached through
 * loop_.Call, whose empty result becomes a 503; settings, web content and cached avatars are read
 * directly, the last two under their own locks. The template, launch and wallet paths go through
 * ForPage, which adds the cross-origin headers.
 */
#include "devserver/RestApi.h"

#include <cstdio>

#include "devserver/AvatarPicture.h"
#include "devserver/PrizeSplit.h"
#include "devserver/RestRecords.h"
#include "devserver/WireTime.h"
#include "platform/Log.h"
#include "platform/codec/JsonMapper.h"

namespace ludo::devserver {
namespace {

using Response = HttpListenerResponse;

Response Error(int status, const std::string& message) {
    return Response::Json(status, "{\"success\":false,\"message\":" + Outbox::Quoted(message) + "}");
}

Response Unavailable() {
    return Error(503, "the server is stopping");
}

bool IsPlayerId(std::string_view id) {
    // Keeps the id to 1 to 64 ASCII letters, digits or hyphens; a dot, slash or percent sign in an
    // avatar's id is turned down before the cache or the loop is asked.
    if (id.empty() || id.size() > 64) {
        return false;
    }
    for (char c : id) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Paths are compared before methods, so a wrong method on a path listed here gives 405 and an
// unknown path 404; the wallet's paths settle their own methods.
HttpListenerResponse RestApi::Handle(const HttpListenerRequest& request) {
    std::string_view path = request.Path();
    auto only = [&](const char* method) { return request.method == method; };
    if (path == "/api/v1/versions") {
        return only("GET") ? Versions() : Error(405, "GET only");
    }
    if (path == "/api/v2/updateSetting") {
        return only("POST") ? UpdateSetting(request) : Error(405, "POST only");
    }
    if (path == "/api/v2/ludo/amIStillMatching") {
        return only("GET") ? StillMatching(request) : Error(405, "GET only");
    }
    if (path == "/ping") {
        return only("GET") || only("HEAD") ? Response::Text(200, "pong\n") : Error(405, "GET only");
    }
    // The prefix is nine characters; substr stops at the end of a shorter path instead of
    // throwing. "/avatars/ab-1.png" hands on "ab-1.png".
    if (path.substr(0, 9) == "/avatars/") {
        return only("GET") ? Avatar(path.substr(9)) : Error(405, "GET only");
    }
    if (path == "/dev/templates" || path == "/dev/launch") {
        const bool launch = path == "/dev/launch";
        // A browser asks with OPTIONS before it sends JSON from another origin; the 204 needs
        // ForPage's headers, or the real request is never made.
        if (only("OPTIONS")) {
            return ForPage(request, Response::Text(204, ""));
        }
        if (launch) {
            // Errors go through ForPage as well, otherwise the page could not read why it was
            // refused.
            return ForPage(request, only("POST") ? Launch(request) : Error(405, "POST only"));
        }
        return ForPage(request, only("GET") ? Templates() : Error(405, "GET only"));
    }
    if (WalletApi::Serves(path)) {
        return ForPage(request, only("OPTIONS") ? Response::Text(204, "") : wallet_.Handle(request));
    }
    if (path == "/content/ludo.zip") {
        return only("GET") || only("HEAD") ? WebContent() : Error(405, "GET only");
    }
    if (path == "/dev/stats") {
        return only("GET") ? Stats(request.target.find("reset=1") != std::string::npos)
                           : Error(405, "GET only");
    }
    return Error(404, "no such resource");
}

void RestApi::SetWebContent(std::shared_ptr<const std::string> archive, std::string url) {
    // Archive and address change under one lock, so Versions cannot pair a new archive with the
    // old address.
    std::lock_guard guard(contentLock_);
    webContent_ = std::move(archive);
    webContentUrl_ = std::move(url);
}

bool RestApi::IsLocalPageOrigin(std::string_view origin) {
    constexpr std::string_view kLoopback = "http://127.0.0.1";
    if (!origin.starts_with(kLoopback)) {
        return false;
    }
    std::string_view rest = origin.substr(kLoopback.size());
    // What follows the host decides: nothing, or a colon with one to five digits. ":8080" passes,
    // while ".example" is refused, so a longer host name that merely starts with the loopback
    // address does not match.
    if (rest.empty()) {
        return true;
    }
    if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) {
        return false;
    }
    for (char c : rest.substr(1)) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

HttpListenerResponse RestApi::ForPage(const HttpListenerRequest& request,
                                      HttpListenerResponse response) const {
    // Only the client's own local pages may read these answers; any other origin gets no grant.
    response.headers.emplace_back("Vary", "Origin");
    const std::string origin = request.Header("Origin").value_or("");
    // The origin is sent back as received because the header names a single origin and the port
    // varies. The 600 lets a browser reuse a preflight answer for ten minutes.
    if (IsLocalPageOrigin(origin)) {
        response.headers.emplace_back("Access-Control-Allow-Origin", origin);
        response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        response.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type, Authorization");
        response.headers.emplace_back("Access-Control-Max-Age", "600");
    }
    return response;
}

HttpListenerResponse RestApi::WebContent() {
    std::shared_ptr<const std::string> archive;
    {
        // Only the pointer is copied under the lock. The archive stays alive while its body is
        // copied below, even if SetWebContent replaces it meanwhile.
        std::lock_guard guard(contentLock_);
        archive = webContent_;
    }
    if (!archive) {
        return Error(404, "no web content");
    }
    Response answer;
    answer.headers.emplace_back("Content-Type", "application/zip");
    // The listener leaves the body of a HEAD answer out and keeps its length.
    answer.body = *archive;
    return answer;
}

HttpListenerResponse RestApi::Versions() {
    RestRecords::VersionAnswer answer;
    *answer.responsePacket = *server_.Settings().versions;
    // A configured address wins; the server's own is offered only when none is set and an archive
    // is loaded.
    if (answer.responsePacket->newZipUrl.empty()) {
        std::lock_guard guard(contentLock_);
        if (webContent_) {
            answer.responsePacket->newZipUrl = webContentUrl_;
        }
    }
    return Response::Json(200, JsonMapper::Serialize(answer));
}

HttpListenerResponse RestApi::UpdateSetting(const HttpListenerRequest& request) {
    JsonReadStatus status;
    auto change = JsonMapper::Parse<RestRecords::SettingsChange>(request.body, &status);
    // One reported issue refuses the whole body, so a record that was read only in part saves
    // nothing.
    if (!change || !status.issues.empty()) {
        return Error(400, "the body must be {\"music\": bool, \"sound\": bool, \"vibration\": bool}");
    }
    std::string token = request.Header("Authorization").value_or("");
    auto saved = loop_.Call([&] {
        std::shared_ptr<Player> player = server_.UserByToken(token);
        if (player) {
            player->music = change->music;
            player->sound = change->sound;
            player->vibration = change->vibration;
            // The user finds his choices again at his next sign-in, after a restart too.
            server_.Accounts().SaveSettings(player->playerId, change->sound, change->vibration,
                                            change->music);
        }
        return player != nullptr;
    });
    // Two levels: no outer value means the loop gave no result (503), an inner false means that no
    // player has this token (401).
    if (!saved) {
        return Unavailable();
    }
    if (!*saved) {
        return Error(401, "Unauthorised Access");
    }
    RestRecords::SettingsAnswer answer;
    answer.success = true;
    answer.message = "Settings saved";
    *answer.responsePacket = *change;
    return Response::Json(200, JsonMapper::Serialize(answer));
}

HttpListenerResponse RestApi::StillMatching(const HttpListenerRequest& request) {
    std::string header = request.Header("Authorization").value_or("");
    auto answer = loop_.Call([&] { return server_.StillMatching(header); });
    if (!answer) {
        return Unavailable();
    }
    // The outer value is the loop's, the inner one the server's; an empty inner one refuses the
    // header with a Root record, not in Error's shape.
    if (!*answer) {
        Root_RestApi::Root refused;
        refused.message = "Unauthorised Access";
        return Response::Json(401, JsonMapper::Serialize(refused));
    }
    return Response::Json(200, JsonMapper::Serialize(**answer));
}

HttpListenerResponse RestApi::Avatar(std::string_view file) {
    constexpr std::string_view kExtension = ".png";
    // With <= a bare ".png" is refused too, so the id is not empty below; "ab-1.png" gives "ab-1".
    if (file.size() <= kExtension.size() || file.substr(file.size() - kExtension.size()) != kExtension) {
        return Error(404, "no such picture");
    }
    std::string id(file.substr(0, file.size() - kExtension.size()));
    if (!IsPlayerId(id)) {
        return Error(404, "no such picture");
    }
    std::shared_ptr<const std::vector<std::uint8_t>> png;
    {
        // Held only for the lookup, not during loop_.Call or the drawing. Two requests may
        // therefore both draw a picture; the later one replaces the earlier, made from the same
        // id.
        std::lock_guard guard(avatarsLock_);
        if (auto cached = avatars_.find(id); cached != avatars_.end()) {
            png = cached->second;
        }
    }
    if (!png) {
        auto known = loop_.Call([&] { return server_.KnownPlayer(id); });
        if (!known) {
            return Unavailable();
        }
        // Unknown ids are not cached, so the map grows only by known players, and an id that
        // becomes known later is served.
        if (!*known) {
            return Error(404, "no such picture");
        }
        png = std::make_shared<const std::vector<std::uint8_t>>(AvatarPicture::Png(id));
        std::lock_guard guard(avatarsLock_);
        avatars_[id] = png;
    }
    Response answer;
    answer.body.assign(png->begin(), png->end());
    answer.headers.emplace_back("Content-Type", "image/png");
    answer.headers.emplace_back("Cache-Control", "max-age=86400");
    return answer;
}

HttpListenerResponse RestApi::Templates() {
    // The lobby shows the times the tables will keep: real seconds, at any speed of the server.
    const WireTime wire(server_.Clock().Speed());
    std::string list = "[";
    for (const auto& t : server_.Settings().templates) {
        // The opening bracket is one character, so a longer list already holds a template and
        // needs a comma.
        if (list.size() > 1) {
            list += ',';
        }
        // With the pool its tables pay, so that the lobby shows what the game pays.
        std::string shown = JsonMapper::Serialize(wire.Shown(*t));
        char pool[64];
        std::snprintf(pool, sizeof pool, ",\"poolPrize\":%.2f",
                      PrizeSplit::PoolPrize(t->playerCount, t->betAmount));
        // Goes in before the closing brace: {"turnTime":15} becomes
        // {"turnTime":15,"poolPrize":10.00} for four seats at 2.50. The leading comma relies on at
        // least one field being there.
        shown.insert(shown.size() - 1, pool);
        list += shown;
    }
    return Response::Json(200, list + "]");
}

HttpListenerResponse RestApi::Launch(const HttpListenerRequest& request) {
    JsonReadStatus status;
    auto wanted = JsonMapper::Parse<RestRecords::LaunchRequest>(request.body, &status);
    if (!wanted || !status.issues.empty() || wanted->templateId.empty()) {
        return Error(400, "the body must be {\"templateId\": text, \"name\": text}");
    }
    std::string error;
    auto launch = loop_.Call([&] { return server_.CreateLaunch(wanted->templateId, wanted->name, error); });
    if (!launch) {
        return Unavailable();
    }
    // error is filled inside the call and read only here, when no launch came back.
    if (!*launch) {
        return Error(404, error);
    }
    RestRecords::LaunchAnswer answer;
    answer.user = (*launch)->user;
    answer.launch = (*launch)->launch;
    return Response::Json(200, JsonMapper::Serialize(answer));
}

HttpListenerResponse RestApi::Stats(bool reset) {
    auto stats = loop_.Call([&] { return server_.CurrentStats(); });
    if (!stats) {
        return Unavailable();
    }
    RestRecords::Stats answer;
    answer.requests = static_cast<std::int64_t>(stats->requests);
    answer.refused = static_cast<std::int64_t>(stats->refused);
    answer.messages = static_cast<std::int64_t>(stats->messages);
    answer.tables = static_cast<std::int32_t>(stats->tables);
    answer.waiting = static_cast<std::int32_t>(stats->waiting);
    answer.games = static_cast<std::int64_t>(stats->games);
    if (latency_ != nullptr) {
        answer.latency->count = static_cast<std::int64_t>(latency_->Count());
        // Seconds become milliseconds: 0.012 is reported as 12.
        answer.latency->p50Ms = latency_->Percentile(0.5) * 1000;
        answer.latency->p99Ms = latency_->Percentile(0.99) * 1000;
        answer.latency->maxMs = latency_->Max() * 1000;
        // Reset comes after the reading, so the answer still holds the figures it clears; the
        // request and game counters are not touched.
        if (reset) {
            latency_->Reset();
        }
    }
    return Response::Json(200, JsonMapper::Serialize(answer));
}

}  // namespace ludo::devserver

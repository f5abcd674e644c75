/*
 * Runs HTTP requests as routines: each one starts its transfer, waits until the completion has
 * stored a response in a shared record, and then reports. The completion only fills that record;
 * the caller's callback runs later, from the resumed routine. The routine's frame holds the
 * record, so a routine that ends early also takes the transfer down with it. Text requests first
 * pass the address check of the selected environment, and a refusal travels the same path as a
 * failed transfer.
 */
#include "app/ServerController.h"

#include <optional>
#include <utility>

#include "app/TzConstants.h"
#include "platform/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/net/HttpClient.h"

namespace {

// One request in flight. Its completion runs only while this exists, and going away stops the transfer
// when the answer has not come yet (the routine died with its owner).
struct Pending {
    // Keeps the shared client alive for as long as the request. It stays null for a refused
    // request, which leaves the destructor nothing to cancel.
    std::shared_ptr<ludo::HttpClient> client;
    ludo::HttpClient::RequestId id = 0;
    std::optional<ludo::HttpResponse> response;
    ludo::Picture picture;

    // This runs after a completed request as well, so Cancel is also called with ids whose answer
    // has already come.
    ~Pending() {
        if (client) {
            client->Cancel(id);
        }
    }
};

// The requests start outside the routines' bodies, and the bodies' waits capture plain pointers only:
// GCC 12 destroys a lambda temporary of a co_await expression twice, which frees a captured shared_ptr.
std::shared_ptr<Pending> StartText(std::shared_ptr<ludo::HttpClient> client, ludo::HttpRequest request,
                                   std::string authToken) {
    auto pending = std::make_shared<Pending>();
    // The authorisation header goes nowhere in the clear outside the development environments.
    if (std::string refused = TzConstants::HostDeatils::RefuseUrl(request.url); !refused.empty()) {
        // The refusal is stored as a ready response, so the routine's wait is met at once and the
        // callback gets false with the refusal text.
        ludo::HttpResponse response;
        response.errorKind = ludo::HttpError::InvalidRequest;
        response.error = std::move(refused);
        pending->response = std::move(response);
        return pending;
    }
    request.headers = {{"accept", "*/*"}, {"Authorization", std::move(authToken)}};
    // The completion captures a plain pointer: a shared_ptr held by it could keep the record, and
    // through it the client, alive after the routine is gone, and the cancelling destructor would
    // not run.
    Pending* raw = pending.get();
    pending->id = client->Send(std::move(request), pending,
                               [raw](ludo::HttpResponse response) { raw->response = std::move(response); });
    // Moved only after Send, because the call above still goes through this pointer.
    pending->client = std::move(client);
    return pending;
}

// Unlike StartText this sends no authorisation token, and its completion brings a decoded picture
// along with the response.
std::shared_ptr<Pending> StartPicture(std::shared_ptr<ludo::HttpClient> client, std::string url,
                                      const ludo::PictureDecoder::Limits& limits) {
    auto pending = std::make_shared<Pending>();
    ludo::HttpRequest request;
    request.url = std::move(url);
    request.headers = {{"Access-Control-Allow-Origin", "*"}};
    Pending* raw = pending.get();
    pending->id = client->DownloadPicture(
        std::move(request), pending,
        [raw](ludo::HttpResponse response, ludo::Picture picture) {
            // Stored before the response, since a present response is the sign that the record is
            // complete.
            raw->picture = std::move(picture);
            raw->response = std::move(response);
        },
        limits);
    pending->client = std::move(client);
    return pending;
}

// The response must be present here; the routines ensure it by waiting first.
void ReportText(Pending& pending, const ServerController::GetCallback& callback) {
    if (!callback) {
        return;
    }
    if (pending.response->Ok()) {
        callback(true, pending.response->body);
    } else {
        callback(false, pending.response->error);
    }
}

void ReportTexture(Pending& pending, const ServerController::TextureCallback& callback) {
    if (!pending.response->Ok()) {
        // Named as a log line of its own, so it is written whatever the debug switch says.
        ludo::Log::Warning("Image Does not Download\n" + pending.response->error);
        return;
    }
    if (callback) {
        // Moves the picture out of the record, so this can report only once for each request.
        callback(std::make_shared<const ludo::Picture>(std::move(pending.picture)));
    }
}

}  // namespace

std::shared_ptr<ludo::HttpClient> ServerController::Client() {
    static std::weak_ptr<ludo::HttpClient> shared;
    static const ludo::FrameLoop* sharedLoop = nullptr;
    // Call this only while a frame loop is current, since a new client is built on that loop's
    // posts.
    ludo::FrameLoop* loop = ludo::FrameLoop::Current();
    auto client = shared.lock();
    // A living client is reused only on the loop it was made for. After a change of loop a new one
    // is made, while older requests keep the previous client through their own records.
    if (!client || sharedLoop != loop) {
        client = std::make_shared<ludo::HttpClient>(loop->Posts());
        shared = client;
        sharedLoop = loop;
    }
    return client;
}

// The arguments are taken by value because the routine outlives the call that creates it and its
// frame must own them across the wait.
ludo::Routine ServerController::MakeRequestGET(std::string url, std::string authToken,
                                               GetCallback pCallback) {
    ludo::HttpRequest request;
    request.url = std::move(url);
    std::shared_ptr<Pending> pending = StartText(Client(), std::move(request), std::move(authToken));
    // The shared_ptr stays in the routine's frame to the end, which keeps this pointer valid for
    // both the wait and the report.
    Pending* raw = pending.get();
    co_await ludo::WaitUntil([raw] { return raw->response.has_value(); });
    ReportText(*raw, pCallback);
}

ludo::Routine ServerController::MakeRequestPOST(std::string url, std::string authToken, std::string jsonBody,
                                                GetCallback pCallback) {
    ludo::HttpRequest request;
    request.method = ludo::HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(jsonBody);
    request.contentType = "application/json";
    std::shared_ptr<Pending> pending = StartText(Client(), std::move(request), std::move(authToken));
    Pending* raw = pending.get();
    co_await ludo::WaitUntil([raw] { return raw->response.has_value(); });
    ReportText(*raw, pCallback);
}

ludo::Routine ServerController::DownloadImage(std::string pUrl, TextureCallback pCallback,
                                              ludo::PictureDecoder::Limits limits) {
    std::shared_ptr<Pending> pending = StartPicture(Client(), std::move(pUrl), limits);
    Pending* raw = pending.get();
    co_await ludo::WaitUntil([raw] { return raw->response.has_value(); });
    ReportTexture(*raw, pCallback);
}

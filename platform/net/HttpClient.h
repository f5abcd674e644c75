#pragma once

#include "platform/codec/PictureDecoder.h"
#include "platform/engine/Picture.h"
#include "platform/engine/PostQueue.h"
#include "platform/net/DownloadProgress.h"
#include "platform/net/HttpClientOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace ludo {

// Asynchronous HTTP(S) for the main loop. One worker thread runs every transfer of the client; each
// completion and progress report is posted to the given PostQueue with the caller's receiver, so it runs
// on the main loop and only while the receiver is alive. Every request completes exactly once, unless
// the client is destroyed first: destruction stops all transfers, removes their partial files and
// posts nothing more. The PostQueue must outlive the client. No method throws.
//
// The receiver is whatever object the callbacks belong to (usually the caller's own shared_ptr); an
// empty one means nobody is listening and the callbacks never run.
class HttpClient {
  public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(HttpResponse response)>;
    using PictureCompletion = std::function<void(HttpResponse response, Picture picture)>;
    using Progress = std::function<void(const DownloadProgress& progress)>;

    explicit HttpClient(PostQueue& queue, HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // GET or POST with the body kept in memory.
    RequestId Send(HttpRequest request, std::weak_ptr<const void> receiver, Completion done);

    // GET of a PNG or JPEG, decoded off the main loop. A failed decode completes with HttpError::Decode
    // and an empty picture. The response's body is not kept.
    RequestId DownloadPicture(HttpRequest request, std::weak_ptr<const void> receiver, PictureCompletion done,
                              PictureDecoder::Limits limits = {});

    // Streams the body into `target`. Nothing appears at `target` until the whole download has
    // succeeded; then it replaces whatever was there. On failure `target` is left as it was.
    RequestId DownloadToFile(HttpRequest request, std::filesystem::path target,
                             std::weak_ptr<const void> receiver, Progress progress, Completion done);

    // A cancelled request completes with HttpError::Cancelled (unless it had already finished).
    void Cancel(RequestId id);
    void CancelAll();

    // Runs one request on the calling thread and waits for it, for the rare caller that must block.
    static HttpResponse SendBlocking(HttpRequest request, const HttpClientOptions& options = {});

    // Whether `url` is an absolute http or https URL that a request could be sent to.
    static bool IsValidUrl(std::string_view url);

  private:
    struct Job;
    struct State;

    RequestId Submit(std::unique_ptr<Job> job);
    // Makes the job of `request` for `receiver`, lets `fill` set its sink and completion, and submits it;
    // 0 when the client cannot take it.
    RequestId Start(HttpRequest request, std::weak_ptr<const void> receiver,
                    const std::function<void(Job& job)>& fill);

    std::unique_ptr<State> state_;
};

}  // namespace ludo

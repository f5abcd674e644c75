#pragma once

#include "platform/codec/PictureDecoder.h"
#include "platform/engine/Picture.h"
#include "platform/net/DownloadProgress.h"
#include "platform/net/HttpClientOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace ludo {

class CurlLibrary;

// One request on one libcurl easy handle: sets the handle up, collects the answer into memory, a file
// or a picture, and turns the end of the transfer into an HttpResponse. It is used by one thread at a
// time (HttpClient's worker, or the caller of a blocking request) and never throws.
class HttpTransfer {
  public:
    using ProgressSink = std::function<void(const DownloadProgress&)>;

    HttpTransfer(HttpRequest request, const HttpClientOptions& options);

    const HttpRequest& Request() const { return request_; }
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // The body goes to a temporary file beside `target`, renamed to `target` only when the whole
    // download succeeded; `progress` is called on the transfer's thread.
    void ToFile(std::filesystem::path target, ProgressSink progress);
    // The body is decoded into a picture when the request succeeded.
    void ToPicture(PictureDecoder::Limits limits);

    // Sets up the easy handle. False when the request cannot be sent at all; Finish then reports why.
    bool Prepare();
    CURL* Handle() const { return easy_; }

    // Ends the transfer with libcurl's result and reports it. Call once.
    HttpResponse Finish(CURLcode code);
    // Ends the transfer without an answer, removing anything written.
    HttpResponse Cancel();
    // Prepare, run to the end on the calling thread, Finish.
    HttpResponse Perform();

    Picture TakePicture() { return std::move(picture_); }

    static std::string StatusText(const std::string& statusLine, long status);

  private:
    enum class Sink { Memory, File, Picture };

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

    std::size_t WriteBody(const char* data, std::size_t size);
    void ReadHeader(std::string_view line);
    void ReportProgress(std::uint64_t received, std::uint64_t total);
    void ReportLastProgress();
    bool AddHeaders();
    void Fail(HttpError kind, std::string error, std::string detail = {});
    void CloseFile();
    void FinishFile();
    void FinishPicture();

    HttpRequest request_;
    HttpClientOptions options_;
    Sink sink_ = Sink::Memory;
    // Set by Prepare; every handle below is the library's.
    const CurlLibrary* curl_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    HttpResponse response_;
    bool prepared_ = false;
    bool finished_ = false;

    bool bodyTooLarge_ = false;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    int fileErrno_ = 0;
    std::uint64_t fileBytes_ = 0;
    ProgressSink progress_;
    DownloadProgress lastProgress_;
    bool progressReported_ = false;
    std::chrono::steady_clock::time_point lastProgressTime_{};

    PictureDecoder::Limits pictureLimits_;
    Picture picture_;
};

}  // namespace ludo

#include "platform/net/HttpTransfer.h"

#include "platform/net/CurlLibrary.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace ludo {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A header that carries a line break or a NUL would let a value from outside add headers of its own.
bool SafeHeader(const std::string& name, const std::string& value) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || c == ':') {
            return false;
        }
    }
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

const char* ReasonPhrase(long status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

// Short texts in the words players and logs of the game have always seen; libcurl's own message goes
// into the detail.
std::pair<HttpError, std::string> Classify(const CurlLibrary& curl, CURLcode code) {
    switch (code) {
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return {HttpError::InvalidRequest, "Invalid URL"};
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return {HttpError::CannotResolve, "Cannot resolve destination host"};
        case CURLE_COULDNT_CONNECT:
            return {HttpError::CannotConnect, "Cannot connect to destination host"};
        case CURLE_OPERATION_TIMEDOUT:
            return {HttpError::Timeout, "Request timeout"};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return {HttpError::Tls, "Unable to complete SSL connection"};
        case CURLE_GOT_NOTHING:
            return {HttpError::Transfer, "Received no data in response"};
        case CURLE_TOO_MANY_REDIRECTS:
            return {HttpError::Transfer, "Redirect limit exceeded"};
        case CURLE_FILESIZE_EXCEEDED:
            return {HttpError::TooLarge, "Response too large"};
        default:
            return {HttpError::Transfer, curl.easy_strerror(code)};
    }
}

std::atomic<std::uint64_t> temporaryCounter{0};

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request, const HttpClientOptions& options)
    : request_(std::move(request)), options_(options) {}

HttpTransfer::~HttpTransfer() {
    CloseFile();
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
    if (easy_ != nullptr) {
        curl_->easy_cleanup(easy_);
    }
    if (headerList_ != nullptr) {
        curl_->slist_free_all(headerList_);
    }
}

void HttpTransfer::ToFile(std::filesystem::path target, ProgressSink progress) {
    sink_ = Sink::File;
    target_ = std::move(target);
    progress_ = std::move(progress);
}

void HttpTransfer::ToPicture(PictureDecoder::Limits limits) {
    sink_ = Sink::Picture;
    pictureLimits_ = limits;
    request_.maxBodyBytes = std::min(request_.maxBodyBytes, limits.maxInputBytes);
}

void HttpTransfer::Fail(HttpError kind, std::string error, std::string detail) {
    response_.errorKind = kind;
    response_.error = std::move(error);
    response_.detail = std::move(detail);
}

bool HttpTransfer::AddHeaders() {
    bool hasContentType = false;
    for (const auto& [name, value] : request_.headers) {
        if (!SafeHeader(name, value)) {
            Fail(HttpError::InvalidRequest, "Invalid request header", "header '" + name + "' is not allowed");
            return false;
        }
        hasContentType = hasContentType || EqualsNoCase(name, "Content-Type");
        // libcurl sends a header with an empty value only in the "Name;" form.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_->slist_append(headerList_, line.c_str());
    }
    if (request_.method == HttpMethod::Post && !hasContentType) {
        // Without a content type of ours libcurl would claim a form; an empty entry sends none.
        const std::string line =
            request_.contentType.empty() ? "Content-Type:" : "Content-Type: " + request_.contentType;
        if (!SafeHeader("Content-Type", request_.contentType)) {
            Fail(HttpError::InvalidRequest, "Invalid request header", "content type is not allowed");
            return false;
        }
        headerList_ = curl_->slist_append(headerList_, line.c_str());
    }
    // The servers answer at once; waiting for "100 Continue" would only add a round trip.
    headerList_ = curl_->slist_append(headerList_, "Expect:");
    return headerList_ != nullptr;
}

bool HttpTransfer::Prepare() {
    prepared_ = true;
    std::string missing;
    curl_ = CurlLibrary::Get(&missing);
    if (curl_ == nullptr) {
        Fail(HttpError::InvalidRequest, "Cannot create request", "HTTP is not available: " + missing);
        return false;
    }
    easy_ = curl_->easy_init();
    if (easy_ == nullptr) {
        Fail(HttpError::InvalidRequest, "Cannot create request");
        return false;
    }
    if (!AddHeaders()) {
        if (response_.error.empty()) {
            Fail(HttpError::InvalidRequest, "Cannot create request");
        }
        return false;
    }
    CURL* e = easy_;
    curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    if (curl_->easy_setopt(e, CURLOPT_URL, request_.url.c_str()) != CURLE_OK) {
        Fail(HttpError::InvalidRequest, "Invalid URL");
        return false;
    }
    curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L);
    curl_->easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) {
        curl_->easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
    }
    curl_->easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_->easy_setopt(e, CURLOPT_HTTPHEADER, headerList_);
    curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    if (request_.timeout.count() > 0) {
        curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeout.count()));
    }
    curl_->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.stallTimeout.count()));
    if (sink_ != Sink::File) {
        // Compressed answers are unpacked by libcurl; the size limit applies to the unpacked bytes.
        // Files are fetched as they are so that the progress matches the announced length.
        curl_->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    }
    if (request_.method == HttpMethod::Post) {
        curl_->easy_setopt(e, CURLOPT_POST, 1L);
        curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        curl_->easy_setopt(e, CURLOPT_POSTFIELDS, request_.body.data());
    } else {
        curl_->easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_->easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_->easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_->easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_->easy_setopt(e, CURLOPT_PRIVATE, this);

    if (sink_ == Sink::File) {
        if (target_.empty()) {
            Fail(HttpError::File, "Cannot write file", "no target path");
            return false;
        }
        temporary_ = target_;
        temporary_ += ".";
        temporary_ += std::to_string(++temporaryCounter);
        temporary_ += ".part";
        file_ = std::fopen(temporary_.c_str(), "wb");
        if (file_ == nullptr) {
            const int err = errno;
            temporary_.clear();
            Fail(HttpError::File, "Cannot write file", target_.string() + ": " + std::strerror(err));
            return false;
        }
        curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxFileBytes));
        curl_->easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_->easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
        curl_->easy_setopt(e, CURLOPT_XFERINFODATA, this);
    }
    return true;
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<HttpTransfer*>(self)->WriteBody(data, size * count);
}

std::size_t HttpTransfer::WriteBody(const char* data, std::size_t size) {
    if (sink_ == Sink::File) {
        // A server that sends no length (or more than it announced) is stopped at the limit, not after it
        // has filled the disk.
        if (size > request_.maxFileBytes - std::min(fileBytes_, request_.maxFileBytes)) {
            bodyTooLarge_ = true;
            return 0;
        }
        fileBytes_ += size;
        if (std::fwrite(data, 1, size, file_) != size) {
            fileErrno_ = errno != 0 ? errno : EIO;
            return 0;
        }
        return size;
    }
    if (response_.body.size() + size > request_.maxBodyBytes) {
        bodyTooLarge_ = true;
        return 0;
    }
    try {
        response_.body.append(data, size);
    } catch (...) {
        bodyTooLarge_ = true;
        return 0;
    }
    return size;
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t length = size * count;
    try {
        static_cast<HttpTransfer*>(self)->ReadHeader(std::string_view(data, length));
    } catch (...) {
        return 0;
    }
    return length;
}

void HttpTransfer::ReadHeader(std::string_view line) {
    line = Trim(line);
    if (line.starts_with("HTTP/")) {
        // Every status line starts a new answer (a redirect or an interim answer came before it); only
        // the headers of the last one belong to the response.
        response_.statusLine = std::string(line);
        response_.headers.clear();
        return;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return;
    }
    response_.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                   std::string(Trim(line.substr(colon + 1))));
}

int HttpTransfer::OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    try {
        static_cast<HttpTransfer*>(self)->ReportProgress(now > 0 ? static_cast<std::uint64_t>(now) : 0,
                                                         total > 0 ? static_cast<std::uint64_t>(total) : 0);
    } catch (...) {
        // A lost progress report is harmless; the transfer goes on.
    }
    return 0;
}

// Reports below the interval are skipped while the transfer runs, so a download of unknown length
// would otherwise end on whatever count was last reported; its listener always learns the final count.
void HttpTransfer::ReportLastProgress() {
    if (!progress_ || easy_ == nullptr || !response_.Ok()) {
        return;
    }
    curl_off_t received = 0;
    curl_off_t total = 0;
    curl_->easy_getinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (curl_->easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) != CURLE_OK || total < 0) {
        total = 0;
    }
    const DownloadProgress last{static_cast<std::uint64_t>(received), static_cast<std::uint64_t>(total)};
    if (progressReported_ && last.received == lastProgress_.received && last.total == lastProgress_.total) {
        return;
    }
    progressReported_ = true;
    lastProgress_ = last;
    progress_(last);
}

void HttpTransfer::ReportProgress(std::uint64_t received, std::uint64_t total) {
    if (!progress_ || (received == 0 && total == 0)) {
        return;
    }
    if (progressReported_ && received == lastProgress_.received && total == lastProgress_.total) {
        return;
    }
    const DownloadProgress next{received, total};
    const auto now = std::chrono::steady_clock::now();
    const bool percentMoved = !progressReported_ || next.Percent() != lastProgress_.Percent();
    const bool complete = total != 0 && received >= total;
    if (!percentMoved && !complete && now - lastProgressTime_ < options_.progressInterval) {
        return;
    }
    progressReported_ = true;
    lastProgress_ = next;
    lastProgressTime_ = now;
    progress_(next);
}

void HttpTransfer::CloseFile() {
    if (file_ != nullptr) {
        if (std::fclose(file_) != 0 && fileErrno_ == 0) {
            fileErrno_ = errno != 0 ? errno : EIO;
        }
        file_ = nullptr;
    }
}

void HttpTransfer::FinishFile() {
    if (file_ != nullptr && std::fflush(file_) != 0 && fileErrno_ == 0) {
        fileErrno_ = errno != 0 ? errno : EIO;
    }
    CloseFile();
    if (response_.Ok() && fileErrno_ != 0) {
        Fail(HttpError::File, "Cannot write file", target_.string() + ": " + std::strerror(fileErrno_));
    }
    std::error_code ec;
    if (response_.Ok()) {
        std::filesystem::rename(temporary_, target_, ec);
        if (ec) {
            Fail(HttpError::File, "Cannot write file", target_.string() + ": " + ec.message());
        } else {
            temporary_.clear();
        }
    }
    if (!temporary_.empty()) {
        std::filesystem::remove(temporary_, ec);
        temporary_.clear();
    }
}

void HttpTransfer::FinishPicture() {
    if (response_.Ok()) {
        PictureDecoder decoder(pictureLimits_);
        std::string error;
        if (!decoder.Decode(std::string_view(response_.body), picture_, error)) {
            Fail(HttpError::Decode, "Cannot decode picture", error);
        }
    }
    response_.body.clear();
    response_.body.shrink_to_fit();
}

std::string HttpTransfer::StatusText(const std::string& statusLine, long status) {
    // A status line from HTTP/2 or a terse server has no reason phrase; the usual one is added so that
    // the text reads the same whatever the server sent.
    const auto firstSpace = statusLine.find(' ');
    const auto secondSpace =
        firstSpace == std::string::npos ? std::string::npos : statusLine.find(' ', firstSpace + 1);
    if (secondSpace != std::string::npos && !Trim(std::string_view(statusLine).substr(secondSpace)).empty()) {
        return statusLine;
    }
    std::string text =
        firstSpace == std::string::npos ? std::string("HTTP/1.1") : statusLine.substr(0, firstSpace);
    text += ' ';
    text += std::to_string(status);
    if (const std::string_view reason = ReasonPhrase(status); !reason.empty()) {
        text += " ";
        text += reason;
    }
    return text;
}

HttpResponse HttpTransfer::Finish(CURLcode code) {
    if (finished_) {
        return response_;
    }
    finished_ = true;
    if (easy_ != nullptr && prepared_ && response_.Ok()) {
        long status = 0;
        curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        response_.status = status;
        curl_off_t micros = 0;
        if (curl_->easy_getinfo(easy_, CURLINFO_TOTAL_TIME_T, &micros) == CURLE_OK) {
            response_.elapsed = std::chrono::microseconds(micros);
        }
        char* url = nullptr;
        if (curl_->easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url != nullptr) {
            response_.effectiveUrl = url;
        }
        response_.transportOk = code == CURLE_OK && status > 0;
        if (bodyTooLarge_) {
            const std::uint64_t limit = sink_ == Sink::File ? request_.maxFileBytes : request_.maxBodyBytes;
            Fail(HttpError::TooLarge, "Response too large", "more than " + std::to_string(limit) + " bytes");
        } else if (code == CURLE_WRITE_ERROR && fileErrno_ != 0) {
            Fail(HttpError::File, "Cannot write file", target_.string() + ": " + std::strerror(fileErrno_));
        } else if (code != CURLE_OK) {
            auto [kind, text] = Classify(*curl_, code);
            Fail(kind, std::move(text), errorBuffer_[0] != '\0' ? errorBuffer_ : curl_->easy_strerror(code));
        } else if (status >= 400) {
            Fail(HttpError::HttpStatus, StatusText(response_.statusLine, status));
        }
    }
    if (sink_ == Sink::File) {
        ReportLastProgress();
        FinishFile();
    } else if (sink_ == Sink::Picture) {
        FinishPicture();
    }
    return response_;
}

HttpResponse HttpTransfer::Cancel() {
    finished_ = true;
    Fail(HttpError::Cancelled, "Request aborted");
    response_.body.clear();
    CloseFile();
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        temporary_.clear();
    }
    return response_;
}

HttpResponse HttpTransfer::Perform() {
    if (!Prepare()) {
        return Finish(CURLE_OK);
    }
    return Finish(curl_->easy_perform(easy_));
}

}  // namespace ludo

/*
 * Runs HTTP transfers on one worker thread around a libcurl multi handle and reports the outcomes
 * through a PostQueue. A public call builds a Job, Submit puts it in a locked inbox and wakes the
 * worker, and each Round starts new jobs, applies cancellations, moves data and completes what has
 * ended. The libcurl handles and the table of running jobs belong to the worker alone; callers
 * reach them only by way of the inbox, the flags and the wake-up. SendBlocking and IsValidUrl need
 * no client and work on the calling thread.
 */
#include "platform/net/HttpClient.h"

#include "platform/Log.h"
#include "platform/RunObserver.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpTransfer.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ludo {

// One request from submission to completion. At most one of the two callbacks is set, and that
// choice decides in Complete whether a picture is delivered too.
struct HttpClient::Job {
    RequestId id = 0;
    std::unique_ptr<HttpTransfer> transfer;
    std::weak_ptr<const void> receiver;
    Completion done;
    PictureCompletion pictureDone;
};

// Everything the worker thread shares with the callers, and the worker's own table of running jobs.
struct HttpClient::State {
    State(PostQueue& q, HttpClientOptions o) : queue(q), options(std::move(o)) {}

    PostQueue& queue;
    const HttpClientOptions options;
    // Both are set by the worker once it has libcurl; until then a wake-up has nothing to wake, and the
    // worker's first round takes whatever came in meanwhile.
    std::atomic<const CurlLibrary*> curl{nullptr};
    std::atomic<CURLM*> multi{nullptr};
    std::thread thread;
    std::atomic<RequestId> lastId{0};

    // Guards the inbox, the cancellation requests, the stop flag and `unavailable` while the
    // worker runs. It is not held during transfers or completions.
    std::mutex lock;
    std::vector<std::unique_ptr<Job>> incoming;
    std::vector<RequestId> cancels;
    bool cancelAll = false;
    bool stopping = false;
    // Why the client cannot send anything (libcurl could not be loaded); empty while it can.
    std::string unavailable;

    // Touched by the worker thread only.
    std::unordered_map<RequestId, std::unique_ptr<Job>> active;

    // May be called from any thread, which libcurl allows for multi_wakeup. A wake-up sent while
    // the worker is not polling is remembered and ends the next poll at once, so work queued in
    // the middle of a round is not left waiting.
    void Wake() {
        const CurlLibrary* library = curl.load();
        if (CURLM* handle = multi.load(); handle != nullptr && library != nullptr) {
            library->multi_wakeup(handle);
        }
    }

    // Posts the outcome to the main loop. The job captures only the caller's callback and the result,
    // never the client, so it is safe to run after the client is gone.
    void Complete(Job& job, HttpResponse response) {
        // Runs on the worker, or on the submitting thread when Submit refuses the job, so the
        // observer can be called from either.
        if (RunObserver* observer = RunObserver::Current()) {
            const HttpRequest& request = job.transfer->Request();
            observer->OnHttp(request.method == HttpMethod::Post ? "POST" : "GET", request.url,
                             response.status);
        }
        if (job.pictureDone) {
            // The lambda is mutable so that the response and picture can be moved out of it into
            // the callback instead of copied.
            queue.Post(job.receiver,
                       [done = std::move(job.pictureDone), r = std::move(response),
                        p = job.transfer->TakePicture()]() mutable { done(std::move(r), std::move(p)); });
        } else if (job.done) {
            queue.Post(job.receiver, [done = std::move(job.done), r = std::move(response)]() mutable {
                done(std::move(r));
            });
        }
    }

    void Start(std::unique_ptr<Job> job) {
        if (!job->transfer->Prepare()) {
            // No transfer ran, so there is no curl failure code to hand over.
            Complete(*job, job->transfer->Finish(CURLE_OK));
            return;
        }
        CURL* easy = job->transfer->Handle();
        // CollectFinished gets the job back from this raw pointer. It stays valid because moving
        // the unique_ptr into `active` does not move the Job itself.
        curl.load()->easy_setopt(easy, CURLOPT_PRIVATE, job.get());
        if (curl.load()->multi_add_handle(multi, easy) != CURLM_OK) {
            Complete(*job, job->transfer->Finish(CURLE_FAILED_INIT));
            return;
        }
        const RequestId id = job->id;
        active.emplace(id, std::move(job));
    }

    void CancelActive(RequestId id) {
        auto found = active.find(id);
        // The id may have finished already, be listed twice or never have been given out. Ignoring
        // it keeps a request from completing a second time.
        if (found == active.end()) {
            return;
        }
        Job& job = *found->second;
        // The easy handle has to leave the multi handle before erasing the job destroys its
        // transfer.
        curl.load()->multi_remove_handle(multi, job.transfer->Handle());
        Complete(job, job.transfer->Cancel());
        active.erase(found);
    }

    void CollectFinished() {
        const CurlLibrary& library = *curl.load();
        int left = 0;
        while (CURLMsg* message = library.multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // Copied first, because the message is no longer valid once its handle has been
            // removed from the multi handle.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            Job* job = nullptr;
            library.easy_getinfo(easy, CURLINFO_PRIVATE, &job);
            library.multi_remove_handle(multi, easy);
            if (job == nullptr) {
                continue;
            }
            // Erasing destroys the job, so the key is a copy and not a reference into it.
            const RequestId id = job->id;
            Complete(*job, job->transfer->Finish(code));
            active.erase(id);
        }
    }

    // One round: take new work and cancellations, let libcurl move data, report what ended. Returns
    // false once the client is being destroyed.
    bool Round() {
        std::vector<std::unique_ptr<Job>> fresh;
        std::vector<RequestId> cancelled;
        bool all = false;
        {
            std::lock_guard guard(lock);
            if (stopping) {
                return false;
            }
            // Swapping empties the inbox in a moment, so callers never wait on the lock while
            // libcurl works.
            fresh.swap(incoming);
            cancelled.swap(cancels);
            all = std::exchange(cancelAll, false);
        }
        // New jobs start before cancellations are applied. If request 7 is sent and cancelled
        // between two rounds, it is in `active` by the time CancelActive(7) looks for it; the
        // other way round it would be missed and run to its end.
        for (auto& job : fresh) {
            Start(std::move(job));
        }
        if (all) {
            // The ids are collected first because CancelActive erases from `active`, which must
            // not happen while looping over it.
            std::vector<RequestId> ids;
            for (const auto& entry : active) {
                ids.push_back(entry.first);
            }
            cancelled.insert(cancelled.end(), ids.begin(), ids.end());
        }
        for (RequestId id : cancelled) {
            CancelActive(id);
        }
        int running = 0;
        curl.load()->multi_perform(multi, &running);
        CollectFinished();
        // Sleeps until a socket is ready, a libcurl timer is due, Wake is called or a second has
        // passed.
        curl.load()->multi_poll(multi, nullptr, 0, 1000, nullptr);
        return true;
    }

    // Loads libcurl here, on the worker, so that whoever makes the client (the main loop, before its
    // first frame) never waits for it. Without it every request, those already submitted and those to
    // come, fails with the reason.
    bool Open() {
        std::string error;
        const CurlLibrary* library = CurlLibrary::Get(&error);
        CURLM* handle = library != nullptr ? library->multi_init() : nullptr;
        if (handle != nullptr) {
            curl.store(library);
            multi.store(handle);
            return true;
        }
        Log::Error("HttpClient cannot start: " +
                   (library != nullptr ? "libcurl has no multi handle" : error));
        std::vector<std::unique_ptr<Job>> waiting;
        {
            // The reason is set and the inbox emptied under one lock, so a concurrent Submit
            // either gets its job into `waiting` or sees the reason and refuses it. No job is left
            // in between.
            std::lock_guard guard(lock);
            unavailable = library != nullptr ? "libcurl has no multi handle" : error;
            waiting.swap(incoming);
        }
        for (auto& job : waiting) {
            Complete(*job, NotRunning());
        }
        return false;
    }

    HttpResponse NotRunning() const {
        HttpResponse failed;
        failed.errorKind = HttpError::InvalidRequest;
        failed.error = "HTTP client is not running";
        failed.detail = unavailable;
        return failed;
    }

    void Run() {
        if (!Open()) {
            return;
        }
        for (;;) {
            // An exception that left the thread function would end the process, so it is logged
            // and the loop goes on.
            try {
                if (!Round()) {
                    break;
                }
            } catch (const std::exception& e) {
                Log::Error(std::string("HttpClient worker: ") + e.what());
            } catch (...) {
                Log::Error("HttpClient worker: unknown failure");
            }
        }
        // Transfers still running at shutdown are detached and freed without Complete, which is
        // why destruction posts nothing.
        for (auto& entry : active) {
            curl.load()->multi_remove_handle(multi, entry.second->transfer->Handle());
        }
        active.clear();
    }
};

HttpClient::HttpClient(PostQueue& queue, HttpClientOptions options) {
    // Two failures are told apart later. Without a State, requests return 0; with a State but no
    // thread, Submit completes them with the not-running error.
    try {
        state_ = std::make_unique<State>(queue, std::move(options));
        state_->thread = std::thread([state = state_.get()] { state->Run(); });
    } catch (const std::exception& e) {
        Log::Error(std::string("HttpClient cannot start: ") + e.what());
    }
}

HttpClient::~HttpClient() {
    if (!state_) {
        return;
    }
    {
        // The flag is set before the wake-up so that the woken worker finds it. If the worker is
        // still loading libcurl, Wake does nothing, and the join lasts until the first round reads
        // the flag.
        std::lock_guard guard(state_->lock);
        state_->stopping = true;
    }
    state_->Wake();
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
    // With the worker joined no lock is needed. Jobs that never started are dropped without a
    // completion, and the multi handle goes last, when no easy handle is attached to it.
    state_->incoming.clear();
    if (CURLM* multi = state_->multi.load()) {
        state_->curl.load()->multi_cleanup(multi);
    }
}

HttpClient::RequestId HttpClient::Submit(std::unique_ptr<Job> job) {
    // Ids start at 1, which leaves 0 to mean that no request was made.
    const RequestId id = ++state_->lastId;
    job->id = id;
    {
        std::lock_guard guard(state_->lock);
        if (state_->thread.joinable() && state_->unavailable.empty()) {
            state_->incoming.push_back(std::move(job));
        }
    }
    // A job that is still here was not moved into the inbox. It gets an id and its failure arrives
    // through the queue like any other outcome, posted after the lock is released.
    if (job) {
        state_->Complete(*job, state_->NotRunning());
        return id;
    }
    state_->Wake();
    return id;
}

HttpClient::RequestId HttpClient::Start(HttpRequest request, std::weak_ptr<const void> receiver,
                                        const std::function<void(Job& job)>& fill) {
    if (!state_) {
        return 0;
    }
    try {
        auto job = std::make_unique<Job>();
        job->transfer = std::make_unique<HttpTransfer>(std::move(request), state_->options);
        job->receiver = std::move(receiver);
        // Called before Start returns, so the callers' lambdas may capture their arguments by
        // reference.
        fill(*job);
        return Submit(std::move(job));
    } catch (const std::exception& e) {
        Log::Error(std::string("HttpClient: ") + e.what());
        return 0;
    }
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, std::weak_ptr<const void> receiver,
                                       Completion done) {
    return Start(std::move(request), std::move(receiver), [&](Job& job) { job.done = std::move(done); });
}

HttpClient::RequestId HttpClient::DownloadPicture(HttpRequest request, std::weak_ptr<const void> receiver,
                                                  PictureCompletion done, PictureDecoder::Limits limits) {
    return Start(std::move(request), std::move(receiver), [&](Job& job) {
        job.transfer->ToPicture(limits);
        job.pictureDone = std::move(done);
    });
}

HttpClient::RequestId HttpClient::DownloadToFile(HttpRequest request, std::filesystem::path target,
                                                 std::weak_ptr<const void> receiver, Progress progress,
                                                 Completion done) {
    // `receiver` is copied here, not moved, because the progress sink below needs it as well.
    return Start(std::move(request), receiver, [&](Job& job) {
        HttpTransfer::ProgressSink sink;
        if (progress) {
            // The sink outlives this call, so it holds its own copies, and each report is copied
            // again into the posted task.
            sink = [&queue = state_->queue, receiver, progress](const DownloadProgress& p) {
                queue.Post(receiver, [progress, p] { progress(p); });
            };
        }
        job.transfer->ToFile(std::move(target), std::move(sink));
        job.done = std::move(done);
    });
}

void HttpClient::Cancel(RequestId id) {
    if (!state_ || id == 0) {
        return;
    }
    // Growing the list can throw, and this method must not; the cancellation is then dropped.
    try {
        std::lock_guard guard(state_->lock);
        state_->cancels.push_back(id);
    } catch (...) {
        return;
    }
    state_->Wake();
}

void HttpClient::CancelAll() {
    if (!state_) {
        return;
    }
    {
        std::lock_guard guard(state_->lock);
        // A flag instead of a list of ids, because only the worker may read `active`.
        state_->cancelAll = true;
    }
    state_->Wake();
}

HttpResponse HttpClient::SendBlocking(HttpRequest request, const HttpClientOptions& options) {
    try {
        HttpTransfer transfer(std::move(request), options);
        return transfer.Perform();
    } catch (const std::exception& e) {
        HttpResponse failed;
        failed.errorKind = HttpError::InvalidRequest;
        failed.error = "Cannot create request";
        failed.detail = e.what();
        return failed;
    }
}

bool HttpClient::IsValidUrl(std::string_view url) {
    // Can be the call that first loads libcurl, in which case it waits for that. Without libcurl
    // no URL counts as valid.
    const CurlLibrary* curl = CurlLibrary::Get();
    CURLU* parsed = curl != nullptr ? curl->url() : nullptr;
    if (parsed == nullptr) {
        return false;
    }
    bool valid = false;
    const std::string text(url);
    if (curl->url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl->url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl->url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string_view s(scheme);
            valid = (s == "http" || s == "https") && host[0] != '\0';
        }
        // Both start as null, which curl_free accepts, so this also holds when only one part or
        // neither was read.
        curl->free(scheme);
        curl->free(host);
    }
    curl->url_cleanup(parsed);
    return valid;
}

}  // namespace ludo

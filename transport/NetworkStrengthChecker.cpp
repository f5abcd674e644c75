#include "transport/NetworkStrengthChecker.h"

#include <optional>
#include <utility>

#include "platform/engine/FrameLoop.h"
#include "platform/net/HttpClient.h"

namespace {

constexpr std::chrono::milliseconds kProbeTimeout{3000};
constexpr double kRoundInterval = 5;
// What a failed probe counts as.
constexpr double kFailedMilliseconds = 2100;

// One probe in flight; its answer lands only while it exists, and going away stops the transfer.
struct Probe {
    std::shared_ptr<ludo::HttpClient> client;
    ludo::HttpClient::RequestId id = 0;
    std::optional<ludo::HttpResponse> response;

    ~Probe() {
        if (client) {
            client->Cancel(id);
        }
    }
};

// Started outside the loop's body, whose wait captures a plain pointer only: GCC 12 destroys a lambda
// temporary of a co_await expression twice, which frees a captured shared_ptr.
std::shared_ptr<Probe> StartProbe(std::shared_ptr<ludo::HttpClient> client, const std::string& url) {
    auto probe = std::make_shared<Probe>();
    ludo::HttpRequest request;
    request.url = url;
    request.timeout = kProbeTimeout;
    Probe* raw = probe.get();
    probe->id = client->Send(std::move(request), probe,
                             [raw](ludo::HttpResponse response) { raw->response = std::move(response); });
    probe->client = std::move(client);
    return probe;
}

}  // namespace

NetworkStrengthChecker::~NetworkStrengthChecker() = default;

void NetworkStrengthChecker::Start() {
    isStart = true;
    StartRoutine(ProbeLoop());
}

void NetworkStrengthChecker::Show(bool start, std::string host) {
    isStart = start;
    hostToPing = std::move(host);
    if (isStart) {
        StartRoutine(ProbeLoop());
    }
}

int NetworkStrengthChecker::IconFor(double totalMilliseconds, bool isError) {
    if (isError) {
        return 0;
    }
    if (totalMilliseconds < 300) {
        return 4;
    }
    if (totalMilliseconds < 800) {
        return 3;
    }
    if (totalMilliseconds < 1300) {
        return 2;
    }
    if (totalMilliseconds < 2000) {
        return 1;
    }
    return 0;
}

void NetworkStrengthChecker::EvaluateNetworkStrength(double totalMilliseconds, bool isError) {
    ShowIcon(IconFor(totalMilliseconds, isError));
}

void NetworkStrengthChecker::ShowIcon(int index) {
    ludo::Image* image = SignelImage.Get();
    if (image == nullptr || index < 0 || static_cast<std::size_t>(index) >= network_SPs.size()) {
        return;
    }
    image->sprite = network_SPs[static_cast<std::size_t>(index)];
}

std::shared_ptr<ludo::HttpClient> NetworkStrengthChecker::Http() {
    if (!http_) {
        http_ = std::make_shared<ludo::HttpClient>(Loop().Posts());
    }
    return http_;
}

// Rounds are timed in real time, so a paused or slowed game neither stretches the round trip nor the
// pause between probes.
ludo::Routine NetworkStrengthChecker::ProbeLoop() {
    while (isStart) {
        const double started = Loop().Times().realTime;
        if (hostToPing.empty()) {
            hostToPing = defaultHostToPing;
        }
        std::shared_ptr<Probe> probe = StartProbe(Http(), hostToPing);
        Probe* raw = probe.get();
        co_await ludo::WaitUntil([raw] { return raw->response.has_value(); });
        if (raw->response->Ok()) {
            EvaluateNetworkStrength((Loop().Times().realTime - started) * 1000.0, false);
        } else {
            EvaluateNetworkStrength(kFailedMilliseconds, true);
        }
        probe.reset();
        co_await ludo::WaitRealtime(kRoundInterval);
    }
}

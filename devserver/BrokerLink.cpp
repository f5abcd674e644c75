#include "devserver/BrokerLink.h"

#include <optional>
#include <utility>

#include "platform/Log.h"
#include "wire/CompressAndDecomperassion.h"

namespace ludo::devserver {
namespace {

// A flood logs a line for the first dropped body and then for every thousandth.
constexpr std::uint64_t kDropsPerLogLine = 1000;
constexpr std::size_t kRequestsPerTurn = 64;

}  // namespace

BrokerLink::BrokerLink(PostQueue& completions) : client_(completions, alive_) {
    client_.SetDeliveryHandler([this](const AmqpDelivery& delivery) { OnDelivery(delivery); });
    client_.SetEventHandler([this](const AmqpEvent& event) { OnEvent(event); });
}

BrokerLink::~BrokerLink() {
    client_.SetDeliveryHandler({});
}

void BrokerLink::Open(const AmqpSettings& settings, const std::string& exchange, const std::string& serverTag,
                      std::function<void(const AmqpResult&)> done) {
    exchange_ = exchange;
    serverTag_ = serverTag;
    auto fail = [done](const AmqpResult& result) {
        if (!result.ok) {
            done(result);
            return true;
        }
        return false;
    };
    const std::string shared = exchange_ + kRequestQueueSuffix;
    client_.Connect(settings, [this, done, fail, shared](const AmqpResult& connected) {
        if (fail(connected)) {
            return;
        }
        client_.DeclareExchange(
            exchange_, kExchangeType, [this, done, fail, shared](const AmqpResult& declared) {
                if (fail(declared)) {
                    return;
                }
                client_.DeclareQuorumQueue(
                    shared, kRequestLifetimeMs, [this, done, fail, shared](const AmqpResult& queue) {
                        if (fail(queue)) {
                            return;
                        }
                        client_.Bind(shared, exchange_, kRequestRoutingKey,
                                     [this, done, fail, shared](const AmqpResult& bound) {
                                         if (fail(bound)) {
                                             return;
                                         }
                                         client_.Consume(shared,
                                                         [this, done, fail](const AmqpResult& consuming) {
                                                             if (!fail(consuming)) {
                                                                 OpenInbox(done);
                                                             }
                                                         });
                                     });
                    });
            });
    });
}

void BrokerLink::OpenInbox(std::function<void(const AmqpResult&)> done) {
    client_.DeclareQueue([this, done](const AmqpResult& queue) {
        if (!queue.ok) {
            done(queue);
            return;
        }
        inbox_ = queue.value;
        client_.Bind(inbox_, exchange_, kServerKeyPrefix + serverTag_, [this, done](const AmqpResult& bound) {
            if (!bound.ok) {
                done(bound);
                return;
            }
            client_.Consume(inbox_, [done](const AmqpResult& consuming) { done(consuming); });
        });
    });
}

void BrokerLink::Close(std::function<void()> done) {
    client_.Close([done = std::move(done)](const AmqpResult&) {
        if (done) {
            done();
        }
    });
}

void BrokerLink::Send(const std::string& routingKey, std::string json) {
    CompressAndDecomperassion::Compressed body = CompressAndDecomperassion::Compress(json);
    if (!body.ok) {
        ludo::Log::Error("cannot pack a message for " + routingKey + ": " + body.error);
        return;
    }
    // No completion: a publish that fails while the broker is away is lost, and the clients ask for the
    // table detail when they are back.
    client_.Publish(exchange_, routingKey, std::move(body.bytes));
}

void BrokerLink::Forward(const std::string& serverTag, std::string json) {
    CompressAndDecomperassion::Compressed body = CompressAndDecomperassion::Compress(json);
    if (!body.ok) {
        ludo::Log::Error("cannot pack a request for server " + serverTag + ": " + body.error);
        return;
    }
    ++forwarded_;
    client_.Publish(exchange_, kServerKeyPrefix + serverTag, std::move(body.bytes));
}

void BrokerLink::OnDelivery(const AmqpDelivery& delivery) {
    double arrived = LatencyHistogram::Now();
    ++received_;
    if (loop_ == nullptr || server_ == nullptr) {
        return;
    }
    std::optional<RequestIntake::Request> request = intake_.Read(delivery.body, arrived);
    if (!request) {
        // The body is not logged: a request carries the sender's access token.
        if (++unreadable_ % kDropsPerLogLine == 1) {
            ludo::Log::Warning("dropped a body that is no request (not gzip JSON, or over " +
                               std::to_string(RequestIntake::kMaxBodyBytes) + " bytes); " +
                               std::to_string(unreadable_.load()) + " so far");
        }
        return;
    }
    bool wake = false;
    switch (Admit(std::move(*request), wake)) {
        case RequestIntake::Verdict::Queued:
        case RequestIntake::Verdict::Passing:
        case RequestIntake::Verdict::Unreadable:
            break;
        case RequestIntake::Verdict::SenderFull:
        case RequestIntake::Verdict::Full:
            if (++dropped_ % kDropsPerLogLine == 1) {
                ludo::Log::Warning("dropped a request: too many are waiting from its sender or from all; " +
                                   std::to_string(dropped_.load()) + " so far");
            }
            break;
    }
    if (wake) {
        loop_->Post([this] { TakeRequests(); });
    }
}

// Deliveries come one after the other on the broker's thread, so a request that passes is on its
// table's loop before the sender's next one is offered; and it passes only when none of his is still
// with the server's loop, whose handing on to the table it would otherwise overtake.
RequestIntake::Verdict BrokerLink::Admit(RequestIntake::Request request, bool& wake) {
    if (!server_->TablesOnLoops()) {
        return intake_.Queue(std::move(request), wake);
    }
    RequestIntake::Verdict verdict = intake_.Pass(request, wake);
    if (verdict != RequestIntake::Verdict::Passing) {
        return verdict;
    }
    if (server_->HandleSeated(*request.request, request.arrived,
                              [this, request] { intake_.Passed(request); })) {
        return verdict;
    }
    // Only the server's loop can judge it.
    return intake_.Unpass(std::move(request), wake);
}

// A batch at a time, so that the tables' timers and the REST side get their turn between batches.
void BrokerLink::TakeRequests() {
    bool more = false;
    for (RequestIntake::Request& taken : intake_.Take(kRequestsPerTurn, more)) {
        server_->Handle(*taken.request, taken.arrived);
        intake_.Handled(taken);
    }
    if (more) {
        loop_->Post([this] { TakeRequests(); });
    }
}

void BrokerLink::OnEvent(const AmqpEvent& event) {
    switch (event.kind) {
        case AmqpEvent::Kind::ConnectionLost:
            ludo::Log::Warning("broker connection lost (" + event.text + "); recovering");
            if (server_ != nullptr) {
                server_->Pause();
            }
            break;
        case AmqpEvent::Kind::RecoveryFailed:
            ludo::Log::Warning("broker recovery failed: " + event.text);
            break;
        case AmqpEvent::Kind::ConnectionRecovered:
            ludo::Log::Info("broker connection recovered");
            if (server_ != nullptr) {
                server_->Resume();
            }
            break;
        case AmqpEvent::Kind::SubscriptionRecovered:
            ludo::Log::Info("request queue set up again");
            break;
        case AmqpEvent::Kind::ChannelClosed:
            ludo::Log::Warning("broker closed the channel: " + event.text);
            break;
        default:
            break;
    }
}

}  // namespace ludo::devserver

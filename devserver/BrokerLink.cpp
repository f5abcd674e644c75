#include "devserver/BrokerLink.h"

#include <chrono>
#include <utility>

#include "platform/Log.h"
#include "wire/CompressAndDecomperassion.h"

namespace ludo::devserver {
namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

BrokerLink::BrokerLink(PostQueue& completions) : client_(completions, alive_) {
    client_.SetDeliveryHandler([this](const AmqpDelivery& delivery) { OnDelivery(delivery); });
    client_.SetEventHandler([this](const AmqpEvent& event) { OnEvent(event); });
}

BrokerLink::~BrokerLink() {
    client_.SetDeliveryHandler({});
}

void BrokerLink::Open(const AmqpSettings& settings, const std::string& exchange,
                      std::function<void(const AmqpResult&)> done) {
    exchange_ = exchange;
    auto fail = [done](const AmqpResult& result) {
        if (!result.ok) {
            done(result);
            return true;
        }
        return false;
    };
    client_.Connect(settings, [this, done, fail](const AmqpResult& connected) {
        if (fail(connected)) {
            return;
        }
        client_.DeclareExchange(exchange_, "direct", [this, done, fail](const AmqpResult& declared) {
            if (fail(declared)) {
                return;
            }
            client_.DeclareQueue([this, done, fail](const AmqpResult& queue) {
                if (fail(queue)) {
                    return;
                }
                queue_ = queue.value;
                client_.Bind(
                    queue_, exchange_, kRequestRoutingKey, [this, done, fail](const AmqpResult& bound) {
                        if (fail(bound)) {
                            return;
                        }
                        client_.Consume(queue_, [done](const AmqpResult& consuming) { done(consuming); });
                    });
            });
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

void BrokerLink::OnDelivery(const AmqpDelivery& delivery) {
    double arrived = SteadySeconds();
    ++received_;
    if (loop_ == nullptr || server_ == nullptr) {
        return;
    }
    CompressAndDecomperassion::Decompressed text = CompressAndDecomperassion::Decompress(delivery.body);
    if (!text.ok) {
        ++unreadable_;
        ludo::Log::Warning("dropped a request that is not gzip JSON: " + text.error);
        return;
    }
    loop_->Post([this, text = std::move(text.text), arrived] {
        server_->HandleRequest(text);
        latency_.Record(SteadySeconds() - arrived);
    });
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

#include "platform/net/AmqpClient.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/Log.h"

namespace ludo {
namespace {

using Clock = std::chrono::steady_clock;

// The loop wakes at least this often while connected, so that heartbeats go out on time even when
// nothing else happens.
constexpr std::chrono::milliseconds kServiceInterval{500};

std::string InternalError(const char* what) {
    return std::string("internal error: ") + what;
}

}  // namespace

AmqpClient::AmqpClient(PostQueue& mainLoop, std::weak_ptr<const void> receiver)
    : mainLoop_(mainLoop), receiver_(std::move(receiver)) {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    listener_.delivery = [this](const AmqpDelivery& delivery) { OnDelivery(delivery); };
    listener_.consumerCancelled = [this](std::string_view tag) { cancelledTags_.emplace_back(tag); };
    listener_.blocked = [this](std::string_view reason) {
        blocked_ = true;
        blockedReason_ = std::string(reason);
        PostEvent({AmqpEvent::Kind::Blocked, blockedReason_, {}});
    };
    listener_.unblocked = [this] {
        blocked_ = false;
        PostEvent({AmqpEvent::Kind::Unblocked, {}, {}});
    };
    listener_.channelClosed = [this](std::string_view reason) {
        PostEvent({AmqpEvent::Kind::ChannelClosed, std::string(reason), {}});
    };
    if (wakeFd_ < 0) {
        // Without its wake-up descriptor the I/O thread could never hear of new work and would wait
        // for ever, closing too: it is not started, and every operation fails at once with the reason.
        startError_ =
            std::string("cannot create the I/O thread's wake-up descriptor: ") + std::strerror(errno);
        Log::Error("AmqpClient: " + startError_);
        return;
    }
    thread_ = std::thread([this] { Run(); });
}

AmqpClient::~AmqpClient() {
    Enqueue([this] { stopping_ = true; });
    if (thread_.joinable()) {
        thread_.join();
    }
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
}

void AmqpClient::SetDeliveryHandler(DeliveryHandler handler) {
    auto shared = handler ? std::make_shared<const DeliveryHandler>(std::move(handler)) : nullptr;
    std::lock_guard guard(handlersLock_);
    deliveryHandler_ = std::move(shared);
}

void AmqpClient::SetEventHandler(EventHandler handler) {
    auto shared = handler ? std::make_shared<const EventHandler>(std::move(handler)) : nullptr;
    std::lock_guard guard(handlersLock_);
    eventHandler_ = std::move(shared);
}

// Only the job that finds the queue empty wakes the I/O thread: it takes every queued job at once, so
// the jobs behind the first one need no wake-up of their own.
void AmqpClient::Enqueue(Job job) {
    if (!startError_.empty()) {
        return;
    }
    bool wake = false;
    {
        std::lock_guard guard(jobsLock_);
        wake = jobs_.empty();
        jobs_.push_back(std::move(job));
    }
    if (wake) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
    }
}

void AmqpClient::Enqueue(Done done, Work work) {
    if (!startError_.empty()) {
        Complete(done, AmqpResult::Failure(startError_));
        return;
    }
    Enqueue([this, done = std::move(done), work = std::move(work)]() mutable {
        AmqpResult result;
        try {
            result = work();
        } catch (const std::exception& error) {
            result = AmqpResult::Failure(InternalError(error.what()));
        } catch (...) {
            result = AmqpResult::Failure(InternalError("unknown"));
        }
        Complete(done, std::move(result));
    });
}

void AmqpClient::Complete(Done& done, AmqpResult result) {
    // The state queries must already tell the new state when the completion runs.
    UpdateState();
    if (done) {
        mainLoop_.Post(receiver_, [done = std::move(done), result = std::move(result)] { done(result); });
    }
}

void AmqpClient::PostEvent(AmqpEvent event) {
    UpdateState();
    std::shared_ptr<const EventHandler> handler;
    {
        std::lock_guard guard(handlersLock_);
        handler = eventHandler_;
    }
    if (handler) {
        mainLoop_.Post(receiver_, [handler, event = std::move(event)] { (*handler)(event); });
    }
}

void AmqpClient::UpdateState() {
    connectionOpen_ = connection_.IsOpen();
    channelOpen_ = connection_.ChannelOpen();
}

void AmqpClient::Connect(AmqpSettings settings, Done done) {
    Enqueue(std::move(done), [this, settings = std::move(settings)] {
        connection_.Close();
        Forget();
        recovering_ = false;
        settings_.reset();
        AmqpResult result = connection_.Open(settings);
        if (result.ok) {
            settings_ = settings;
            lastInput_ = Clock::now();
        }
        return result;
    });
}

void AmqpClient::DeclareExchange(std::string name, std::string type, Done done) {
    Enqueue(std::move(done), [this, name = std::move(name), type = std::move(type)] {
        AmqpResult result = connection_.DeclareExchange(name, type);
        if (result.ok) {
            auto known = std::find_if(exchanges_.begin(), exchanges_.end(),
                                      [&](const auto& exchange) { return exchange.first == name; });
            if (known == exchanges_.end()) {
                exchanges_.emplace_back(name, type);
            }
        }
        return result;
    });
}

void AmqpClient::DeclareQueue(Done done) {
    Enqueue(std::move(done), [this] {
        AmqpResult result = connection_.DeclareServerNamedQueue();
        if (result.ok) {
            queues_[result.value] = Queue{result.value, {}, false};
            queueAliases_[result.value] = result.value;
        }
        return result;
    });
}

void AmqpClient::Bind(std::string queue, std::string exchange, std::string routingKey, Done done) {
    Enqueue(std::move(done),
            [this, queue = std::move(queue), exchange = std::move(exchange), key = std::move(routingKey)] {
                AmqpResult result = connection_.Bind(Resolve(queue), exchange, key);
                auto tracked = queues_.find(FirstName(queue));
                if (result.ok && tracked != queues_.end()) {
                    auto& bindings = tracked->second.bindings;
                    std::pair<std::string, std::string> binding{exchange, key};
                    if (std::find(bindings.begin(), bindings.end(), binding) == bindings.end()) {
                        bindings.push_back(std::move(binding));
                    }
                }
                return result;
            });
}

void AmqpClient::Unbind(std::string queue, std::string exchange, std::string routingKey, Done done) {
    Enqueue(std::move(done),
            [this, queue = std::move(queue), exchange = std::move(exchange), key = std::move(routingKey)] {
                AmqpResult result = connection_.Unbind(Resolve(queue), exchange, key);
                auto tracked = queues_.find(FirstName(queue));
                if (result.ok && tracked != queues_.end()) {
                    std::erase(tracked->second.bindings, std::pair<std::string, std::string>{exchange, key});
                }
                return result;
            });
}

void AmqpClient::Consume(std::string queue, Done done) {
    Enqueue(std::move(done), [this, queue = std::move(queue)] {
        std::string tag = NewTag();
        AmqpResult result = connection_.Consume(Resolve(queue), tag);
        if (result.ok) {
            std::string first = FirstName(queue);
            consumers_[tag] = Consumer{first, tag};
            brokerTags_[tag] = tag;
            if (auto tracked = queues_.find(first); tracked != queues_.end()) {
                tracked->second.hadConsumers = true;
            }
            result.value = tag;
        }
        return result;
    });
}

void AmqpClient::Cancel(std::string consumerTag, Done done) {
    Enqueue(std::move(done), [this, tag = std::move(consumerTag)] {
        auto consumer = consumers_.find(tag);
        std::string onWire = consumer == consumers_.end() ? tag : consumer->second.brokerTag;
        AmqpResult result = connection_.Cancel(onWire);
        if (result.ok && consumer != consumers_.end()) {
            std::string queue = consumer->second.queue;
            brokerTags_.erase(onWire);
            consumers_.erase(consumer);
            // The broker deletes an auto-deleted queue with its last consumer, so there is nothing
            // left to rebuild for it.
            auto tracked = queues_.find(queue);
            bool stillConsumed = std::any_of(consumers_.begin(), consumers_.end(),
                                             [&](const auto& entry) { return entry.second.queue == queue; });
            if (tracked != queues_.end() && tracked->second.hadConsumers && !stillConsumed) {
                std::erase_if(queueAliases_, [&](const auto& alias) { return alias.second == queue; });
                queues_.erase(tracked);
            }
        }
        return result;
    });
}

void AmqpClient::Publish(std::string exchange, std::string routingKey, std::vector<std::uint8_t> body,
                         Done done) {
    if (!startError_.empty()) {
        Complete(done, AmqpResult::Failure(startError_));
        return;
    }
    // One job without a wrapped work function: publishing is the hot path of a burst.
    Enqueue([this, exchange = std::move(exchange), key = std::move(routingKey), body = std::move(body),
             done = std::move(done)]() mutable {
        AmqpResult result;
        try {
            if (blocked_ && connection_.IsOpen()) {
                result = AmqpResult::Failure("publish: connection blocked by the broker: " + blockedReason_);
            } else {
                result = connection_.Publish(exchange, key, body);
            }
        } catch (const std::exception& error) {
            result = AmqpResult::Failure(InternalError(error.what()));
        }
        Complete(done, std::move(result));
    });
}

void AmqpClient::Close(Done done) {
    Enqueue(std::move(done), [this] {
        recovering_ = false;
        settings_.reset();
        connection_.Close();
        Forget();
        return AmqpResult::Success();
    });
}

std::string AmqpClient::Resolve(const std::string& queue) const {
    auto tracked = queues_.find(FirstName(queue));
    return tracked == queues_.end() ? queue : tracked->second.current;
}

std::string AmqpClient::FirstName(const std::string& queue) const {
    auto alias = queueAliases_.find(queue);
    return alias == queueAliases_.end() ? queue : alias->second;
}

std::string AmqpClient::NewTag() {
    return "ludo.ctag." + std::to_string(nextTag_++);
}

void AmqpClient::Forget() {
    exchanges_.clear();
    queues_.clear();
    queueAliases_.clear();
    consumers_.clear();
    brokerTags_.clear();
    cancelledTags_.clear();
    blocked_ = false;
    blockedReason_.clear();
}

void AmqpClient::Run() {
    while (!stopping_) {
        RunJobs();
        if (stopping_) {
            break;
        }
        Wait();
        try {
            Service();
        } catch (...) {
            // A throwing handler must not end the session's thread; the frame it was given is lost.
        }
    }
    recovering_ = false;
    connection_.Close();
    Forget();
    UpdateState();
}

void AmqpClient::RunJobs() {
    std::deque<Job> batch;
    {
        std::lock_guard guard(jobsLock_);
        batch.swap(jobs_);
    }
    for (auto& job : batch) {
        try {
            job();
        } catch (...) {
            // Jobs report their own failures; this only keeps the thread alive.
        }
        if (connection_.Lost()) {
            OnLost();
        }
    }
}

void AmqpClient::Wait() {
    socketReadable_ = false;
    if (connection_.IsOpen() && connection_.HasBufferedInput()) {
        socketReadable_ = true;
        return;
    }
    int timeout = -1;
    auto now = Clock::now();
    if (connection_.IsOpen()) {
        timeout = static_cast<int>(kServiceInterval.count());
    } else if (recovering_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextRecovery_ - now).count();
        timeout = static_cast<int>(std::max<long long>(0, left));
    }
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {connection_.SocketFd(), POLLIN, 0}};
    nfds_t count = fds[1].fd >= 0 && connection_.IsOpen() ? 2 : 1;
    if (poll(fds, count, timeout) > 0) {
        if (fds[0].revents & POLLIN) {
            std::uint64_t counter = 0;
            [[maybe_unused]] auto got = read(wakeFd_, &counter, sizeof counter);
        }
        if (count == 2 && fds[1].revents != 0) {
            socketReadable_ = true;
        }
    }
}

void AmqpClient::Service() {
    auto now = Clock::now();
    if (connection_.IsOpen()) {
        if (socketReadable_) {
            lastInput_ = now;
        }
        connection_.ReadAvailable(listener_);
        auto cancelled = std::move(cancelledTags_);
        cancelledTags_.clear();
        for (const auto& tag : cancelled) {
            if (connection_.IsOpen()) {
                OnConsumerCancelled(tag);
            }
        }
        // The broker sends heartbeats, so silence for two of its intervals means the peer is gone even
        // when the socket does not say so.
        if (connection_.IsOpen() && settings_ && settings_->heartbeat.count() > 0 &&
            now - lastInput_ > 2 * settings_->heartbeat) {
            connection_.Drop();
            OnLostWith("no heartbeat from the broker");
            return;
        }
        if (connection_.Lost()) {
            OnLost();
        }
    } else if (recovering_ && now >= nextRecovery_) {
        TryRecover();
    }
    UpdateState();
}

void AmqpClient::OnLost() {
    OnLostWith(connection_.LostReason());
}

void AmqpClient::OnLostWith(std::string reason) {
    connection_.Drop();
    blocked_ = false;
    cancelledTags_.clear();
    if (settings_ && settings_->automaticRecovery) {
        recovering_ = true;
        nextRecovery_ = Clock::now() + settings_->recoveryInterval;
    } else {
        settings_.reset();
        Forget();
    }
    PostEvent({AmqpEvent::Kind::ConnectionLost, std::move(reason), {}});
}

void AmqpClient::TryRecover() {
    std::map<std::string, std::string> renamed;
    AmqpResult result;
    try {
        result = Rebuild(renamed);
    } catch (const std::exception& error) {
        result = AmqpResult::Failure(InternalError(error.what()));
    }
    if (result.ok) {
        recovering_ = false;
        lastInput_ = Clock::now();
        PostEvent({AmqpEvent::Kind::ConnectionRecovered, {}, std::move(renamed)});
        return;
    }
    connection_.Drop();
    nextRecovery_ = Clock::now() + settings_->recoveryInterval;
    PostEvent({AmqpEvent::Kind::RecoveryFailed, result.error, {}});
}

AmqpResult AmqpClient::Rebuild(std::map<std::string, std::string>& renamed) {
    AmqpResult result = connection_.Open(*settings_);
    if (!result.ok) {
        return result;
    }
    for (const auto& [name, type] : exchanges_) {
        if (result = connection_.DeclareExchange(name, type); !result.ok) {
            return result;
        }
    }
    brokerTags_.clear();
    for (auto& [name, queue] : queues_) {
        if (result = RebuildQueue(name, queue); !result.ok) {
            return result;
        }
        renamed[name] = queue.current;
    }
    // Consumers of queues this session did not declare come back on the same queue.
    for (auto& [tag, consumer] : consumers_) {
        if (queues_.count(consumer.queue) == 0) {
            std::string onWire = NewTag();
            if (result = connection_.Consume(consumer.queue, onWire); !result.ok) {
                return result;
            }
            consumer.brokerTag = onWire;
            brokerTags_[onWire] = tag;
        }
    }
    return AmqpResult::Success();
}

AmqpResult AmqpClient::RebuildQueue(const std::string& name, Queue& queue) {
    AmqpResult result = connection_.DeclareServerNamedQueue();
    if (!result.ok) {
        return result;
    }
    queue.current = result.value;
    queueAliases_[queue.current] = name;
    for (const auto& [exchange, key] : queue.bindings) {
        if (result = connection_.Bind(queue.current, exchange, key); !result.ok) {
            return result;
        }
    }
    for (auto& [tag, consumer] : consumers_) {
        if (consumer.queue != name) {
            continue;
        }
        std::string onWire = NewTag();
        if (result = connection_.Consume(queue.current, onWire); !result.ok) {
            return result;
        }
        consumer.brokerTag = onWire;
        brokerTags_[onWire] = tag;
    }
    return AmqpResult::Success();
}

// The broker cancels consumers when their queue goes away (deleted from outside, for instance). For a
// queue of this session that is a lost subscription, rebuilt at once on a fresh queue.
void AmqpClient::OnConsumerCancelled(const std::string& brokerTag) {
    auto known = brokerTags_.find(brokerTag);
    if (known == brokerTags_.end()) {
        return;
    }
    std::string tag = known->second;
    brokerTags_.erase(known);
    auto consumer = consumers_.find(tag);
    if (consumer == consumers_.end()) {
        return;
    }
    auto tracked = queues_.find(consumer->second.queue);
    if (tracked == queues_.end()) {
        consumers_.erase(consumer);
        PostEvent({AmqpEvent::Kind::ConsumerCancelled, tag, {}});
        return;
    }
    // Any consumer still on the old queue is stopped first, so that no message arrives twice once the
    // new queue is bound.
    for (auto& [otherTag, other] : consumers_) {
        if (other.queue == tracked->first && brokerTags_.erase(other.brokerTag) > 0) {
            connection_.Cancel(other.brokerTag);
        }
    }
    AmqpResult result = RebuildQueue(tracked->first, tracked->second);
    if (result.ok) {
        PostEvent({AmqpEvent::Kind::SubscriptionRecovered, {}, {{tracked->first, tracked->second.current}}});
    } else if (!connection_.Lost()) {
        PostEvent({AmqpEvent::Kind::RecoveryFailed, result.error, {}});
    }
}

void AmqpClient::OnDelivery(const AmqpDelivery& delivery) {
    std::shared_ptr<const DeliveryHandler> handler;
    {
        std::lock_guard guard(handlersLock_);
        handler = deliveryHandler_;
    }
    if (!handler) {
        return;
    }
    try {
        (*handler)(delivery);
    } catch (...) {
        // The handler belongs to the caller; its failure must not take the session down.
    }
}

}  // namespace ludo

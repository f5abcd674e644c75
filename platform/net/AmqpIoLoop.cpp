#include "platform/net/AmqpIoLoop.h"

#include <openssl/crypto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/Log.h"
#include "platform/engine/ThreadName.h"

namespace ludo {
namespace {

using Clock = std::chrono::steady_clock;

// The loop wakes at least this often while connected, so that heartbeats go out on time even when
// nothing else happens.
constexpr std::chrono::milliseconds kServiceInterval{500};

std::string InternalError(const char* what) {
    return std::string("internal error: ") + what;
}

// The threads of abandoned loops, which end on their own. Never destroyed, because a thread may still
// end while the process exits.
struct AbandonedThreads {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
};

AbandonedThreads& Abandoned() {
    static auto* threads = new AbandonedThreads;
    return *threads;
}

}  // namespace

AmqpIoLoop::AmqpIoLoop(PostQueue& mainLoop, std::weak_ptr<const void> receiver)
    : receiver_(std::move(receiver)), mainLoop_(&mainLoop) {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        // Without its wake-up descriptor the I/O thread could never hear of new work: it is not started,
        // and every operation fails at once with the reason.
        startError_ =
            std::string("cannot create the I/O thread's wake-up descriptor: ") + std::strerror(errno);
        Log::Error("AmqpClient: " + startError_);
    }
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
}

AmqpIoLoop::~AmqpIoLoop() {
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
}

void AmqpIoLoop::Start() {
    if (wakeFd_ < 0) {
        return;
    }
    std::lock_guard guard(lock_);
    try {
        std::thread thread([self = shared_from_this()]() mutable {
            ThreadName::Set("amqp-io");
            self->Run();
            // The loop may go with this reference; the count drops only after that, so that a wait for
            // the abandoned threads also waits for what they own.
            self.reset();
            // OpenSSL keeps state per thread (its error queue) that it frees when the thread ends; a
            // detached thread may end after the process's exit checks, so it goes here.
            OPENSSL_thread_stop();
            AbandonedThreads& threads = Abandoned();
            {
                std::lock_guard counted(threads.lock);
                --threads.running;
            }
            threads.ended.notify_all();
        });
        threadId_ = thread.get_id();
        thread.detach();
        started_ = true;
    } catch (const std::exception& error) {
        startError_ = std::string("cannot start the I/O thread: ") + error.what();
        Log::Error("AmqpClient: " + startError_);
    }
}

void AmqpIoLoop::Abandon() {
    // The completions and operations left behind go here, on the caller's thread, after the locks.
    std::deque<Job> dropped;
    Done running;
    {
        std::lock_guard guard(lock_);
        mainLoop_ = nullptr;
        running = std::move(running_);
        running_ = nullptr;
        for (auto job = jobs_.begin(); job != jobs_.end();) {
            if (job->runsWhenAbandoned) {
                dropped.push_back(Job{{}, std::move(job->done), false});
                job->done = nullptr;
                ++job;
            } else {
                dropped.push_back(std::move(*job));
                job = jobs_.erase(job);
            }
        }
        if (started_) {
            {
                std::lock_guard counted(Abandoned().lock);
                ++Abandoned().running;
            }
            // The session closes once the loop is left (see Run).
            jobs_.push_back(Job{[this] {
                                    stopping_ = true;
                                    return AmqpResult::Success();
                                },
                                {},
                                true});
        }
    }
    Wake();
    std::shared_ptr<const DeliveryHandler> delivery;
    std::shared_ptr<const EventHandler> events;
    std::unique_lock call(deliveryCall_, std::defer_lock);
    if (std::this_thread::get_id() != threadId_) {
        call.lock();
    }
    std::lock_guard guard(handlersLock_);
    delivery = std::move(deliveryHandler_);
    events = std::move(eventHandler_);
}

bool AmqpIoLoop::WaitForAbandoned(std::chrono::milliseconds timeout) {
    AbandonedThreads& threads = Abandoned();
    std::unique_lock guard(threads.lock);
    return threads.ended.wait_for(guard, timeout, [&] { return threads.running == 0; });
}

void AmqpIoLoop::SetDeliveryHandler(DeliveryHandler handler) {
    auto shared = handler ? std::make_shared<const DeliveryHandler>(std::move(handler)) : nullptr;
    // A call in progress ends first, unless this is that call replacing its own handler.
    std::unique_lock call(deliveryCall_, std::defer_lock);
    if (std::this_thread::get_id() != threadId_) {
        call.lock();
    }
    std::lock_guard guard(handlersLock_);
    deliveryHandler_.swap(shared);
}

void AmqpIoLoop::SetEventHandler(EventHandler handler) {
    auto shared = handler ? std::make_shared<const EventHandler>(std::move(handler)) : nullptr;
    std::lock_guard guard(handlersLock_);
    eventHandler_.swap(shared);
}

// Only the job that finds the queue empty wakes the I/O thread: the thread takes jobs until the queue is
// empty, so the jobs behind the first one need no wake-up of their own.
void AmqpIoLoop::Enqueue(Job job) {
    bool wake = false;
    {
        std::lock_guard guard(lock_);
        if (!started_) {
            if (job.done && mainLoop_ != nullptr) {
                mainLoop_->Post(receiver_, [done = std::move(job.done), error = startError_] {
                    done(AmqpResult::Failure(error));
                });
            }
            return;
        }
        wake = jobs_.empty();
        jobs_.push_back(std::move(job));
    }
    if (wake) {
        Wake();
    }
}

void AmqpIoLoop::Wake() {
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
    }
}

void AmqpIoLoop::Run() {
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

void AmqpIoLoop::RunJobs() {
    while (!stopping_) {
        Work work;
        {
            std::lock_guard guard(lock_);
            if (jobs_.empty()) {
                return;
            }
            work = std::move(jobs_.front().work);
            running_ = std::move(jobs_.front().done);
            jobs_.pop_front();
        }
        const bool channelWasOpen = connection_.ChannelOpen();
        AmqpResult result;
        try {
            result = work();
        } catch (const std::exception& error) {
            result = AmqpResult::Failure(InternalError(error.what()));
        } catch (...) {
            result = AmqpResult::Failure(InternalError("unknown"));
        }
        // The broker answers a refused operation (a bind without the permission, say) by closing the
        // channel; the owner hears of it as of a channel closed while it was idle.
        std::string closedBy = channelWasOpen && connection_.IsOpen() && !connection_.ChannelOpen()
                                   ? result.error
                                   : std::string();
        Complete(std::move(result));
        if (!closedBy.empty()) {
            PostEvent({AmqpEvent::Kind::ChannelClosed, std::move(closedBy), {}});
        }
        if (connection_.Lost()) {
            OnLost();
        }
    }
}

// The completion goes to the main loop with the result; once the loop is abandoned it is already gone.
void AmqpIoLoop::Complete(AmqpResult result) {
    // The state queries must already tell the new state when the completion runs.
    UpdateState();
    std::lock_guard guard(lock_);
    Done done = std::move(running_);
    running_ = nullptr;
    if (done && mainLoop_ != nullptr) {
        mainLoop_->Post(receiver_, [done = std::move(done), result = std::move(result)] { done(result); });
    }
}

void AmqpIoLoop::PostEvent(AmqpEvent event) {
    UpdateState();
    std::lock_guard guard(lock_);
    if (mainLoop_ == nullptr) {
        return;
    }
    std::shared_ptr<const EventHandler> handler;
    {
        std::lock_guard handlers(handlersLock_);
        handler = eventHandler_;
    }
    if (handler) {
        mainLoop_->Post(receiver_,
                        [handler = std::move(handler), event = std::move(event)] { (*handler)(event); });
    }
}

void AmqpIoLoop::UpdateState() {
    connectionOpen_ = connection_.IsOpen();
    channelOpen_ = connection_.ChannelOpen();
}

void AmqpIoLoop::Connect(AmqpSettings settings, Done done) {
    Enqueue(Job{[this, settings = std::move(settings)] {
                    connection_.Close();
                    Forget();
                    recovering_ = false;
                    settings_.reset();
                    AmqpResult result = connection_.Open(settings);
                    if (result.ok) {
                        settings_ = settings;
                        nodes_ = {{settings.host, settings.port}};
                        nodes_.insert(nodes_.end(), settings.otherNodes.begin(), settings.otherNodes.end());
                        node_ = 0;
                        lastInput_ = Clock::now();
                    }
                    return result;
                },
                std::move(done)});
}

void AmqpIoLoop::DeclareExchange(std::string name, std::string type, Done done) {
    Enqueue(Job{[this, name = std::move(name), type = std::move(type)] {
                    AmqpResult result = DeclareOrFindExchange(name, type);
                    if (result.ok) {
                        auto known =
                            std::find_if(exchanges_.begin(), exchanges_.end(),
                                         [&](const auto& exchange) { return exchange.first == name; });
                        if (known == exchanges_.end()) {
                            exchanges_.emplace_back(name, type);
                        }
                    }
                    return result;
                },
                std::move(done)});
}

void AmqpIoLoop::DeclareQueue(Done done) {
    Enqueue(Job{[this] {
                    AmqpResult result = connection_.DeclareServerNamedQueue();
                    if (result.ok) {
                        queues_[result.value] = Queue{result.value, {}, false};
                        queueAliases_[result.value] = result.value;
                    }
                    return result;
                },
                std::move(done)});
}

void AmqpIoLoop::DeclareQuorumQueue(std::string name, std::int64_t messageTtlMs, Done done) {
    // Not tracked among the session's own queues: the broker keeps it, with its bindings, and a
    // recovery only brings its consumers back.
    Enqueue(Job{[this, name = std::move(name), messageTtlMs] {
                    return connection_.DeclareQuorumQueue(name, messageTtlMs);
                },
                std::move(done)});
}

void AmqpIoLoop::Bind(std::string queue, std::string exchange, std::string routingKey, Done done) {
    Enqueue(
        Job{[this, queue = std::move(queue), exchange = std::move(exchange), key = std::move(routingKey)] {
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
            },
            std::move(done)});
}

void AmqpIoLoop::Unbind(std::string queue, std::string exchange, std::string routingKey, Done done) {
    Enqueue(
        Job{[this, queue = std::move(queue), exchange = std::move(exchange), key = std::move(routingKey)] {
                AmqpResult result = connection_.Unbind(Resolve(queue), exchange, key);
                auto tracked = queues_.find(FirstName(queue));
                if (result.ok && tracked != queues_.end()) {
                    std::erase(tracked->second.bindings, std::pair<std::string, std::string>{exchange, key});
                }
                return result;
            },
            std::move(done)});
}

void AmqpIoLoop::Consume(std::string queue, Done done) {
    Enqueue(Job{[this, queue = std::move(queue)] {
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
                },
                std::move(done)});
}

void AmqpIoLoop::Cancel(std::string consumerTag, Done done) {
    Enqueue(Job{[this, tag = std::move(consumerTag)] {
                    auto consumer = consumers_.find(tag);
                    std::string onWire = consumer == consumers_.end() ? tag : consumer->second.brokerTag;
                    AmqpResult result = connection_.Cancel(onWire);
                    if (result.ok && consumer != consumers_.end()) {
                        std::string queue = consumer->second.queue;
                        brokerTags_.erase(onWire);
                        consumers_.erase(consumer);
                        // The broker deletes an auto-deleted queue with its last consumer, so there is
                        // nothing left to rebuild for it.
                        auto tracked = queues_.find(queue);
                        bool stillConsumed =
                            std::any_of(consumers_.begin(), consumers_.end(),
                                        [&](const auto& entry) { return entry.second.queue == queue; });
                        if (tracked != queues_.end() && tracked->second.hadConsumers && !stillConsumed) {
                            std::erase_if(queueAliases_,
                                          [&](const auto& alias) { return alias.second == queue; });
                            queues_.erase(tracked);
                        }
                    }
                    return result;
                },
                std::move(done)});
}

void AmqpIoLoop::Publish(std::string exchange, std::string routingKey, std::vector<std::uint8_t> body,
                         Done done) {
    Enqueue(Job{[this, exchange = std::move(exchange), key = std::move(routingKey), body = std::move(body)] {
                    if (blocked_ && connection_.IsOpen()) {
                        return AmqpResult::Failure("publish: connection blocked by the broker: " +
                                                   blockedReason_);
                    }
                    return connection_.Publish(exchange, key, body);
                },
                std::move(done), true});
}

void AmqpIoLoop::Close(Done done) {
    Enqueue(Job{[this] {
                    recovering_ = false;
                    settings_.reset();
                    connection_.Close();
                    Forget();
                    return AmqpResult::Success();
                },
                std::move(done)});
}

// A user that may use the exchange but not configure it (a game's player) is refused the declare, and
// the broker closes the channel for it. The exchange is then looked for on a new channel: a passive
// declare needs no permission and fails only when the exchange does not exist. Any other refusal (a
// different type, say) stands.
AmqpResult AmqpIoLoop::DeclareOrFindExchange(const std::string& name, const std::string& type) {
    AmqpResult declared = connection_.DeclareExchange(name, type);
    if (declared.ok || declared.replyCode != AmqpResult::kAccessRefused || !connection_.IsOpen()) {
        return declared;
    }
    if (AmqpResult reopened = connection_.ReopenChannel(); !reopened.ok) {
        return reopened;
    }
    AmqpResult found = connection_.DeclareExchange(name, type, true);
    if (!found.ok) {
        found.error = declared.error + "; " + found.error;
        return found;
    }
    Log::Debug("AMQP: may not declare the exchange " + name + "; it exists and is used as it is");
    return found;
}

std::string AmqpIoLoop::Resolve(const std::string& queue) const {
    auto tracked = queues_.find(FirstName(queue));
    return tracked == queues_.end() ? queue : tracked->second.current;
}

std::string AmqpIoLoop::FirstName(const std::string& queue) const {
    auto alias = queueAliases_.find(queue);
    return alias == queueAliases_.end() ? queue : alias->second;
}

std::string AmqpIoLoop::NewTag() {
    return "ludo.ctag." + std::to_string(nextTag_++);
}

void AmqpIoLoop::Forget() {
    exchanges_.clear();
    queues_.clear();
    queueAliases_.clear();
    consumers_.clear();
    brokerTags_.clear();
    cancelledTags_.clear();
    blocked_ = false;
    blockedReason_.clear();
}

void AmqpIoLoop::Wait() {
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

void AmqpIoLoop::Service() {
    if (connection_.IsOpen()) {
        connection_.ReadAvailable(listener_);
        // Stamped once the reading is done: a burst of big deliveries can keep the handler busy for
        // longer than the heartbeat limit, and that time is input, not silence.
        const auto now = Clock::now();
        if (socketReadable_) {
            lastInput_ = now;
        }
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
    } else if (recovering_ && Clock::now() >= nextRecovery_) {
        TryRecover();
    }
    UpdateState();
}

void AmqpIoLoop::OnLost() {
    OnLostWith(connection_.LostReason());
}

void AmqpIoLoop::OnLostWith(std::string reason) {
    connection_.Drop();
    blocked_ = false;
    cancelledTags_.clear();
    if (settings_ && settings_->automaticRecovery) {
        recovering_ = true;
        NextNode();
        nextRecovery_ = Clock::now() + settings_->recoveryInterval;
    } else {
        settings_.reset();
        Forget();
    }
    PostEvent({AmqpEvent::Kind::ConnectionLost, std::move(reason), {}});
}

void AmqpIoLoop::TryRecover() {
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
    NextNode();
    nextRecovery_ = Clock::now() + settings_->recoveryInterval;
    PostEvent({AmqpEvent::Kind::RecoveryFailed, result.error, {}});
}

void AmqpIoLoop::NextNode() {
    if (nodes_.size() < 2) {
        return;
    }
    node_ = (node_ + 1) % nodes_.size();
    settings_->host = nodes_[node_].first;
    settings_->port = nodes_[node_].second;
}

AmqpResult AmqpIoLoop::Rebuild(std::map<std::string, std::string>& renamed) {
    AmqpResult result = connection_.Open(*settings_);
    if (!result.ok) {
        return result;
    }
    for (const auto& [name, type] : exchanges_) {
        if (result = DeclareOrFindExchange(name, type); !result.ok) {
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

AmqpResult AmqpIoLoop::RebuildQueue(const std::string& name, Queue& queue) {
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
void AmqpIoLoop::OnConsumerCancelled(const std::string& brokerTag) {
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

void AmqpIoLoop::OnDelivery(const AmqpDelivery& delivery) {
    std::lock_guard call(deliveryCall_);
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

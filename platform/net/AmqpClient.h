#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpConnection.h"
#include "platform/net/AmqpDelivery.h"
#include "platform/net/AmqpEvent.h"
#include "platform/net/AmqpResult.h"
#include "platform/net/AmqpSettings.h"

namespace ludo {

// An AMQP 0-9-1 session on one connection and one channel, run by its own I/O thread. Operations are
// queued to that thread and carried out one after the other, in the order they were called; their
// completions and the session's events are posted to the main loop. Deliveries go to the delivery
// handler on the I/O thread. After a lost connection the session rebuilds itself: connection, channel,
// exchanges, server-named queues (under new names), bindings and consumers.
class AmqpClient {
  public:
    using Done = std::function<void(const AmqpResult&)>;
    using DeliveryHandler = std::function<void(const AmqpDelivery&)>;
    using EventHandler = std::function<void(const AmqpEvent&)>;

    // Completions and events are posted to `mainLoop` for `receiver`; they are dropped once the
    // receiver is gone.
    AmqpClient(PostQueue& mainLoop, std::weak_ptr<const void> receiver);
    AmqpClient(const AmqpClient&) = delete;
    AmqpClient& operator=(const AmqpClient&) = delete;
    // Lets the operations already queued run, closes the session and waits for the I/O thread.
    ~AmqpClient();

    // Called on the I/O thread for every delivery; may be set or replaced from any thread.
    void SetDeliveryHandler(DeliveryHandler handler);
    // Called on the main loop.
    void SetEventHandler(EventHandler handler);

    // Opens connection and channel. A session that is already open is closed first, so the new settings
    // take effect. A failed connect is not retried; recovery starts only once a session was up.
    void Connect(AmqpSettings settings, Done done);
    // Durable, not auto-deleted, no arguments.
    void DeclareExchange(std::string name, std::string type, Done done);
    // A queue with a name chosen by the broker, exclusive and auto-deleted; the name is the value.
    void DeclareQueue(Done done);
    void Bind(std::string queue, std::string exchange, std::string routingKey, Done done);
    void Unbind(std::string queue, std::string exchange, std::string routingKey, Done done);
    // A consumer with automatic acknowledgement; its tag is the value and stays valid across recoveries.
    void Consume(std::string queue, Done done);
    void Cancel(std::string consumerTag, Done done);
    // Not mandatory, empty message properties. `done` may be empty.
    void Publish(std::string exchange, std::string routingKey, std::vector<std::uint8_t> body,
                 Done done = {});
    // Closes channel and connection and stops recovery. `done` always runs, whatever the state.
    void Close(Done done);

    // Safe from any thread.
    bool IsConnectionOpen() const { return connectionOpen_.load(); }
    bool IsChannelOpen() const { return channelOpen_.load(); }

  private:
    struct Queue {
        std::string current;
        std::vector<std::pair<std::string, std::string>> bindings;  // exchange, routing key
        bool hadConsumers = false;
    };
    struct Consumer {
        std::string queue;      // the name first handed out
        std::string brokerTag;  // the tag on the wire, new after the broker cancelled the consumer
    };
    using Job = std::function<void()>;
    using Work = std::function<AmqpResult()>;

    void Enqueue(Job job);
    void Enqueue(Done done, Work work);
    void Run();
    void RunJobs();
    void Wait();
    void Service();
    void Complete(Done& done, AmqpResult result);
    void PostEvent(AmqpEvent event);
    void UpdateState();

    std::string Resolve(const std::string& queue) const;
    std::string FirstName(const std::string& queue) const;
    std::string NewTag();
    void Forget();
    void OnLost();
    void OnLostWith(std::string reason);
    void TryRecover();
    AmqpResult Rebuild(std::map<std::string, std::string>& renamed);
    AmqpResult RebuildQueue(const std::string& name, Queue& queue);
    void OnConsumerCancelled(const std::string& brokerTag);
    void OnDelivery(const AmqpDelivery& delivery);

    PostQueue& mainLoop_;
    std::weak_ptr<const void> receiver_;
    std::atomic<bool> connectionOpen_{false};
    std::atomic<bool> channelOpen_{false};

    std::mutex jobsLock_;
    std::deque<Job> jobs_;
    int wakeFd_ = -1;
    std::string startError_;  // set once by the constructor when the I/O thread could not start
    bool stopping_ = false;   // I/O thread only

    std::mutex handlersLock_;
    std::shared_ptr<const DeliveryHandler> deliveryHandler_;
    std::shared_ptr<const EventHandler> eventHandler_;

    // Everything below belongs to the I/O thread.
    AmqpConnection connection_;
    AmqpConnection::Listener listener_;
    std::optional<AmqpSettings> settings_;
    bool recovering_ = false;
    std::chrono::steady_clock::time_point nextRecovery_;
    std::chrono::steady_clock::time_point lastInput_;
    bool socketReadable_ = false;
    std::vector<std::string> cancelledTags_;
    bool blocked_ = false;
    std::string blockedReason_;
    std::vector<std::pair<std::string, std::string>> exchanges_;  // name, type
    std::map<std::string, Queue> queues_;                         // by the name first handed out
    std::map<std::string, std::string> queueAliases_;             // current name -> first name
    std::map<std::string, Consumer> consumers_;                   // by the tag handed out
    std::map<std::string, std::string> brokerTags_;               // tag on the wire -> tag handed out
    std::uint64_t nextTag_ = 1;

    std::thread thread_;
};

}  // namespace ludo

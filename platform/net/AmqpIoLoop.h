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

// The I/O thread of one AmqpClient and everything that thread owns: the connection, the queued
// operations and what recovery needs. The client and the thread share it, so that a client destroyed on
// the main loop hands the close to the thread and returns at once. From then on nothing the thread does
// reaches the main loop or the client's handlers, and every completion the client left behind is
// destroyed on the thread that destroyed the client.
class AmqpIoLoop : public std::enable_shared_from_this<AmqpIoLoop> {
  public:
    using Done = std::function<void(const AmqpResult&)>;
    using DeliveryHandler = std::function<void(const AmqpDelivery&)>;
    using EventHandler = std::function<void(const AmqpEvent&)>;

    AmqpIoLoop(PostQueue& mainLoop, std::weak_ptr<const void> receiver);
    AmqpIoLoop(const AmqpIoLoop&) = delete;
    AmqpIoLoop& operator=(const AmqpIoLoop&) = delete;
    ~AmqpIoLoop();

    // Starts the thread; it keeps the loop alive until it ends.
    void Start();
    // Lets the queued publishes go out, then closes the session and ends the thread, without waiting
    // for any of it. Waits only for a delivery handler call in progress, so that the handler is never
    // called once this returns. Called once, by the client's destructor.
    void Abandon();
    // Waits until the threads of every abandoned loop have ended, or `timeout` passed; true when none
    // is left. For a process that is about to exit, and for tests.
    static bool WaitForAbandoned(std::chrono::milliseconds timeout);

    void SetDeliveryHandler(DeliveryHandler handler);
    void SetEventHandler(EventHandler handler);

    void Connect(AmqpSettings settings, Done done);
    void DeclareExchange(std::string name, std::string type, Done done);
    void DeclareQueue(Done done);
    void DeclareQuorumQueue(std::string name, std::int64_t messageTtlMs, Done done);
    void Bind(std::string queue, std::string exchange, std::string routingKey, Done done);
    void Unbind(std::string queue, std::string exchange, std::string routingKey, Done done);
    void Consume(std::string queue, Done done);
    void Cancel(std::string consumerTag, Done done);
    void Publish(std::string exchange, std::string routingKey, std::vector<std::uint8_t> body, Done done);
    void Close(Done done);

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
    using Work = std::function<AmqpResult()>;
    struct Job {
        Work work;
        Done done;
        // Publishes still go out after the client is gone; every other operation is of no use then.
        bool runsWhenAbandoned = false;
    };

    void Enqueue(Job job);
    void Wake();
    void Run();
    void RunJobs();
    void Wait();
    void Service();
    void Complete(AmqpResult result);
    void PostEvent(AmqpEvent event);
    void UpdateState();

    AmqpResult DeclareOrFindExchange(const std::string& name, const std::string& type);
    std::string Resolve(const std::string& queue) const;
    std::string FirstName(const std::string& queue) const;
    std::string NewTag();
    void Forget();
    void OnLost();
    void OnLostWith(std::string reason);
    void TryRecover();
    // The settings' host and port become the next node's.
    void NextNode();
    AmqpResult Rebuild(std::map<std::string, std::string>& renamed);
    AmqpResult RebuildQueue(const std::string& name, Queue& queue);
    void OnConsumerCancelled(const std::string& brokerTag);
    void OnDelivery(const AmqpDelivery& delivery);

    const std::weak_ptr<const void> receiver_;
    std::atomic<bool> connectionOpen_{false};
    std::atomic<bool> channelOpen_{false};
    std::thread::id threadId_;

    // Guards the queue, the completion of the job that runs and the way to the main loop, which goes
    // when the loop is abandoned.
    std::mutex lock_;
    std::deque<Job> jobs_;
    Done running_;
    PostQueue* mainLoop_;
    bool started_ = false;
    // Why the thread did not start; every operation then fails with it.
    std::string startError_;
    int wakeFd_ = -1;

    // Held while the delivery handler runs, so that replacing or dropping it waits for the call.
    std::mutex deliveryCall_;
    std::mutex handlersLock_;
    std::shared_ptr<const DeliveryHandler> deliveryHandler_;
    std::shared_ptr<const EventHandler> eventHandler_;

    // Everything below belongs to the I/O thread.
    bool stopping_ = false;
    AmqpConnection connection_;
    AmqpConnection::Listener listener_;
    std::optional<AmqpSettings> settings_;
    // The nodes a recovery goes round, the one of the settings first, and the one now in use.
    std::vector<std::pair<std::string, int>> nodes_;
    std::size_t node_ = 0;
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
};

}  // namespace ludo

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpDelivery.h"
#include "platform/net/AmqpEvent.h"
#include "platform/net/AmqpResult.h"
#include "platform/net/AmqpSettings.h"

namespace ludo {

class AmqpIoLoop;

// An AMQP 0-9-1 session on one connection and one channel (replaced by a new one only where a declare
// the broker refused is retried passively), run by its own I/O thread. Operations are
// queued to that thread and carried out one after the other, in the order they were called; their
// completions and the session's events are posted to the main loop. Deliveries go to the delivery
// handler on the I/O thread. With automatic recovery on, a lost connection is rebuilt by the session
// itself: connection, channel, exchanges, server-named queues (under new names), bindings and consumers.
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
    // Returns at once and leaves the close to the I/O thread: the publishes already queued go out, the
    // other queued operations are dropped, then the session closes and the thread ends on its own. No
    // completion, event or delivery of this client reaches anyone after this, and the main loop may go.
    ~AmqpClient();

    // Waits until the I/O threads of destroyed clients have closed their sessions and ended, or
    // `timeout` passed; true when none is left. For a process about to exit, and for tests.
    static bool WaitForClosedSessions(std::chrono::milliseconds timeout);

    // Called on the I/O thread for every delivery; may be set or replaced from any thread. Once it
    // returns, the handler it replaced is no longer running (unless the handler replaced itself).
    void SetDeliveryHandler(DeliveryHandler handler);
    // Called on the main loop.
    void SetEventHandler(EventHandler handler);

    // Opens connection and channel. A session that is already open is closed first, so the new settings
    // take effect, and whatever recovery was under way stops. A failed connect is not retried; recovery
    // starts only once a session was up.
    void Connect(AmqpSettings settings, Done done);
    // Durable, not auto-deleted, no arguments. A user who may not configure the exchange (refused with
    // 403) uses it as it is when it exists: the session goes on on a new channel.
    void DeclareExchange(std::string name, std::string type, Done done);
    // A queue with a name chosen by the broker, exclusive and auto-deleted; the name is the value.
    void DeclareQueue(Done done);
    // A durable quorum queue of this name that several connections share (their consumers take turns
    // with its messages); the broker keeps it, with its bindings, across restarts and, on a cluster,
    // the loss of a minority of its nodes. Its messages expire after `messageTtlMs` unread. A recovery
    // brings its consumers back on it. The name is the value.
    void DeclareQuorumQueue(std::string name, std::int64_t messageTtlMs, Done done);
    void Bind(std::string queue, std::string exchange, std::string routingKey, Done done);
    void Unbind(std::string queue, std::string exchange, std::string routingKey, Done done);
    // A consumer with automatic acknowledgement; its tag is the value and stays valid across recoveries.
    void Consume(std::string queue, Done done);
    void Cancel(std::string consumerTag, Done done);
    // Not mandatory, empty message properties. `done` may be empty. The broker refuses a publish it does
    // not permit by closing the channel later: the ChannelClosed event tells.
    void Publish(std::string exchange, std::string routingKey, std::vector<std::uint8_t> body,
                 Done done = {});
    // Closes channel and connection and stops recovery. `done` always runs, whatever the state.
    void Close(Done done);

    // Safe from any thread.
    bool IsConnectionOpen() const;
    bool IsChannelOpen() const;

  private:
    std::shared_ptr<AmqpIoLoop> loop_;
};

}  // namespace ludo

#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/AmqpDelivery.h"
#include "platform/net/AmqpResult.h"
#include "platform/net/AmqpSettings.h"

struct amqp_connection_state_t_;

namespace ludo {

class AmqpLibrary;

// One rabbitmq-c connection with its one channel, used from a single thread. Every call returns at
// once with its outcome; a call that finds the connection dead marks it lost, and the owner decides
// what follows. A channel that the broker closed (a refused operation) can be replaced by a new one on
// the same connection.
class AmqpConnection {
  public:
    // What arrives from the broker on its own, reported by ReadAvailable.
    struct Listener {
        std::function<void(const AmqpDelivery&)> delivery;
        std::function<void(std::string_view consumerTag)> consumerCancelled;
        std::function<void(std::string_view reason)> blocked;
        std::function<void()> unblocked;
        std::function<void(std::string_view reason)> channelClosed;
    };

    AmqpConnection() = default;
    AmqpConnection(const AmqpConnection&) = delete;
    AmqpConnection& operator=(const AmqpConnection&) = delete;
    ~AmqpConnection();

    // Opens the socket (TLS when asked), logs in and opens the channel.
    AmqpResult Open(const AmqpSettings& settings);
    // Closes channel and connection with their handshakes when they are still up, then frees all.
    void Close();
    // Frees everything without talking to the broker.
    void Drop();

    bool IsOpen() const { return state_ != nullptr && !lost_; }
    bool ChannelOpen() const { return IsOpen() && channelOpen_; }
    bool Lost() const { return lost_; }
    const std::string& LostReason() const { return lostReason_; }

    // Opens a new channel in place of the one the broker closed; the connection must still be open.
    AmqpResult ReopenChannel();

    // A passive declare only asks whether the exchange exists, which needs no permission on it.
    AmqpResult DeclareExchange(const std::string& name, const std::string& type, bool passive = false);
    AmqpResult DeclareServerNamedQueue();
    // A durable quorum queue of this name whose messages expire after `messageTtlMs`.
    AmqpResult DeclareQuorumQueue(const std::string& name, std::int64_t messageTtlMs);
    AmqpResult Bind(const std::string& queue, const std::string& exchange, const std::string& key);
    AmqpResult Unbind(const std::string& queue, const std::string& exchange, const std::string& key);
    AmqpResult Consume(const std::string& queue, const std::string& tag);
    AmqpResult Cancel(const std::string& tag);
    AmqpResult Publish(const std::string& exchange, const std::string& key,
                       std::span<const std::uint8_t> body);

    // The socket to wait on, or -1.
    int SocketFd() const;
    // Input that the library already holds, so waiting on the socket would miss it.
    bool HasBufferedInput() const;
    // Handles every frame that can be read without waiting, and lets the library send a heartbeat when
    // one is due. Returns false when the connection was lost on the way.
    bool ReadAvailable(const Listener& listener);

  private:
    AmqpResult Check(std::string_view what);
    AmqpResult ChannelReady(std::string_view what) const;
    void MarkLost(std::string reason);
    bool HandleFrame(const void* frame, const Listener& listener);

    // Set by Open; every handle below is the library's.
    const AmqpLibrary* amqp_ = nullptr;
    amqp_connection_state_t_* state_ = nullptr;
    // Each channel gets a number of its own, so that nothing late of a closed one is taken for the new.
    std::uint16_t channel_ = 1;
    bool channelOpen_ = false;
    bool lost_ = false;
    std::string lostReason_;
};

}  // namespace ludo

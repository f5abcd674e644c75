#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the game screen needs from the broker session: connecting, subscribing the player's and the
// table's routing keys, publishing requests and the two callbacks it attaches while it is active. The
// application's session object is reached through this, so the game screen can be run against a
// recording session as well.
class BrokerSession {
  public:
    // Called on the broker's delivery thread with a copy of the body and the delivery's routing key.
    using MessageCallback = std::function<void(std::vector<std::uint8_t> body, std::string routingKey)>;
    // Whether a subscription was made, and otherwise why not.
    using Subscribed = std::function<void(bool ok, const std::string& error)>;

    virtual ~BrokerSession() = default;

    // `connect` runs on the main loop once the session is up (at once when it already is).
    virtual void Connect(std::function<void()> connect) = 0;
    // Replaces the subscription by a fresh queue bound to the current keys; `onSubscribed` runs on the
    // main loop once that has worked or failed.
    virtual void SubscribeQueue(Subscribed onSubscribed) = 0;
    // The table key is set and bound in the current subscription.
    virtual bool PublicChannelIsConnected() = 0;
    // Compresses and publishes one request text. False when it could not be handed to an open channel:
    // the request is lost. A publish the broker refuses later is not reported here.
    virtual bool SendMessage(const std::string& message) = 0;

    virtual std::string GetPlayerRoutingKey() const = 0;
    virtual void SetPlayerRoutingKey(const std::string& key) = 0;
    virtual std::string GetTableRoutingKey() const = 0;
    virtual void SetTableRoutingKey(const std::string& key) = 0;

    // Empty functions remove the callbacks.
    virtual void SetMessageCallback(MessageCallback callback) = 0;
    virtual void SetConnectCallback(std::function<void()> callback) = 0;
    // Whether the game screen wants a connection (it turns the session's reconnect watchdog on).
    virtual void SetConnectionStarted(bool started) = 0;
    // Whether the session is up now: connected, with its channel open.
    virtual bool IsConnected() const = 0;

    // Cancels every consumer and forgets the keys.
    virtual void UnSubscribeAll() = 0;
    // Shuts the session down; `closed` runs on the main loop at the end, whatever happened on the way.
    virtual void CloseAsync(std::function<void()> closed) = 0;
};

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "platform/NetworkReachability.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SharedCallback.h"
#include "platform/engine/ViewObject.h"
#include "platform/net/AmqpClient.h"
#include "platform/net/AmqpSettings.h"

// The client's one session with the game broker: connects with the launch record's settings, declares
// the game exchange, binds one private queue to the player's and the table's routing keys, hands every
// delivery to the message callback, publishes requests, watches the connection and reconnects. One
// object for the whole run, kept across scene changes.
//
// Every operation is asynchronous and started from the main loop; completions run on the main loop, and
// only while the session object lives. Subscribing, unsubscribing, connecting and closing run one after
// the other in the order they were asked for, so that a subscription never mixes with the one it
// replaces.
class RabbitMQClient : public ludo::Behaviour {
  public:
    using MessageCallback = ludo::SharedCallback<std::vector<std::uint8_t>, std::string>;
    using Callback = std::function<void()>;
    using TaskDone = std::function<void(bool ok, const std::string& error)>;

    static constexpr const char* kRequestRoutingKey = "BroadCast_PublicChannel";
    static constexpr const char* kPrivateKeyPrefix = "BroadCast_Private_";
    static constexpr const char* kPublicKeyPrefix = "BroadCast_Public_";

    static RabbitMQClient* Instance;

    std::string message_RoutingKey = kRequestRoutingKey;
    std::string player_RoutingKey;
    std::string table_RoutingKey;
    // Called on the delivery thread with a copy of the body and the delivery's routing key. May be set
    // and cleared from the main loop while deliveries arrive.
    MessageCallback messageCallback;
    Callback connectCallback;
    std::optional<ludo::AmqpSettings> factory;
    std::unique_ptr<ludo::AmqpClient> connection;
    // The one channel of `connection`, present from a successful connect until the session is closed.
    ludo::AmqpClient* channel = nullptr;
    bool reconnecting = false;
    bool isConnected = false;
    bool isConnectionStarted = false;
    std::string queueName;
    std::map<std::string, std::string> consumerMap;
    std::vector<std::string> routingKeys;
    ludo::Handle<ludo::ViewObject> network_Obj;
    std::string RMQ_Exchange = "Ludo_Quorvel";
    std::string RMQ_ExchangeType = "direct";
    bool RMQ_SSLEnable = true;
    bool isconn = false;
    float reconnectDelay = 3;
    float reconnectTimer = 0;

    // Settings of this build rather than of the launch record. Extra certificate authorities trusted
    // beside the system's (for a private broker); empty trusts the system's only.
    std::string trustedCaFile;
    // Where the watchdog learns whether the device has a network; none counts as always reachable.
    std::shared_ptr<ludo::NetworkReachability> reachability;

    RabbitMQClient() = default;
    ~RabbitMQClient() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // `connect` runs on the main loop once the session is up; it does not run when the connect fails.
    void Connect(Callback connect);
    // `onSubscribed` hears whether the subscription was made, and otherwise why not.
    void SubscribeQueue(TaskDone onSubscribed = {});
    void UnSubscribeAll(TaskDone done = {});
    // Unbinds one full key from the queue and cancels its consumer; `routingKeys` keeps the key.
    void UnSubscribeSingle(const std::string& routingKey, Callback onUnSubscribed = {});
    // `action` always runs, once the session is shut down, whatever happened on the way.
    void CloseAsync(Callback action = {});
    // False when the request could not be handed to an open channel (it is lost); a publish that fails
    // later is only logged.
    bool SendMessage(const std::string& message);

    bool IsSubscribed(const std::string& routingKey) const;
    bool PublicChannelIsConnected() const;
    bool IsValid() const;

    // The connection settings of a launch record's broker block, with the AMQP layer's own recovery on
    // (5 s apart), as the tools use them. The session's connects turn that recovery off: the watchdog
    // is the session's one way back, and a recovery beside it would bring the connection back
    // unannounced, on a queue the session does not know.
    static ludo::AmqpSettings BuildFactory(const GameManager::Mq& mq, const std::string& trustedCaFile = {});

  private:
    // One step of the serialised operations; it calls `next` exactly once when it is done.
    using Operation = std::function<void(Callback next)>;

    void Enqueue(Operation operation);
    void RunOperations();
    void FinishOperation();

    void LoadSettings();
    void DoConnect(Callback connect, Callback next);
    void ConnectFailed(const std::string& error, Callback next);
    void ConnectSucceeded(const Callback& connect, Callback next);
    void DoSubscribe(TaskDone onSubscribed, Callback next);
    void SubscribeKeys(std::size_t index, TaskDone onSubscribed, Callback next);
    void SubscribeFailed(const std::string& error, const TaskDone& onSubscribed, Callback next);
    void CancelConsumers(TaskDone done);
    void DoUnSubscribeAll(TaskDone done);
    void DoUnSubscribeSingle(const std::string& routingKey, Callback onUnSubscribed, Callback next);
    void DoClose(Callback action, Callback next);
    void Watchdog();
    // The watchdog binds the current keys again on the connection it brought back.
    void Resubscribe();
    void OnDelivery(const ludo::AmqpDelivery& delivery);
    void OnSessionEvent(const ludo::AmqpEvent& event);

    void ShowNetworkPopup(bool visible);
    void HideNetworkPopupWhileConnecting();
    void ShowLoader(bool visible);
    ludo::AmqpClient& Session();

    // The connection failed or the network went, and no connect has succeeded since.
    bool connectionLost_ = false;
    std::deque<Operation> operations_;
    bool operationRunning_ = false;
    bool runningOperations_ = false;
};

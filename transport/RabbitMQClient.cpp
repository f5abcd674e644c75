#include "transport/RabbitMQClient.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "wire/CompressAndDecomperassion.h"

RabbitMQClient* RabbitMQClient::Instance = nullptr;

namespace {

using ludo::AmqpResult;
using ludo::Log;

// Runs a callback of another component; its failure is reported as text instead of leaving the session.
bool RunGuarded(const std::function<void()>& callback, std::string* error = nullptr) {
    if (!callback) {
        return true;
    }
    try {
        callback();
        return true;
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
    } catch (...) {
        if (error != nullptr) {
            *error = "unknown error";
        }
    }
    return false;
}

void ReportUnSubscribed(const std::function<void()>& onUnSubscribed) {
    std::string error;
    if (!RunGuarded(onUnSubscribed, &error)) {
        Log::Error("[RabbitMQ] Unsubscribe Error → " + error);
    }
}

}  // namespace

RabbitMQClient::~RabbitMQClient() {
    connection.reset();
    if (Instance == this) {
        Instance = nullptr;
    }
}

void RabbitMQClient::Awake() {
    Instance = this;
}

void RabbitMQClient::Start() {
    Instance = this;
    Loop().Scenes().DontDestroyOnLoad(Object());
    player_RoutingKey.clear();
    table_RoutingKey.clear();
    RMQ_Exchange = "Ludo_Quorvel";
    RMQ_ExchangeType = "direct";
    RMQ_SSLEnable = true;
}

void RabbitMQClient::Update() {
    Watchdog();
}

void RabbitMQClient::OnDestroy() {
    // Completions still on their way find their owner destroyed and are dropped.
    operations_.clear();
    // The connection closes on its own thread; the frame goes on at once.
    connection.reset();
    channel = nullptr;
    if (Instance == this) {
        Instance = nullptr;
    }
}

ludo::AmqpSettings RabbitMQClient::BuildFactory(const GameManager::Mq& mq, const std::string& trustedCaFile) {
    ludo::AmqpSettings settings;
    settings.host = mq.host;
    settings.user = mq.userName;
    settings.password = mq.password;
    settings.virtualHost = mq.virtualHost;
    settings.port = mq.amqpPort;
    settings.automaticRecovery = true;
    settings.recoveryInterval = std::chrono::seconds(5);
    settings.heartbeat = std::chrono::seconds(5);
    settings.connectTimeout = std::chrono::seconds(3);
    // TLS 1.2 or newer, with the certificate checked against the host name (AmqpConnection does both).
    settings.tls = mq.sslEnable;
    settings.caFile = trustedCaFile;
    return settings;
}

void RabbitMQClient::LoadSettings() {
    factory.reset();
    GameManager* root = GameManager::Instance;
    if (root == nullptr || !root->gameInfo_responnse || !root->gameInfo_responnse->mq) {
        return;
    }
    const GameManager::Mq& mq = *root->gameInfo_responnse->mq;
    RMQ_Exchange = mq.exchange;
    RMQ_ExchangeType = mq.exchangeType;
    RMQ_SSLEnable = mq.sslEnable;
    factory = BuildFactory(mq, trustedCaFile);
    factory->automaticRecovery = false;
}

ludo::AmqpClient& RabbitMQClient::Session() {
    if (!connection) {
        connection = std::make_unique<ludo::AmqpClient>(Loop().Posts(), weak_from_this());
        connection->SetDeliveryHandler(ludo::GuardedFromAnyThread(
            *this, Loop().Posts(), [this](const ludo::AmqpDelivery& delivery) { OnDelivery(delivery); }));
        connection->SetEventHandler(
            ludo::Guarded(this, [this](const ludo::AmqpEvent& event) { OnSessionEvent(event); }));
    }
    return *connection;
}

// The broker refused an operation of the session (a bind or a publish it does not permit) and closed
// the channel for it: the queue and its consumers are gone with it. The session counts as lost until the
// watchdog connects again (the popup shows it for that time), so that its coming back raises the table's
// recovery (connectCallback asks for the table) as after a lost connection.
void RabbitMQClient::OnSessionEvent(const ludo::AmqpEvent& event) {
    if (event.kind != ludo::AmqpEvent::Kind::ChannelClosed) {
        return;
    }
    Log::Error("[RabbitMQ] Channel Closed by the broker → " + event.text);
    isConnected = false;
    ShowNetworkPopup(true);
}

bool RabbitMQClient::IsValid() const {
    return channel != nullptr && channel->IsChannelOpen();
}

bool RabbitMQClient::IsSubscribed(const std::string& routingKey) const {
    return consumerMap.count(routingKey) > 0 && IsValid();
}

bool RabbitMQClient::PublicChannelIsConnected() const {
    if (table_RoutingKey.empty()) {
        return false;
    }
    std::string key = kPublicKeyPrefix + table_RoutingKey;
    return std::find(routingKeys.begin(), routingKeys.end(), key) != routingKeys.end() && IsSubscribed(key);
}

// The operations run one at a time on the main loop. An operation that finishes at once lets the next
// one start from the same loop rather than from inside itself. The AMQP layer posts its completions to
// the main loop for this object, and each of them is guarded by it: the I/O thread may have posted one
// just before the object went.
void RabbitMQClient::Enqueue(Operation operation) {
    operations_.push_back(std::move(operation));
    RunOperations();
}

void RabbitMQClient::RunOperations() {
    if (runningOperations_) {
        return;
    }
    runningOperations_ = true;
    while (!operationRunning_ && !operations_.empty()) {
        Operation operation = std::move(operations_.front());
        operations_.pop_front();
        operationRunning_ = true;
        auto once = std::make_shared<bool>(false);
        operation(ludo::Guarded(this, [this, once] {
            if (*once) {
                return;
            }
            *once = true;
            FinishOperation();
        }));
    }
    runningOperations_ = false;
}

void RabbitMQClient::FinishOperation() {
    operationRunning_ = false;
    RunOperations();
}

void RabbitMQClient::Connect(Callback connect) {
    Enqueue([this, connect = std::move(connect)](Callback next) mutable {
        DoConnect(std::move(connect), std::move(next));
    });
}

void RabbitMQClient::DoConnect(Callback connect, Callback next) {
    if (IsValid()) {
        std::string error;
        if (!RunGuarded(connect, &error)) {
            ConnectFailed(error, std::move(next));
            return;
        }
        next();
        return;
    }
    ShowLoader(true);
    HideNetworkPopupWhileConnecting();
    LoadSettings();
    if (!factory) {
        ConnectFailed("no broker settings in the launch record", std::move(next));
        return;
    }
    Session().Connect(
        *factory, ludo::Guarded(this, [this, connect = std::move(connect),
                                       next = std::move(next)](const AmqpResult& opened) mutable {
            if (!opened.ok) {
                ConnectFailed(opened.error, std::move(next));
                return;
            }
            Session().DeclareExchange(
                RMQ_Exchange, RMQ_ExchangeType,
                ludo::Guarded(this, [this, connect = std::move(connect),
                                     next = std::move(next)](const AmqpResult& declared) mutable {
                    if (!declared.ok) {
                        ConnectFailed(declared.error, std::move(next));
                        return;
                    }
                    ConnectSucceeded(connect, std::move(next));
                }));
        }));
}

void RabbitMQClient::ConnectSucceeded(const Callback& connect, Callback next) {
    isConnected = true;
    channel = connection.get();
    std::string error;
    if (!RunGuarded(connect, &error)) {
        ConnectFailed(error, std::move(next));
        return;
    }
    ShowLoader(false);
    ShowNetworkPopup(false);
    Log::Info("[RabbitMQ] Connected");
    next();
}

void RabbitMQClient::ConnectFailed(const std::string& error, Callback next) {
    reconnecting = false;
    isConnected = false;
    ShowLoader(false);
    ShowNetworkPopup(true);
    Log::Error("[RabbitMQ] Connection Failed" + error);
    next();
}

void RabbitMQClient::SubscribeQueue(TaskDone onSubscribed) {
    Enqueue([this, onSubscribed = std::move(onSubscribed)](Callback next) mutable {
        DoSubscribe(std::move(onSubscribed), std::move(next));
    });
}

void RabbitMQClient::DoSubscribe(TaskDone onSubscribed, Callback next) {
    if (!IsValid()) {
        Log::Error("[RabbitMQ] Subscribe Failed → Channel Closed");
        if (onSubscribed) {
            RunGuarded([&] { onSubscribed(false, "the channel is closed"); });
        }
        next();
        return;
    }
    DoUnSubscribeAll([this, onSubscribed = std::move(onSubscribed), next = std::move(next)](
                         bool ok, const std::string& error) mutable {
        if (!ok) {
            SubscribeFailed(error, onSubscribed, std::move(next));
            return;
        }
        routingKeys.clear();
        if (!player_RoutingKey.empty()) {
            routingKeys.push_back(kPrivateKeyPrefix + player_RoutingKey);
        }
        if (!table_RoutingKey.empty()) {
            routingKeys.push_back(kPublicKeyPrefix + table_RoutingKey);
        }
        Session().DeclareQueue(
            ludo::Guarded(this, [this, onSubscribed = std::move(onSubscribed),
                                 next = std::move(next)](const AmqpResult& declared) mutable {
                if (!declared.ok) {
                    SubscribeFailed(declared.error, onSubscribed, std::move(next));
                    return;
                }
                queueName = declared.value;
                SubscribeKeys(0, std::move(onSubscribed), std::move(next));
            }));
    });
}

// Binds the queue to one key and gives that key its own consumer, then goes on with the next key.
// A caller whose own success step fails hears nothing more: it has heard of the subscription already.
void RabbitMQClient::SubscribeKeys(std::size_t index, TaskDone onSubscribed, Callback next) {
    if (index >= routingKeys.size()) {
        Log::Info("[RabbitMQ] Subscribed Channels");
        std::string error;
        if (onSubscribed && !RunGuarded([&] { onSubscribed(true, {}); }, &error)) {
            Log::Error("[RabbitMQ] Subscribe Error → " + error);
        }
        next();
        return;
    }
    std::string key = routingKeys[index];
    Session().Bind(queueName, RMQ_Exchange, key,
                   ludo::Guarded(this, [this, index, key, onSubscribed = std::move(onSubscribed),
                                        next = std::move(next)](const AmqpResult& bound) mutable {
                       if (!bound.ok) {
                           SubscribeFailed(bound.error, onSubscribed, std::move(next));
                           return;
                       }
                       Session().Consume(
                           queueName,
                           ludo::Guarded(this, [this, index, key, onSubscribed = std::move(onSubscribed),
                                                next = std::move(next)](const AmqpResult& consumer) mutable {
                               if (!consumer.ok) {
                                   SubscribeFailed(consumer.error, onSubscribed, std::move(next));
                                   return;
                               }
                               consumerMap[key] = consumer.value;
                               SubscribeKeys(index + 1, std::move(onSubscribed), std::move(next));
                           }));
                   }));
}

void RabbitMQClient::SubscribeFailed(const std::string& error, const TaskDone& onSubscribed, Callback next) {
    Log::Error("[RabbitMQ] Subscribe Error → " + error);
    if (onSubscribed) {
        RunGuarded([&] { onSubscribed(false, error); });
    }
    next();
}

void RabbitMQClient::UnSubscribeAll(TaskDone done) {
    Enqueue([this, done = std::move(done)](Callback next) mutable {
        DoUnSubscribeAll([done = std::move(done), next = std::move(next)](bool ok, const std::string& error) {
            if (done) {
                RunGuarded([&] { done(ok, error); });
            }
            next();
        });
    });
}

void RabbitMQClient::DoUnSubscribeAll(TaskDone done) {
    if (!IsValid()) {
        done(true, {});
        return;
    }
    CancelConsumers([this, done = std::move(done)](bool ok, const std::string& error) {
        if (!ok) {
            done(false, error);
            return;
        }
        consumerMap.clear();
        routingKeys.clear();
        Log::Info("[RabbitMQ] Unsubscribed Game Channels");
        done(true, {});
    });
}

// Cancels the consumers of `consumerMap` one after the other and stops at the first failure.
void RabbitMQClient::CancelConsumers(TaskDone done) {
    auto tags = std::make_shared<std::vector<std::string>>();
    for (const auto& entry : consumerMap) {
        tags->push_back(entry.second);
    }
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    *step = [this, tags, done = std::move(done), weakStep = std::weak_ptr(step)](std::size_t index) {
        if (index >= tags->size()) {
            done(true, {});
            return;
        }
        Session().Cancel((*tags)[index],
                         ludo::Guarded(this, [done, index, step = weakStep.lock()](const AmqpResult& result) {
                             if (!result.ok) {
                                 done(false, result.error);
                                 return;
                             }
                             (*step)(index + 1);
                         }));
    };
    (*step)(0);
}

void RabbitMQClient::UnSubscribeSingle(const std::string& routingKey, Callback onUnSubscribed) {
    Enqueue([this, routingKey, onUnSubscribed = std::move(onUnSubscribed)](Callback next) mutable {
        DoUnSubscribeSingle(routingKey, std::move(onUnSubscribed), std::move(next));
    });
}

void RabbitMQClient::DoUnSubscribeSingle(const std::string& routingKey, Callback onUnSubscribed,
                                         Callback next) {
    if (routingKey.empty()) {
        next();
        return;
    }
    if (!IsValid()) {
        Log::Error("[RabbitMQ] Cannot Unsubscribe → Channel Closed → " + routingKey);
        next();
        return;
    }
    auto consumer = consumerMap.find(routingKey);
    if (consumer == consumerMap.end()) {
        Log::Warning("[RabbitMQ] No consumer exists for → " + routingKey);
        ReportUnSubscribed(onUnSubscribed);
        next();
        return;
    }
    // The key is unbound before its consumer goes: the other consumers share the queue, so a key that
    // stayed bound would keep delivering through them. Unbinding first also finds the queue still
    // there, since the broker deletes it with its last consumer. `next` stays with the last completion
    // alone: a failed step still has to hand the queue on.
    std::string tag = consumer->second;
    Session().Unbind(
        queueName, RMQ_Exchange, routingKey,
        ludo::Guarded(this, [this, routingKey, tag, onUnSubscribed = std::move(onUnSubscribed),
                             next = std::move(next)](const AmqpResult& unbound) mutable {
            if (!unbound.ok) {
                Log::Error("[RabbitMQ] Unsubscribe Error → " + unbound.error);
                next();
                return;
            }
            Session().Cancel(
                tag, ludo::Guarded(this, [this, routingKey, onUnSubscribed = std::move(onUnSubscribed),
                                          next = std::move(next)](const AmqpResult& cancelled) {
                    if (!cancelled.ok) {
                        Log::Error("[RabbitMQ] Unsubscribe Error → " + cancelled.error);
                        next();
                        return;
                    }
                    consumerMap.erase(routingKey);
                    Log::Info("[RabbitMQ] Unsubscribed from RoutingKey: " + routingKey);
                    ReportUnSubscribed(onUnSubscribed);
                    next();
                }));
        }));
}

void RabbitMQClient::CloseAsync(Callback action) {
    Enqueue([this, action = std::move(action)](Callback next) mutable {
        DoClose(std::move(action), std::move(next));
    });
}

void RabbitMQClient::DoClose(Callback action, Callback next) {
    auto finish = [this, action = std::move(action), next = std::move(next)] {
        channel = nullptr;
        connection.reset();
        RunGuarded(action);
        next();
    };
    if (!connection) {
        consumerMap.clear();
        finish();
        return;
    }
    // Failures on the way are of no interest: the session goes either way.
    CancelConsumers([this, finish = std::move(finish)](bool, const std::string&) mutable {
        consumerMap.clear();
        connection->Close(ludo::Guarded(this, [finish = std::move(finish)](const AmqpResult&) { finish(); }));
    });
}

bool RabbitMQClient::SendMessage(const std::string& message) {
    if (!IsValid()) {
        Log::Error("[RabbitMQ] Cannot send → Channel Closed");
        return false;
    }
    CompressAndDecomperassion::Compressed body = CompressAndDecomperassion::Compress(message);
    if (!body.ok) {
        Log::Error("[RabbitMQ] Send Failed → " + body.error);
        return false;
    }
    Session().Publish(RMQ_Exchange, message_RoutingKey, std::move(body.bytes),
                      [](const AmqpResult& published) {
                          if (!published.ok) {
                              Log::Error("[RabbitMQ] Send Failed → " + published.error);
                          }
                      });
    return true;
}

void RabbitMQClient::Watchdog() {
    if (!isConnectionStarted) {
        reconnectTimer = 0;
        return;
    }
    reconnectTimer += static_cast<float>(Loop().Times().deltaTime);
    if (reconnectTimer < reconnectDelay) {
        return;
    }
    reconnectTimer = 0;
    if (reachability && !reachability->Reaches(factory ? factory->host : std::string())) {
        ShowNetworkPopup(true);
        ShowLoader(true);
        return;
    }
    if (IsValid()) {
        isConnected = true;
        ShowNetworkPopup(false);
        ShowLoader(false);
        return;
    }
    if (reconnecting) {
        return;
    }
    reconnecting = true;
    // A connection that was up and is gone counts as lost even when the first attempt brings it back:
    // whatever the table sent meanwhile went to a queue that no longer exists, and only the coming back
    // makes the table ask for what it missed.
    if (channel != nullptr) {
        connectionLost_ = true;
    }
    GameManager::DebugLog("Reconnecting...");
    Connect([this] {
        isConnected = true;
        Resubscribe();
        reconnecting = false;
    });
}

// What the broker refuses closes the channel, so a failure here is retried by the watchdog's next
// reconnect.
void RabbitMQClient::Resubscribe() {
    SubscribeQueue([](bool ok, const std::string& error) {
        if (!ok) {
            Log::Warning("[RabbitMQ] The keys were not bound again after the reconnect → " + error);
        }
    });
}

void RabbitMQClient::OnDelivery(const ludo::AmqpDelivery& delivery) {
    messageCallback(std::vector<std::uint8_t>(delivery.body.begin(), delivery.body.end()),
                    std::string(delivery.routingKey));
}

// The session knows for itself whether its connection was lost; the popup only shows it. The table's
// recovery hangs on the callback, so it runs when the connection comes back whether or not there is a
// popup to take away. A first connect that never failed is no coming back.
void RabbitMQClient::ShowNetworkPopup(bool visible) {
    const bool cameBack = connectionLost_ && !visible;
    connectionLost_ = visible;
    if (ludo::ViewObject* popup = network_Obj.Get()) {
        popup->SetActive(visible);
        isconn = visible;
    }
    if (cameBack) {
        RunGuarded(connectCallback);
    }
}

// The popup makes room for the loader during an attempt, but the network only counts as back (and the
// connect callback runs) once an attempt has succeeded; otherwise every retry would announce it.
void RabbitMQClient::HideNetworkPopupWhileConnecting() {
    if (ludo::ViewObject* popup = network_Obj.Get()) {
        popup->SetActive(false);
    }
}

void RabbitMQClient::ShowLoader(bool visible) {
    if (GameManager::Instance == nullptr) {
        return;
    }
    if (ludo::ViewObject* loader = GameManager::Instance->Loader_Obj.Get()) {
        loader->SetActive(visible);
    }
}

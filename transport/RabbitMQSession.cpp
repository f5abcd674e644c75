/*
 * Forwards the game screen's broker calls to the client that RabbitMQClient::Instance points to.
 * Each method reads that pointer afresh and does not store it, so a client replaced between two
 * calls is picked up by the next one. The class has no state of its own: routing keys, callbacks
 * and the started flag are fields of the client, and a value set while there is no client is
 * dropped, not saved for a later one.
 */
#include "transport/RabbitMQSession.h"

#include <utility>

#include "transport/RabbitMQClient.h"

// Without a client `connect` is dropped uncalled, unlike the callbacks of SubscribeQueue and
// CloseAsync.
void RabbitMQSession::Connect(std::function<void()> connect) {
    if (auto* client = RabbitMQClient::Instance) {
        client->Connect(std::move(connect));
    }
}

// Without a session nothing can be subscribed, and the caller hears so.
void RabbitMQSession::SubscribeQueue(Subscribed onSubscribed) {
    if (auto* client = RabbitMQClient::Instance) {
        client->SubscribeQueue(std::move(onSubscribed));
    } else if (onSubscribed) {
        // Runs before SubscribeQueue returns, so the caller must be ready for the answer at that
        // point.
        onSubscribed(false, "no broker session");
    }
}

bool RabbitMQSession::PublicChannelIsConnected() {
    const auto* client = RabbitMQClient::Instance;
    // The null test has to stay on the left: && then skips the call when there is no client.
    return client != nullptr && client->PublicChannelIsConnected();
}

bool RabbitMQSession::SendMessage(const std::string& message) {
    auto* client = RabbitMQClient::Instance;
    return client != nullptr && client->SendMessage(message);
}

std::string RabbitMQSession::GetPlayerRoutingKey() const {
    const auto* client = RabbitMQClient::Instance;
    // Returned as a copy, so it outlives the client. An empty result means either no client or a
    // key that is itself empty.
    return client != nullptr ? client->player_RoutingKey : std::string();
}

void RabbitMQSession::SetPlayerRoutingKey(const std::string& key) {
    if (auto* client = RabbitMQClient::Instance) {
        client->player_RoutingKey = key;
    }
}

std::string RabbitMQSession::GetTableRoutingKey() const {
    const auto* client = RabbitMQClient::Instance;
    return client != nullptr ? client->table_RoutingKey : std::string();
}

void RabbitMQSession::SetTableRoutingKey(const std::string& key) {
    if (auto* client = RabbitMQClient::Instance) {
        client->table_RoutingKey = key;
    }
}

void RabbitMQSession::SetMessageCallback(MessageCallback callback) {
    if (auto* client = RabbitMQClient::Instance) {
        // An empty callback clears the slot.
        client->messageCallback = std::move(callback);
    }
}

void RabbitMQSession::SetConnectCallback(std::function<void()> callback) {
    if (auto* client = RabbitMQClient::Instance) {
        client->connectCallback = std::move(callback);
    }
}

void RabbitMQSession::SetConnectionStarted(bool started) {
    if (auto* client = RabbitMQClient::Instance) {
        client->isConnectionStarted = started;
    }
}

bool RabbitMQSession::IsConnected() const {
    const auto* client = RabbitMQClient::Instance;
    return client != nullptr && client->IsValid();
}

void RabbitMQSession::UnSubscribeAll() {
    if (auto* client = RabbitMQClient::Instance) {
        client->UnSubscribeAll();
    }
}

// Without a session there is nothing to shut down, and the caller still hears that it is done.
void RabbitMQSession::CloseAsync(std::function<void()> closed) {
    if (auto* client = RabbitMQClient::Instance) {
        client->CloseAsync(std::move(closed));
    } else if (closed) {
        closed();
    }
}

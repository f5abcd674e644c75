#include "devserver/BrokerPermissions.h"

#include "devserver/BrokerLink.h"

namespace ludo::devserver {
namespace {

// The names the broker gives the queues a client declares without a name.
constexpr std::string_view kServerNamedQueue = "amq.gen-";

}  // namespace

bool BrokerPermissions::User(std::string_view userName, std::string_view password) const {
    return server_.PlayerByBrokerLogin(userName, password) != nullptr;
}

std::shared_ptr<const Player> BrokerPermissions::Known(std::string_view userName,
                                                       std::string_view vhost) const {
    std::shared_ptr<const Player> player = server_.PlayerById(userName);
    if (!player || player->bot || player->brokerPassword.empty() || vhost != server_.Broker().virtualHost) {
        return nullptr;
    }
    return player;
}

bool BrokerPermissions::Vhost(std::string_view userName, std::string_view vhost) const {
    return Known(userName, vhost) != nullptr;
}

bool BrokerPermissions::Resource(std::string_view userName, std::string_view vhost, std::string_view resource,
                                 std::string_view name, std::string_view permission) const {
    if (!Known(userName, vhost)) {
        return false;
    }
    if (resource == "queue") {
        // Exclusive queues: the broker keeps every other connection away from them.
        return name.starts_with(kServerNamedQueue);
    }
    return resource == "exchange" && name == server_.Broker().exchange &&
           (permission == "read" || permission == "write");
}

bool BrokerPermissions::Topic(std::string_view userName, std::string_view vhost, std::string_view exchange,
                              std::string_view permission, std::string_view routingKey) const {
    std::shared_ptr<const Player> player = Known(userName, vhost);
    if (!player || exchange != server_.Broker().exchange) {
        return false;
    }
    if (permission == "write") {
        return routingKey == BrokerLink::kRequestRoutingKey;
    }
    return permission == "read" && MayRead(*player, routingKey);
}

// The keys are compared whole, so that no pattern of the topic exchange ("#", "BroadCast_Private_*")
// can stand for them.
bool BrokerPermissions::MayRead(const Player& player, std::string_view routingKey) const {
    if (routingKey == Outbox::kPrivateKeyPrefix + player.secretKey) {
        return true;
    }
    std::string_view prefix = Outbox::kPublicKeyPrefix;
    if (!routingKey.starts_with(prefix)) {
        return false;
    }
    return server_.HasChair(routingKey.substr(prefix.size()), player.playerId);
}

}  // namespace ludo::devserver

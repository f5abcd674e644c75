#pragma once

#include <string>
#include <string_view>

#include "devserver/GameServer.h"

namespace ludo::devserver {

// Who may do what on the game broker: the answers the reference server gives as the broker's HTTP
// authorisation backend, for the broker users of the players (the server's own user is one of the
// broker's own and may do everything). A player logs in with his player id and the broker password of
// his launch record, uses the game's virtual host, declares and reads the server-named queues that the
// broker makes for him, reads from and writes to the game exchange but may not configure it (which
// would let him delete it), binds only his own private key and the public key of a table where he has
// a chair, and publishes only on the request key. Everything else is refused.
//
// Reads the game server's state: call it on the server's loop.
class BrokerPermissions {
  public:
    explicit BrokerPermissions(const GameServer& server) : server_(server) {}

    bool User(std::string_view userName, std::string_view password) const;
    bool Vhost(std::string_view userName, std::string_view vhost) const;
    // `resource` is "exchange" or "queue", `permission` "configure", "write" or "read".
    bool Resource(std::string_view userName, std::string_view vhost, std::string_view resource,
                  std::string_view name, std::string_view permission) const;
    // A routing key on an exchange: "write" to publish with it, "read" to bind a queue with it.
    bool Topic(std::string_view userName, std::string_view vhost, std::string_view exchange,
               std::string_view permission, std::string_view routingKey) const;

  private:
    std::shared_ptr<const Player> Known(std::string_view userName, std::string_view vhost) const;
    bool MayRead(const Player& player, std::string_view routingKey) const;

    const GameServer& server_;
};

}  // namespace ludo::devserver

#pragma once

#include "devserver/BrokerPermissions.h"
#include "devserver/ServerLoop.h"
#include "platform/net/HttpListenerRequest.h"
#include "platform/net/HttpListenerResponse.h"

namespace ludo::devserver {

// The broker's questions over HTTP, as RabbitMQ's HTTP authorisation backend asks them (POST, the
// fields form-encoded in the body), answered "allow" or "deny" from BrokerPermissions on the server's
// loop:
//   POST /auth/user       username, password
//   POST /auth/vhost      username, vhost, ip
//   POST /auth/resource   username, vhost, resource, name, permission
//   POST /auth/topic      username, vhost, resource, name (the exchange), permission, routing_key
// It answers the broker only: it listens where the broker's configuration points, apart from the REST
// side. Nothing of a question is logged, since the first one carries a password.
class BrokerAuthApi {
  public:
    BrokerAuthApi(ServerLoop& loop, const GameServer& server) : loop_(loop), permissions_(server) {}

    HttpListenerResponse Handle(const HttpListenerRequest& request) const;

  private:
    ServerLoop& loop_;
    BrokerPermissions permissions_;
};

}  // namespace ludo::devserver

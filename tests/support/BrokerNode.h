#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/AmqpSettings.h"
#include "wire/GameManagerRecords.h"

namespace ludo {

// The private RabbitMQ node started by tests/support/broker-node: reads the settings file the script
// writes and runs the node's own rabbitmqctl for checks and for stopping and starting the broker. Its own
// user guest may do everything; the players of a reference server that answers on AuthAddress() may do
// what that server allows.
class BrokerNode {
  public:
    struct Binding {
        std::string exchange;
        std::string queue;
        std::string routingKey;
        friend bool operator==(const Binding&, const Binding&) = default;
    };
    // What a user of the node's own may do on "/": permission patterns, and when `topicExchange` is
    // given, the routing keys it may publish with (`topicWrite`) and bind (`topicRead`) there.
    struct UserRights {
        std::string configure = ".*";
        std::string write = ".*";
        std::string read = ".*";
        std::string topicExchange;
        std::string topicWrite;
        std::string topicRead;
    };
    struct CommandResult {
        int status = -1;
        std::string output;
    };

    // The node named by LUDO_BROKER_DIR, or nothing (with the reason in `error`) when it is not there.
    static std::optional<BrokerNode> FromEnvironment(std::string* error = nullptr);
    static std::optional<BrokerNode> FromDirectory(const std::string& dir, std::string* error = nullptr);

    // An exchange of the running test's own, `prefix` followed by the test's name, so that tests sharing
    // the node never hear each other.
    static std::string TestExchange(const std::string& prefix);

    const std::string& Directory() const { return dir_; }
    int AmqpPort() const { return amqpPort_; }
    int AmqpsPort() const { return amqpsPort_; }
    const std::string& CaFile() const { return caFile_; }
    // Where the node asks who may log in beyond its own users: the reference server's --broker-auth.
    int AuthPort() const { return authPort_; }
    std::string AuthAddress() const;

    // Guest on loopback, plain or with TLS against `host` (the certificate names "localhost" only).
    AmqpSettings PlainSettings() const;
    AmqpSettings TlsSettings(const std::string& host = "localhost") const;
    // The launch record's broker part that sends the game to the plain listener on `exchange`.
    GameManagerRecords::Mq PlainMq(const std::string& exchange) const;

    CommandResult Ctl(const std::vector<std::string>& args) const;
    std::vector<Binding> Bindings() const;
    std::vector<Binding> BindingsOf(const std::string& queue) const;
    std::vector<std::string> Queues() const;
    // Stops and starts the broker application inside the running node: connections are closed by the
    // broker, the listeners go away and come back.
    bool StopApp() const;
    bool StartApp() const;
    // Stops the whole node (its process goes) and starts it again with the same ports, certificates and
    // data, as a broker machine that restarts.
    bool StopNode() const;
    bool ResumeNode() const;
    bool DeleteQueue(const std::string& queue) const;
    // A user of the node's own, for a test that needs one with fewer rights than guest.
    bool AddUser(const std::string& name, const std::string& password, const UserRights& rights) const;
    bool DeleteUser(const std::string& name) const;

  private:
    std::string dir_;
    std::string ctl_;
    std::string script_;
    std::string host_ = "localhost";
    int amqpPort_ = 0;
    int amqpsPort_ = 0;
    int authPort_ = 0;
    std::string caFile_;
};

}  // namespace ludo

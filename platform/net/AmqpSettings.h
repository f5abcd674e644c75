#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace ludo {

// Where and how to reach an AMQP 0-9-1 broker. The defaults are the ones the game session asks for:
// a 5 s heartbeat, a 3 s connection timeout and a recovery attempt every 5 s after a lost connection.
// A user with a reconnect of its own (the game session's watchdog) turns the recovery off.
struct AmqpSettings {
    std::string host = "localhost";
    int port = 5671;
    // Further nodes of the same broker (a cluster), with the same user, virtual host and TLS. After a
    // lost connection the recovery tries the next node each time, the first one again after the last,
    // so that a session outlives the node it was on.
    std::vector<std::pair<std::string, int>> otherNodes;
    std::string virtualHost = "/";
    std::string user;
    std::string password;

    // TLS 1.2 or newer. The broker's certificate is always verified against `host`, with the system's
    // trusted authorities plus the ones in `caFile` when it is set (for private brokers).
    bool tls = true;
    std::string caFile;

    std::chrono::seconds heartbeat{5};
    std::chrono::milliseconds connectTimeout{3000};
    // How long one protocol request may wait for its answer before the connection counts as lost.
    std::chrono::milliseconds requestTimeout{10000};

    bool automaticRecovery = true;
    std::chrono::milliseconds recoveryInterval{5000};
};

}  // namespace ludo

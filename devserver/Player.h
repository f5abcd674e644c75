#pragma once

#include <cstdint>
#include <string>

namespace ludo::devserver {

// Somebody who can sit at a table: a user made through the dev endpoints, or a bot. Bots have no
// access token and no routing key; nothing is ever sent to them.
struct Player {
    std::string playerId;
    std::string userName;
    std::string playerName;
    std::string avatar;
    bool bot = false;

    // The credentials of a user: the access token sent with every request, and the secret that names
    // his private routing key and signs his REST calls.
    std::string accessToken;
    std::string secretKey;
    std::string clientId;
    // The password of his broker user, whose name is his player id; issued with the launch record.
    std::string brokerPassword;
    std::string countryCode;
    std::string mobileNumber;
    // Real seconds of the server's clock after which the access token is refused.
    double tokenExpiresAt = 0;
    // Unix milliseconds at which the credentials were issued; they are derived from it.
    std::int64_t tokenIssuedAt = 0;

    bool sound = true;
    bool vibration = true;
    bool music = true;
};

}  // namespace ludo::devserver

#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "devserver/Player.h"
#include "devserver/RandomSource.h"

namespace ludo::devserver {

// Every user and bot the server knows, found by id, by access token or by the parts of the lobby's
// "Basic" header.
class UserDirectory {
  public:
    enum class Access { Valid, Expired, Unknown };

    // `tokenLifetime` in real seconds.
    UserDirectory(RandomSource& random, double tokenLifetime)
        : random_(random), tokenLifetime_(tokenLifetime) {}

    // A new user with fresh credentials, valid from `now` (real seconds). `avatarBase` is the address
    // that avatar pictures are served under.
    std::shared_ptr<Player> CreateUser(std::string_view name, double now, const std::string& avatarBase);
    std::shared_ptr<Player> CreateBot(const std::string& avatarBase);

    std::shared_ptr<Player> ById(std::string_view playerId) const;
    // The user whose access token this is, with whether it may still be used at `now`.
    std::shared_ptr<Player> ByToken(std::string_view accessToken, double now, Access& access) const;
    // The user of a lobby "Basic" header's decoded text: country code, mobile number and secret key
    // joined by ':'. The secret is compared in constant time.
    std::shared_ptr<Player> ByBasicCredentials(std::string_view decoded) const;
    // The user who logs in to the broker with this name (his player id) and password, compared in
    // constant time; null for a wrong password, an unknown name and every bot.
    std::shared_ptr<const Player> ByBrokerLogin(std::string_view userName, std::string_view password) const;

    // The text a display name is made of: control characters dropped, at most 32 bytes of whole UTF-8
    // characters; empty when nothing is left.
    static std::string CleanName(std::string_view name);

  private:
    RandomSource& random_;
    double tokenLifetime_;
    std::map<std::string, std::shared_ptr<Player>, std::less<>> byId_;
    std::unordered_map<std::string, std::shared_ptr<Player>> byToken_;
    int users_ = 0;
    int bots_ = 0;
};

}  // namespace ludo::devserver

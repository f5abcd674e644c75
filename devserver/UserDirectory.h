#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "devserver/AccountStore.h"
#include "devserver/Player.h"
#include "devserver/RandomSource.h"

namespace ludo::devserver {

// Every user and bot the server knows, found by id, by access token or by the parts of the lobby's
// "Basic" header. Users are the accounts of the store, one per name; their credentials live only in
// memory, for as long as the server runs, so that the store holds no secret.
class UserDirectory {
  public:
    enum class Access { Valid, Expired, Unknown };

    // `tokenLifetime` in real seconds.
    UserDirectory(RandomSource& random, AccountStore& accounts, double tokenLifetime)
        : random_(random), accounts_(accounts), tokenLifetime_(tokenLifetime) {}

    // The user of the account of `name`, made when there is none. His credentials stay the same while
    // the server runs, until the access token expires; a sign-in after that gives a new token valid
    // from `now` (real seconds). `avatarBase` is the address that avatar pictures are served under.
    // Null when the store fails.
    std::shared_ptr<Player> SignIn(std::string_view name, double now, const std::string& avatarBase);
    std::shared_ptr<Player> CreateBot(const std::string& avatarBase);

    std::shared_ptr<Player> ById(std::string_view playerId) const;
    // Whether the id is a bot of this run or an account of the store.
    bool Known(std::string_view playerId) const;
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
    void Refresh(Player& player, const AccountStore::Account& account) const;

    RandomSource& random_;
    AccountStore& accounts_;
    double tokenLifetime_;
    std::map<std::string, std::shared_ptr<Player>, std::less<>> byId_;
    std::unordered_map<std::string, std::shared_ptr<Player>> byToken_;
    int bots_ = 0;
};

}  // namespace ludo::devserver

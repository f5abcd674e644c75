#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "devserver/AccountStore.h"
#include "devserver/CredentialKey.h"
#include "devserver/Player.h"
#include "devserver/RandomSource.h"

namespace ludo::devserver {

// Every user and bot the server knows, found by id, by access token or by the parts of the lobby's
// "Basic" header. Users are the accounts of the store, one per name. Their credentials are derived from
// the credential key and the moment the store says the token was issued, so that every server sharing
// the store and the key knows them (a user signed in at one is known at all) while the store holds no
// secret; each server keeps the users it has met in memory.
class UserDirectory {
  public:
    enum class Access { Valid, Expired, Unknown };

    // `tokenLifetime` in real seconds.
    UserDirectory(RandomSource& random, AccountStore& accounts, const CredentialKey& key,
                  double tokenLifetime)
        : random_(random), accounts_(accounts), key_(key), tokenLifetime_(tokenLifetime) {}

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

    // Told whenever a user is given credentials (a new access token, or one met for the first time), on
    // the thread that looked him up.
    void SetGrantHandler(std::function<void(const Player&)> handler) { granted_ = std::move(handler); }
    // Unix milliseconds from which the store's time refuses the player's access token.
    std::int64_t TokenEndMillis(const Player& player) const {
        return player.tokenIssuedAt + LifetimeMillis();
    }

  private:
    void Refresh(Player& player, const AccountStore::Account& account) const;
    // The user of an account, from memory or made from the store's record.
    std::shared_ptr<Player> Met(const AccountStore::Account& account) const;
    // Gives the player the credentials issued at `issued` (Unix ms), valid from `now` (real seconds).
    // Without `now` the token's time is kept by the store's clock alone.
    void Grant(Player& player, std::int64_t issued, std::optional<double> now) const;
    std::string TokenOf(std::string_view playerId, std::int64_t issued) const;
    // A token another server issued: its user once it checks out, or null.
    std::shared_ptr<Player> FromToken(std::string_view accessToken, double now) const;
    std::int64_t LifetimeMillis() const { return static_cast<std::int64_t>(tokenLifetime_ * 1000); }

    RandomSource& random_;
    AccountStore& accounts_;
    const CredentialKey& key_;
    double tokenLifetime_;
    // What this server has met so far; looking a user up may add him.
    mutable std::map<std::string, std::shared_ptr<Player>, std::less<>> byId_;
    mutable std::unordered_map<std::string, std::shared_ptr<Player>> byToken_;
    int bots_ = 0;
    std::function<void(const Player&)> granted_;
};

}  // namespace ludo::devserver

/*
 * Joins the accounts of the store with the Player objects kept in memory, and checks what a client
 * presents against credentials that can be worked out again at need. SignIn, FromToken,
 * ByBrokerLogin and ByBasicCredentials share one path: Met finds or makes the Player and fills in
 * his profile, then Grant sets his credentials if they are due. Met has to come first, because
 * Grant takes the shared pointer it files under the token from byId_. Bots live in byId_ alone,
 * without account or credentials. Several const lookups therefore still change the maps.
 */
#include "devserver/UserDirectory.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

#include "devserver/Outbox.h"

namespace ludo::devserver {
namespace {

constexpr std::array<const char*, 12> kBotNames = {"Asha", "Ravi",   "Meera", "Kabir", "Isha", "Arjun",
                                                   "Tara", "Vikram", "Nila",  "Dev",   "Zoya", "Rohan"};

std::string AvatarUrl(const std::string& base, const std::string& playerId) {
    return base + "/avatars/" + playerId + ".png";
}

}  // namespace

// Steps through the text by the length that each lead byte announces. A stray continuation byte
// has length 0 and is skipped, as is a lead byte whose character would run past the end.
std::string UserDirectory::CleanName(std::string_view name) {
    std::string clean;
    for (std::size_t i = 0; i < name.size();) {
        auto lead = static_cast<unsigned char>(name[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
        if (length == 0 || i + length > name.size()) {
            ++i;
            continue;
        }
        bool whole = true;
        for (std::size_t k = 1; k < length; ++k) {
            whole = whole && (static_cast<unsigned char>(name[i + k]) & 0xc0) == 0x80;
        }
        bool control = length == 1 && (lead < 0x20 || lead == 0x7f);
        if (whole && !control) {
            // The first character that does not fit ends the name, even if a shorter one follows:
            // after 31 bytes, a two-byte character leaves the name at 31.
            if (clean.size() + length > 32) {
                break;
            }
            clean.append(name.substr(i, length));
        }
        // After a broken character only its lead byte is passed over, so the bytes behind it get
        // their own chance: 0xe2 followed by "ab" still yields "ab".
        i += whole ? length : 1;
    }
    // Trimming comes after the cut, so a space that the limit left at the end goes too.
    while (!clean.empty() && clean.back() == ' ') {
        clean.pop_back();
    }
    std::size_t first = clean.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : clean.substr(first);
}

// The store is asked on each sign-in, and its issue time decides whether the credentials in memory
// still stand. Null means that the store gave no account or could not issue a token.
std::shared_ptr<Player> UserDirectory::SignIn(std::string_view name, double now,
                                              const std::string& avatarBase) {
    std::string clean = CleanName(name);
    if (clean.empty()) {
        clean = "Player";
    }
    auto account = accounts_.SignIn(
        clean, [this] { return random_.Id("player-"); }, Outbox::UnixMillis());
    if (!account) {
        return nullptr;
    }
    std::shared_ptr<Player> player = Met(*account);
    if (std::string avatar = AvatarUrl(avatarBase, player->playerId); player->avatar != avatar) {
        player->avatar = std::move(avatar);
    }
    // A token expires by the store's time, or by this server's clock for one it handed out itself.
    const std::int64_t unixNow = Outbox::UnixMillis();
    // This server's own expiry counts only while the player holds the token the store names. If
    // another server has issued a newer one, the old deadline must not force yet another.
    std::int64_t issued = account->tokenIssuedAt;
    const bool expiredHere =
        player->tokenIssuedAt == issued && !player->accessToken.empty() && now >= player->tokenExpiresAt;
    if (issued == 0 || unixNow >= issued + LifetimeMillis() || expiredHere) {
        // The new time is at least one millisecond past the old, so the credentials change even
        // when the clock has stepped back: issued 5000 and a clock at 4990 propose 5001. What the
        // store returns is used, not what was proposed.
        issued = accounts_.IssueToken(player->playerId, issued, std::max(unixNow, issued + 1));
        if (issued == 0) {
            return nullptr;
        }
    }
    // Credentials already in place are left alone, which keeps their deadline from being pushed
    // out by repeated sign-ins.
    if (player->tokenIssuedAt != issued || player->accessToken.empty()) {
        Grant(*player, issued, now);
    }
    return player;
}

// Fills in the profile only. A Player made here has no token until the caller passes him to Grant.
std::shared_ptr<Player> UserDirectory::Met(const AccountStore::Account& account) const {
    std::shared_ptr<Player> player = ById(account.playerId);
    if (!player) {
        player = std::make_shared<Player>();
        player->playerId = account.playerId;
        byId_[player->playerId] = player;
    }
    Refresh(*player, account);
    return player;
}

// The id and issue time stand in the token as plain text, so that FromToken can read them back and
// derive the last part again.
std::string UserDirectory::TokenOf(std::string_view playerId, std::int64_t issued) const {
    return std::string(playerId) + "." + std::to_string(issued) + "." +
           key_.Derive("token", playerId, issued, 32);
}

// Everything is derived from the id and `issued`, so granting the same issue time again gives the
// same credentials. The player must already be in byId_.
void UserDirectory::Grant(Player& player, std::int64_t issued, std::optional<double> now) const {
    auto self = ById(player.playerId);
    // The old token has to leave the map before the field that holds its key is overwritten.
    byToken_.erase(player.accessToken);
    player.tokenIssuedAt = issued;
    player.accessToken = TokenOf(player.playerId, issued);
    player.secretKey = key_.Derive("secret", player.playerId, issued, 32);
    player.brokerPassword = key_.Derive("broker", player.playerId, issued, 32);
    player.clientId = "client-" + key_.Derive("client", player.playerId, issued, 12);
    // Without this server's clock at hand only the store's time limits the token.
    const double left = static_cast<double>(issued + LifetimeMillis() - Outbox::UnixMillis()) / 1000;
    // The shorter limit wins: with a lifetime of 3600 s, a token issued elsewhere 600 s ago gets
    // 3000 s here. Infinity leaves the decision to the Unix time check in ByToken.
    player.tokenExpiresAt =
        now ? *now + std::min(tokenLifetime_, left) : std::numeric_limits<double>::infinity();
    byToken_[player.accessToken] = self;
    // Called last, so that the handler sees the finished credentials and a token that can be
    // looked up.
    if (granted_) {
        granted_(player);
    }
}

std::shared_ptr<Player> UserDirectory::FromToken(std::string_view accessToken, double now) const {
    // Split from the right, so an id may itself contain dots. For a token whose only dot is its
    // first character, `second - 1` wraps to npos, the search finds that dot again, and the test
    // for 0 turns it away.
    const std::size_t second = accessToken.rfind('.');
    const std::size_t first = second == std::string_view::npos ? second : accessToken.rfind('.', second - 1);
    if (first == std::string_view::npos || first == 0) {
        return nullptr;
    }
    const std::string_view playerId = accessToken.substr(0, first);
    const std::string_view digits = accessToken.substr(first + 1, second - first - 1);
    std::int64_t issued = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), issued);
    // The digits must be used up to the last one: "12x" stops early and is refused, and so is an
    // empty part.
    if (ec != std::errc() || end != digits.data() + digits.size() || issued <= 0) {
        return nullptr;
    }
    const std::string expected = TokenOf(playerId, issued);
    // The whole token is compared, not just its derived part, so an issue time written "007" fails
    // against "7". Sizes are checked first because CRYPTO_memcmp reads the same number of bytes
    // from both sides. All this comes before the store is asked.
    if (expected.size() != accessToken.size() ||
        CRYPTO_memcmp(expected.data(), accessToken.data(), expected.size()) != 0) {
        return nullptr;
    }
    // Only the newest token of a user counts, as on the server that issued it.
    std::optional<AccountStore::Account> account = accounts_.Find(playerId);
    if (!account || account->tokenIssuedAt != issued) {
        return nullptr;
    }
    std::shared_ptr<Player> player = Met(*account);
    Grant(*player, issued, now);
    return player;
}

void UserDirectory::Refresh(Player& player, const AccountStore::Account& account) const {
    // A seated player's names are read on his table's game loop: they are written only when they
    // change, which for the same account is never after the first sign-in.
    auto keep = [](std::string& field, const std::string& value) {
        if (field != value) {
            field = value;
        }
    };
    keep(player.playerName, account.name);
    keep(player.userName, "player" + std::to_string(account.number));
    keep(player.countryCode, "91");
    char mobile[16];
    // Nine digits padded with zeros make ten with the leading 9: account 42 becomes "9000000042".
    // ByBasicCredentials reads the number back from this form, so the two must change together.
    std::snprintf(mobile, sizeof mobile, "9%09lld", static_cast<long long>(account.number % 1000000000));
    keep(player.mobileNumber, mobile);
    player.sound = account.sound;
    player.vibration = account.vibration;
    player.music = account.music;
}

// Names repeat after the twelfth bot while the counter runs on: the thirteenth is "Asha" again,
// with the user name "bot13".
std::shared_ptr<Player> UserDirectory::CreateBot(const std::string& avatarBase) {
    auto bot = std::make_shared<Player>();
    int number = bots_++;
    bot->bot = true;
    bot->playerId = random_.Id("bot-");
    bot->playerName = kBotNames[static_cast<std::size_t>(number) % kBotNames.size()];
    bot->userName = "bot" + std::to_string(number + 1);
    bot->avatar = AvatarUrl(avatarBase, bot->playerId);
    byId_[bot->playerId] = bot;
    return bot;
}

std::shared_ptr<Player> UserDirectory::ById(std::string_view playerId) const {
    auto found = byId_.find(playerId);
    return found == byId_.end() ? nullptr : found->second;
}

bool UserDirectory::Known(std::string_view playerId) const {
    return ById(playerId) != nullptr || accounts_.Find(playerId).has_value();
}

// An expired token still returns its player, so callers must look at `access` and not only at the
// pointer. Null always comes with Unknown.
std::shared_ptr<Player> UserDirectory::ByToken(std::string_view accessToken, double now,
                                               Access& access) const {
    access = Access::Unknown;
    if (accessToken.empty()) {
        return nullptr;
    }
    auto found = byToken_.find(std::string(accessToken));
    std::shared_ptr<Player> player = found != byToken_.end() ? found->second : FromToken(accessToken, now);
    if (!player) {
        return nullptr;
    }
    // Both clocks must agree that the token is still good.
    const bool valid = now < player->tokenExpiresAt && Outbox::UnixMillis() < TokenEndMillis(*player);
    access = valid ? Access::Valid : Access::Expired;
    return player;
}

std::shared_ptr<const Player> UserDirectory::ByBrokerLogin(std::string_view userName,
                                                           std::string_view password) const {
    std::shared_ptr<const Player> player = ById(userName);
    if (!player) {
        // A user another server signed in: his password follows from his token's issue time.
        if (std::optional<AccountStore::Account> account = accounts_.Find(userName);
            account && account->tokenIssuedAt > 0) {
            std::shared_ptr<Player> met = Met(*account);
            Grant(*met, account->tokenIssuedAt, std::nullopt);
            player = met;
        }
    }
    // The test for an empty password keeps a player without credentials from matching an empty
    // login.
    if (!player || player->bot || player->brokerPassword.empty() ||
        player->brokerPassword.size() != password.size() ||
        CRYPTO_memcmp(player->brokerPassword.data(), password.data(), password.size()) != 0) {
        return nullptr;
    }
    return player;
}

std::shared_ptr<Player> UserDirectory::ByBasicCredentials(std::string_view decoded) const {
    // Only the first two colons separate; later ones belong to the secret.
    std::size_t first = decoded.find(':');
    std::size_t second = first == std::string_view::npos ? first : decoded.find(':', first + 1);
    if (second == std::string_view::npos) {
        return nullptr;
    }
    std::string_view country = decoded.substr(0, first);
    std::string_view mobile = decoded.substr(first + 1, second - first - 1);
    std::string_view secret = decoded.substr(second + 1);
    // The mobile number of a dev account is "9" and its number: a user another server signed in is met
    // here.
    if (mobile.size() == 10 && mobile[0] == '9') {
        std::int64_t number = 0;
        auto [end, ec] = std::from_chars(mobile.data() + 1, mobile.data() + mobile.size(), number);
        if (ec == std::errc() && end == mobile.data() + mobile.size()) {
            if (auto account = accounts_.FindByNumber(number); account && account->tokenIssuedAt > 0) {
                // Credentials are renewed only when the store names another issue time than the
                // one in memory, so a known user keeps his token and its deadline.
                if (std::shared_ptr<Player> met = Met(*account);
                    met->tokenIssuedAt != account->tokenIssuedAt) {
                    Grant(*met, account->tokenIssuedAt, std::nullopt);
                }
            }
        }
    }
    // The scan needs the store lookup above to have put the user in byId_. A wrong secret does not
    // end it, since shortened account numbers can give two players the same mobile number.
    for (const auto& [id, player] : byId_) {
        if (player->bot || player->countryCode != country || player->mobileNumber != mobile) {
            continue;
        }
        if (player->secretKey.size() == secret.size() &&
            CRYPTO_memcmp(player->secretKey.data(), secret.data(), secret.size()) == 0) {
            return player;
        }
    }
    return nullptr;
}

}  // namespace ludo::devserver

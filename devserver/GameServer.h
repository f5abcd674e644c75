#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/AccountStore.h"
#include "devserver/Cashier.h"
#include "devserver/GameClock.h"
#include "devserver/MessageSink.h"
#include "devserver/Outbox.h"
#include "devserver/Pool.h"
#include "devserver/RandomSource.h"
#include "devserver/ServerSettings.h"
#include "devserver/Table.h"
#include "devserver/TableTiming.h"
#include "devserver/TimerQueue.h"
#include "devserver/UserDirectory.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"
#include "wire/Root_RestApi.h"

namespace ludo::devserver {

// The game server without its network: users, pools, tables and their timers. Requests come in as the
// JSON the client publishes; messages go out through the sink. Everything runs on one thread, the
// server's loop (or a test), which also calls RunDue() when the next timer is due.
class GameServer {
  public:
    struct Options {
        double botWait = 10;
        std::optional<std::uint64_t> seed;
        TableTiming timing;
        // Real seconds an access token stays valid.
        double tokenLifetime = 24 * 3600;
        // Real seconds a finished table still answers for its final state, so that a result screen left
        // open asks for it without being refused.
        double resultWindow = 600;
        bool logEvents = true;
        // The users and their money; null keeps a private store in memory, for tests.
        std::shared_ptr<AccountStore> accounts;
    };

    // What the web lobby would hand the client for one game.
    struct Launch {
        std::shared_ptr<RequestResponseModel::LoginResponse> user;
        std::shared_ptr<GameManagerRecords::GameInfo_Response> launch;
    };

    struct Stats {
        std::uint64_t requests = 0;
        std::uint64_t refused = 0;
        std::uint64_t messages = 0;
        std::size_t tables = 0;
        std::size_t waiting = 0;
        std::uint64_t games = 0;
    };

    GameServer(GameClock& clock, MessageSink& sink, ServerSettings settings, Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // The broker settings that launch records carry (each with the player's own broker user in place of
    // the one given here), and the address under which the REST side serves (avatars and the ping
    // endpoint).
    void SetBroker(const GameManagerRecords::Mq& mq) { mq_ = mq; }
    const GameManagerRecords::Mq& Broker() const { return mq_; }
    void SetPublicUrl(std::string url) { publicUrl_ = std::move(url); }

    // One request as the client publishes it. Unreadable or unknown requests are logged and dropped.
    void HandleRequest(std::string_view json);
    void Handle(const RequestResponseModel::GamePlayRequest& request);

    void RunDue();
    std::optional<double> NextDue() const { return timers_.NextDue(); }
    // Stops and restarts game time, while the broker is out of reach.
    void Pause();
    void Resume();

    // The account record of the user of `name` (made when there is none); null when the store fails.
    std::shared_ptr<RequestResponseModel::LoginResponse> SignIn(std::string_view name, std::string& error);
    // The user of `name` and a launch record for a pool template; nothing when the template is unknown.
    std::optional<Launch> CreateLaunch(std::string_view templateId, std::string_view name,
                                       std::string& error);
    // "/api/v2/ludo/amIStillMatching" for the user of a lobby "Basic" header; nothing when the header
    // names nobody.
    std::optional<Root_RestApi::Root> StillMatching(std::string_view authorization) const;
    // "/api/v2/updateSetting": the user of the access token; null when the token is not valid.
    std::shared_ptr<Player> UserByToken(std::string_view accessToken) const;
    std::shared_ptr<const Player> PlayerById(std::string_view playerId) const {
        return users_.ById(playerId);
    }
    // Whether a profile picture may be served for the id: a bot of this run or a user of the store.
    bool KnownPlayer(std::string_view playerId) const { return users_.Known(playerId); }
    std::shared_ptr<const Player> PlayerByBrokerLogin(std::string_view userName,
                                                      std::string_view password) const {
        return users_.ByBrokerLogin(userName, password);
    }

    const ServerSettings& Settings() const { return settings_; }
    AccountStore& Accounts() { return *accounts_; }
    const Table* FindTable(std::string_view tableId) const;
    // The table a player sits at and has not finished, or null.
    const Table* TableOf(std::string_view playerId) const;
    Stats CurrentStats() const;
    GameClock& Clock() { return clock_; }

  private:
    void Refuse(const Player& player, const RequestResponseModel::GamePlayRequest& request,
                const std::string& text);
    void RefuseJoin(const Player& player, const std::string& templateId, const std::string& text);
    std::shared_ptr<RequestResponseModel::LoginResponse> LoginRecord(const Player& player) const;
    void JoinPool(const std::shared_ptr<Player>& player,
                  const RequestResponseModel::GamePlayRequest& request);
    void LeavePool(const std::shared_ptr<Player>& player,
                   const RequestResponseModel::GamePlayRequest& request);
    void TableRequest(const std::shared_ptr<Player>& player,
                      const RequestResponseModel::GamePlayRequest& request);
    void FormTable(const std::shared_ptr<const PoolTemplate>& poolTemplate,
                   std::vector<std::shared_ptr<Player>> players);
    void OnResult(Table& table);
    Table* OpenTableOf(std::string_view playerId) const;
    Pool& PoolFor(const std::shared_ptr<const PoolTemplate>& poolTemplate);
    Pool* PoolOf(std::string_view playerId) const;
    TableServices Services();
    void Log(const std::string& text) const;

    GameClock& clock_;
    ServerSettings settings_;
    Options options_;
    TimerQueue timers_;
    Outbox outbox_;
    RandomSource random_;
    std::shared_ptr<AccountStore> accounts_;
    Cashier cashier_;
    UserDirectory users_;
    GameManagerRecords::Mq mq_;
    std::string publicUrl_ = "http://127.0.0.1";
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> pools_;
    std::map<std::string, std::unique_ptr<Table>, std::less<>> tables_;
    std::map<std::string, std::string, std::less<>> seatedAt_;  // player id -> table id, until the result
    std::uint64_t requests_ = 0;
    std::uint64_t refused_ = 0;
    std::uint64_t games_ = 0;
};

}  // namespace ludo::devserver

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/Cashier.h"
#include "devserver/CredentialKey.h"
#include "devserver/GameClock.h"
#include "devserver/LatencyHistogram.h"
#include "devserver/MessageSink.h"
#include "devserver/Outbox.h"
#include "devserver/Pool.h"
#include "devserver/RandomSource.h"
#include "devserver/SeatIndex.h"
#include "devserver/ServerRegistry.h"
#include "devserver/ServerSettings.h"
#include "devserver/Table.h"
#include "devserver/TableLoop.h"
#include "devserver/TableResult.h"
#include "devserver/TableTiming.h"
#include "devserver/TimerQueue.h"
#include "devserver/UserDirectory.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"
#include "wire/Root_RestApi.h"

namespace ludo::devserver {

// The game server without its network: users, pools, tables and their timers. Requests come in as the
// JSON the client publishes; messages go out through the sink. Users, pools and the record of every
// table run on one thread, the server's loop (or a test), which also calls RunDue() when the next timer
// is due; the tables themselves run on game loops (TableLoop), which the server hands each table's
// requests to, or which a seated player's come to straight from the broker's thread (HandleSeated()).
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
        // Game loops that run the tables, each on a thread of its own ("ludo-tables-N"); 0 runs the
        // tables on the server's own thread, as the tests want. With loops the server needs a way to
        // its own thread (SetHome) before the first table opens.
        int loops = 0;
        // The key the users' credentials are derived from; null draws one for this run.
        std::shared_ptr<const CredentialKey> credentials;
        // The servers that share the store, this one among them; null for a server alone (tests).
        // With one, table ids carry this server's tag, players' requests for another server's table or
        // pool seat are forwarded to it, and gone servers' entries are given back.
        std::shared_ptr<const ServerRegistry> registry;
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
    // How a game loop hands work back to the server's own thread: a table's result, whose money and
    // seats the server books.
    void SetHome(std::function<void(std::function<void()>)> post) { home_ = std::move(post); }
    // Where the time from a request's arrival to its answer is recorded, on whichever loop answers.
    void SetLatency(LatencyHistogram* latency) { latency_ = latency; }
    // Starts and ends the game loops' threads; a loop runs what it was given before it ends.
    void StartLoops();
    void StopLoops();

    // One request as the client publishes it. Unreadable or unknown requests are logged and dropped.
    void HandleRequest(std::string_view json);
    // `arrived` is when the request came in (LatencyHistogram::Now()), or below 0 when nobody measures.
    void Handle(const RequestResponseModel::GamePlayRequest& request, double arrived = -1);
    // A request of a player seated at one of this server's open tables, for that table ("TableDetail",
    // "RollDice", "PlayToken", "SendMessage"), handed straight to the table's loop, which answers it as
    // Handle() would and then runs `answered`. False, and nothing done, for every request that only
    // Handle() can judge: an unknown or expired token, another table, any other action. From any thread
    // when the tables run on game loops (TablesOnLoops()); otherwise only on the server's own.
    bool HandleSeated(const RequestResponseModel::GamePlayRequest& request, double arrived,
                      std::function<void()> answered = {});
    bool TablesOnLoops() const { return options_.loops > 0; }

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
    // The table itself, only for a server without game loops (tests): a loop's tables are its own.
    const Table* FindTable(std::string_view tableId) const;
    // The table a player sits at and has not finished, or null; like FindTable only without loops.
    const Table* TableOf(std::string_view playerId) const;
    // Whether the player has a chair at the table (until it is let go after its result window).
    bool HasChair(std::string_view tableId, std::string_view playerId) const;
    Stats CurrentStats() const;
    GameClock& Clock() { return clock_; }

  private:
    // The server's own record of a table that runs on a game loop: enough to route the players'
    // requests and answer who sits where without asking the loop.
    struct TableRecord {
        TableLoop* loop = nullptr;
        std::string templateId;
        std::array<std::string, 4> chairs;
        bool finished = false;
    };

    void Refuse(const Player& player, const RequestResponseModel::GamePlayRequest& request,
                const std::string& text);
    // A message for one player, sent on his table's loop while he is seated.
    void ToPlayer(const Player& player, RequestResponseModel::Response message);
    void RefuseJoin(const Player& player, const std::string& templateId, const std::string& text);
    std::shared_ptr<RequestResponseModel::LoginResponse> LoginRecord(const Player& player) const;
    void JoinPool(const std::shared_ptr<Player>& player,
                  const RequestResponseModel::GamePlayRequest& request);
    void LeavePool(const std::shared_ptr<Player>& player,
                   const RequestResponseModel::GamePlayRequest& request);
    // Both true when a table's loop took the request over, and answers it.
    bool Dispatch(const RequestResponseModel::GamePlayRequest& request, double arrived);
    bool TableRequest(const std::shared_ptr<Player>& player,
                      const RequestResponseModel::GamePlayRequest& request, double arrived);
    // What a seated player's request does at his table; empty for the actions HandleSeated() leaves to
    // the server's loop. The step runs on the table's loop and touches nothing of the server's but its
    // counters and the log.
    std::function<void(Table&)> SeatStep(const std::shared_ptr<Player>& player,
                                         const RequestResponseModel::GamePlayRequest& request);
    void FormTable(const std::shared_ptr<const PoolTemplate>& poolTemplate,
                   std::vector<std::shared_ptr<Player>> players);
    void OnResult(const TableResult& result);
    // The tag of the server that must answer the request, when it is another one that runs; empty
    // when this server answers. Only with `mayClaim` (a valid token) does a join claim the player.
    std::string OwnerOf(const Player& player, const RequestResponseModel::GamePlayRequest& request,
                        bool mayClaim);
    std::string NewTableId();
    // The tag a table id carries, or empty.
    std::string TagOfTable(std::string_view tableId) const;
    // He has no pool seat or table here any more.
    void LeftHome(const std::string& playerId);
    void SweepGoneServers();
    // Runs `step` on the table's loop and records the request's latency there once it is answered.
    void AtTable(const std::string& tableId, std::function<void(Table&)> step, double arrived);
    // The same on a given loop, from any thread; `answered` runs there last.
    void PostStep(TableLoop& loop, std::string tableId, std::function<void(Table&)> step, double arrived,
                  std::function<void()> answered = {});
    // The seat index says what seatedAt_ and tables_ say of the player now: his open table, under his
    // access token of now, or nothing.
    void IndexSeat(const std::string& playerId);
    // He has no open table here any more.
    void StandUp(const std::string& playerId);
    TableLoop& QuietestLoop();
    void Home(std::function<void()> job);
    // The open table a player sits at, with its id; null when none.
    const TableRecord* OpenTableOf(std::string_view playerId, std::string* tableId = nullptr) const;
    Pool& PoolFor(const std::shared_ptr<const PoolTemplate>& poolTemplate);
    Pool* PoolOf(std::string_view playerId) const;
    TableServices Services();
    void Log(const std::string& text) const;

    GameClock& clock_;
    MessageSink& sink_;
    ServerSettings settings_;
    Options options_;
    TimerQueue timers_;
    Outbox outbox_;
    RandomSource random_;
    std::shared_ptr<AccountStore> accounts_;
    std::shared_ptr<const CredentialKey> key_;
    Cashier cashier_;
    UserDirectory users_;
    GameManagerRecords::Mq mq_;
    std::string publicUrl_ = "http://127.0.0.1";
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> pools_;
    std::map<std::string, TableRecord, std::less<>> tables_;
    std::map<std::string, std::string, std::less<>> seatedAt_;  // player id -> table id, until the result
    // What seatedAt_ says for the broker's thread, by access token.
    SeatIndex seats_;
    std::function<void(std::function<void()>)> home_;
    LatencyHistogram* latency_ = nullptr;
    std::atomic<std::uint64_t> requests_{0};
    std::atomic<std::uint64_t> refused_{0};
    std::uint64_t games_ = 0;
    // Last, so that the loops and their tables go before everything they use.
    std::vector<std::unique_ptr<TableLoop>> loops_;
    std::map<const TableLoop*, std::size_t> openOnLoop_;
};

}  // namespace ludo::devserver

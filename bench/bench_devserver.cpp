// The reference server under load: the built ludo-devserver on a RabbitMQ node on loopback, with many
// four-seat tables at a raised --speed, each with one scripted player (who rolls and moves at once, and
// answers pings) and three bots. After every table is playing, the server's counters are read over a
// measuring window: game messages sent per second, the server process's CPU time (all its threads, from
// /proc), and the time from a request's arrival to the server's answer (its own histogram: delivery on
// the broker thread to the answer handed to the broker). The players' own view, a roll request to the
// "DiceRolled" it brings and a token request to its "TokenPlayed", is measured beside it.
//
// Goal: at least 200 concurrent tables per core of the server with a p99 under 5 ms.
//
//   bench_devserver [TABLES [SPEED [SECONDS]]]      (defaults 200, 10, 15)
//
// Uses the node named by LUDO_BROKER_DIR when it is set, otherwise starts and stops its own.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "devserver/GameRules.h"
#include "devserver/LatencyHistogram.h"
#include "devserver/RestRecords.h"
#include "platform/codec/JsonMapper.h"
#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpClient.h"
#include "platform/net/HttpClient.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/ChildProcess.h"
#include "wire/CompressAndDecomperassion.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"

#include <signal.h>

namespace {

using Clock = std::chrono::steady_clock;
using RR = RequestResponseModel;
using ludo::devserver::LatencyHistogram;
namespace fs = std::filesystem;

constexpr const char* kTemplates = R"({"templates": [
  {"templateId": "bench-4", "limit": "TurnLimit", "playerCount": 4, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [70, 30], "limitValue": 1000, "turnTime": 30}]})";

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The server process's CPU time, user and system, in seconds.
double ProcessCpu(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0;
    double system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            user = std::stod(field);
        } else if (index == 15) {
            system = std::stod(field);
            break;
        }
    }
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

ludo::HttpResponse Rest(ludo::HttpMethod method, const std::string& url, std::string body = {}) {
    ludo::HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = std::move(body);
    request.contentType = "application/json";
    request.timeout = std::chrono::seconds(20);
    return ludo::HttpClient::SendBlocking(request);
}

using ServerStats = ludo::devserver::RestRecords::Stats;

ServerStats ReadStats(const std::string& http, bool reset) {
    ludo::HttpResponse answer = Rest(ludo::HttpMethod::Get, http + "/dev/stats" + (reset ? "?reset=1" : ""));
    auto stats = ludo::JsonMapper::Parse<ServerStats>(answer.body);
    return stats ? *stats : ServerStats{};
}

// The scripted players: one broker connection, one queue bound to every player's and table's key, and
// the client's autoplay answered straight from the delivery thread.
class Players {
  public:
    Players(const ludo::AmqpSettings& settings, std::string exchange) : exchange_(std::move(exchange)) {
        client_.SetDeliveryHandler([this](const ludo::AmqpDelivery& delivery) { OnDelivery(delivery); });
        ok_ = Await([&](auto done) { client_.Connect(settings, done); }).ok &&
              Await([&](auto done) { client_.DeclareExchange(exchange_, "topic", done); }).ok;
        ludo::AmqpResult queue =
            ok_ ? Await([&](auto done) { client_.DeclareQueue(done); }) : ludo::AmqpResult{};
        queue_ = queue.value;
        ok_ = ok_ && queue.ok && Await([&](auto done) { client_.Consume(queue_, done); }).ok;
    }
    ~Players() {
        client_.SetDeliveryHandler({});
        Await([&](auto done) { client_.Close(done); });
    }
    bool Ok() const { return ok_; }

    // Joins a player to the pool and waits until he has his table.
    bool Add(std::shared_ptr<GameManagerRecords::GameInfo_Response> launch) {
        std::string key = "BroadCast_Private_" + launch->secretKey;
        std::size_t index = 0;
        {
            std::lock_guard guard(lock_);
            index = players_.size();
            byKey_[key] = index;
            players_.push_back({std::move(launch)});
        }
        Await([&](auto done) { client_.Bind(queue_, exchange_, key, done); });
        {
            std::lock_guard guard(lock_);
            Publish(players_[index], "JoinTemplatePool");
        }
        // One player per table: the next one joins once the bots have filled this one's pool.
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            {
                std::lock_guard guard(lock_);
                if (!players_[index].launch->tableId.empty()) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::size_t Playing() const { return playing_.load(); }
    LatencyHistogram& RoundTrip() { return roundTrip_; }

  private:
    struct Player {
        std::shared_ptr<GameManagerRecords::GameInfo_Response> launch;
        bool playing = false;
        Clock::time_point asked{};
    };

    ludo::AmqpResult Await(const std::function<void(ludo::AmqpClient::Done)>& start) {
        auto result = std::make_shared<std::optional<ludo::AmqpResult>>();
        start([result](const ludo::AmqpResult& r) { *result = r; });
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!*result && Clock::now() < deadline) {
            loop_.Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return result->value_or(ludo::AmqpResult::Failure("no completion"));
    }

    void Publish(Player& player, const std::string& action, int token = 0) {
        RR::GamePlayRequest request;
        request.action = action;
        request.authorization = player.launch->authorization->accessToken;
        request.clientId = player.launch->clientId;
        request.uniqueToken = "bench";
        request.tokenIndex = token;
        if (action == "JoinTemplatePool" || action == "Pong") {
            request.templateId = player.launch->templateId;
        } else {
            request.tableId = player.launch->tableId;
        }
        auto body = CompressAndDecomperassion::Compress(ludo::JsonMapper::Serialize(request));
        client_.Publish(exchange_, "BroadCast_PublicChannel", std::move(body.bytes));
    }

    // On the broker's delivery thread.
    void OnDelivery(const ludo::AmqpDelivery& delivery) {
        auto text = CompressAndDecomperassion::Decompress(delivery.body);
        auto message = text.ok ? ludo::JsonMapper::Parse<RR::Response>(text.text) : nullptr;
        if (!message) {
            return;
        }
        std::lock_guard guard(lock_);
        auto found = byKey_.find(std::string(delivery.routingKey));
        if (found == byKey_.end()) {
            return;
        }
        if (message->action == "GetTableDetails") {
            Player& player = players_[found->second];
            player.launch->tableId = message->responsePacket->tableId;
            std::string tableKey = "BroadCast_Public_" + player.launch->tableId;
            byKey_[tableKey] = found->second;
            // Jobs of the session run in order: the table detail goes out once the binding is made.
            client_.Bind(queue_, exchange_, tableKey, {});
            Publish(player, "TableDetail");
            return;
        }
        Player& player = players_[found->second];
        if (message->action == "Ping") {
            Publish(player, "Pong");
            return;
        }
        const auto& model = *message->responsePacket->tableModel;
        if ((message->action == "DiceRolled" || message->action == "TokenPlayed") &&
            player.asked != Clock::time_point{}) {
            roundTrip_.Record(Seconds(player.asked));
            player.asked = {};
        }
        auto chair = model.GetChairByPlayerId(player.launch->playerId);
        if (!chair || chair->playerStatus != message->action) {
            return;
        }
        if (!player.playing) {
            player.playing = true;
            ++playing_;
        }
        if (message->action == "DiceTurn") {
            player.asked = Clock::now();
            Publish(player, "RollDice");
        } else if (message->action == "TokenTurn") {
            for (const auto& token : chair->tokenList) {
                if (ludo::devserver::GameRules::Destination(token->tokenPosition, model.diceNumber)) {
                    player.asked = Clock::now();
                    Publish(player, "PlayToken", token->tokenIndex);
                    break;
                }
            }
        }
    }

    std::string exchange_;
    std::string queue_;
    bool ok_ = false;
    std::mutex lock_;
    std::vector<Player> players_;
    std::unordered_map<std::string, std::size_t> byKey_;
    std::atomic<std::size_t> playing_{0};
    LatencyHistogram roundTrip_;
    ludo::PostQueue loop_;
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    ludo::AmqpClient client_{loop_, owner_};
};

int Run(const ludo::BrokerNode& node, int tables, double speed, double window) {
    fs::path dir = fs::temp_directory_path() / ("ludo-bench-devserver-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "templates.json");
        out << kTemplates;
    }
    std::string exchange = "ludo.bench.devserver." + std::to_string(getpid());
    std::string program = LUDO_DEVSERVER;
    ludo::ChildProcess server(
        program,
        {"--amqp", "amqp://guest:guest@127.0.0.1:" + std::to_string(node.AmqpPort()) + "/", "--exchange",
         exchange, "--broker-auth", node.AuthAddress(), "--templates", (dir / "templates.json").string(),
         "--speed", std::to_string(speed), "--bot-wait", "0.2", "--seed", "1", "--quiet"},
        (dir / "server.log").string());
    auto ready = server.ReadLine(std::chrono::seconds(30));
    if (!ready) {
        std::fprintf(stderr, "ludo-devserver did not get ready; see %s\n", (dir / "server.log").c_str());
        return 1;
    }
    auto http = ready->substr(ready->find("http://"));
    http = http.substr(0, http.find('"'));
    pid_t pid = server.Pid();

    Players players(node.PlainSettings(), exchange);
    if (!players.Ok()) {
        std::fprintf(stderr, "the players cannot reach the broker\n");
        return 1;
    }
    auto setUp = Clock::now();
    for (int i = 0; i < tables; ++i) {
        // A name is one user: each table gets a player of its own.
        ludo::HttpResponse launched =
            Rest(ludo::HttpMethod::Post, http + "/dev/launch",
                 R"({"templateId": "bench-4", "name": "Bench )" + std::to_string(i) + "\"}");
        auto answer = ludo::JsonMapper::Parse<ludo::devserver::RestRecords::LaunchAnswer>(launched.body);
        if (!answer || !answer->launch) {
            std::fprintf(stderr, "launch %d failed: %s\n", i, launched.body.c_str());
            return 1;
        }
        if (!players.Add(answer->launch)) {
            std::fprintf(stderr, "player %d got no table\n", i);
            return 1;
        }
    }
    while (players.Playing() < static_cast<std::size_t>(tables) && Seconds(setUp) < 120) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (players.Playing() < static_cast<std::size_t>(tables)) {
        std::fprintf(stderr, "only %zu of %d tables got going\n", players.Playing(), tables);
        return 1;
    }
    std::printf("%d tables playing after %.1f s of set-up\n", tables, Seconds(setUp));

    ServerStats before = ReadStats(http, true);
    players.RoundTrip().Reset();
    double cpuBefore = ProcessCpu(pid);
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(window));
    ServerStats after = ReadStats(http, false);
    double cpu = ProcessCpu(pid) - cpuBefore;
    double wall = Seconds(start);

    double messages = static_cast<double>(after.messages - before.messages) / wall;
    double requests = static_cast<double>(after.requests - before.requests) / wall;
    double cores = cpu / wall;
    std::printf(
        "reference server, %d four-seat tables (1 player + 3 bots each) at --speed %g, %.1f s window\n",
        tables, speed, wall);
    std::printf("  game messages sent      %10.0f /s\n", messages);
    std::printf("  requests handled        %10.0f /s\n", requests);
    std::printf("  server CPU              %10.3f cores (process, all threads)\n", cores);
    std::printf("  messages per core       %10.0f /s\n", cores > 0 ? messages / cores : 0.0);
    std::printf("  tables per core         %10.0f\n", cores > 0 ? tables / cores : 0.0);
    std::printf("  arrival -> answer       p50 %.3f ms, p99 %.3f ms, max %.3f ms (%lld requests)\n",
                after.latency->p50Ms, after.latency->p99Ms, after.latency->maxMs,
                static_cast<long long>(after.latency->count));
    std::printf("  player's round trip     p50 %.3f ms, p99 %.3f ms (request to the message it brings)\n",
                players.RoundTrip().Percentile(0.5) * 1000, players.RoundTrip().Percentile(0.99) * 1000);
    std::printf("  tables still running    %d, games finished %lld\n", after.tables,
                static_cast<long long>(after.games));
    bool met = cores > 0 && tables / cores >= 200 && after.latency->p99Ms < 5;
    std::printf("goal >= 200 tables per core with p99 < 5 ms: %s\n", met ? "met" : "missed");

    server.Signal(SIGTERM);
    server.Wait(std::chrono::seconds(30));
    fs::remove_all(dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int tables = argc > 1 ? std::atoi(argv[1]) : 200;
    double speed = argc > 2 ? std::atof(argv[2]) : 10;
    double window = argc > 3 ? std::atof(argv[3]) : 15;
    if (tables < 1 || speed <= 0 || window <= 0) {
        std::fprintf(stderr, "usage: bench_devserver [TABLES [SPEED [SECONDS]]]\n");
        return 2;
    }
    std::string script = std::string(LUDO_SOURCE_DIR) + "/tests/support/broker-node";
    std::string ownDir;
    std::optional<ludo::BrokerNode> node = ludo::BrokerNode::FromEnvironment();
    if (!node) {
        ownDir = (fs::temp_directory_path() / ("ludo-bench-broker-" + std::to_string(getpid()))).string();
        if (std::system(("'" + script + "' start '" + ownDir + "' >/dev/null").c_str()) != 0) {
            std::fprintf(stderr, "cannot start a broker node\n");
            return 1;
        }
        node = ludo::BrokerNode::FromDirectory(ownDir);
    }
    int status = node ? Run(*node, tables, speed, window) : 1;
    if (!ownDir.empty()) {
        std::system(("'" + script + "' stop '" + ownDir + "' >/dev/null").c_str());
        fs::remove_all(ownDir);
    }
    return status;
}

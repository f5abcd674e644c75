// The reference server under load: the built ludo-devserver on a RabbitMQ node on loopback, with many
// four-seat tables at a raised --speed, each with one scripted player (who rolls and moves at once, and
// answers pings) and three bots. After every table is playing, the server's counters are read over a
// measuring window: game messages sent per second, the server process's CPU time (all its threads, from
// /proc), and the time from a request's arrival to the server's answer (its own histogram: delivery on
// the broker thread to the answer handed to the broker). The players' own view, a roll request to the
// "DiceRolled" it brings and a token request to its "TokenPlayed", is measured beside it.
//
// The server shares its tables over game loops (--loops). The project's figure is the p99 at TABLES with
// LOOPS loops; its peer is the same server with one loop, the single game thread it had before, measured
// in the same run; the busiest thread's load says what limits each. `curve` measures the p99 at a list
// of table counts for 1, 2 and 4 loops and prints the table that docs/devserver-scaling.md keeps.
//
// Goal: 8,000 tables at --speed 10 with a p99 under 5 ms on a 15-core machine.
//
//   bench_devserver [TABLES [SPEED [SECONDS [LOOPS]]]]   (defaults 8000, 10, 10, the core count)
//   bench_devserver curve [SPEED [SECONDS [TABLES,...]]] (defaults 10, 8, 500,1000,2000,4000,8000)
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

// Tables are set up this many at a time, each lane with a template of its own, so that every table gets
// exactly one scripted player however many join at once.
constexpr int kLanes = 32;
// The scripted players are spread over this many broker connections, so that they keep up.
constexpr int kPlayerConnections = 8;

std::string Templates() {
    std::string text = R"({"templates": [)";
    for (int lane = 0; lane < kLanes; ++lane) {
        text += std::string(lane > 0 ? "," : "") + R"({"templateId": "bench-4-)" + std::to_string(lane) +
                R"(", "limit": "TurnLimit", "playerCount": 4, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [70, 30], "limitValue": 1000, "turnTime": 30})";
    }
    return text + "]}";
}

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

// The CPU seconds of each of the process's threads, by thread id, with the thread's name.
std::map<std::string, std::pair<std::string, double>> ThreadCpu(pid_t pid) {
    std::map<std::string, std::pair<std::string, double>> threads;
    std::error_code failed;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", failed)) {
        std::ifstream stat(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        auto open = text.find('(');
        auto close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double ticks = 0;
        for (int index = 3; fields >> field && index <= 15; ++index) {
            if (index == 14 || index == 15) {
                ticks += std::stod(field);
            }
        }
        threads[task.path().filename().string()] = {text.substr(open + 1, close - open - 1),
                                                    ticks / static_cast<double>(sysconf(_SC_CLK_TCK))};
    }
    return threads;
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

    // Joins a player to the pool and waits until he has his table. Safe from several threads.
    bool Add(std::shared_ptr<GameManagerRecords::GameInfo_Response> launch) {
        std::string key = "BroadCast_Private_" + launch->secretKey;
        std::size_t index = 0;
        {
            std::lock_guard guard(lock_);
            index = players_.size();
            byKey_[key] = index;
            players_.push_back(std::make_unique<Player>(Player{std::move(launch)}));
            // The session's jobs run in order: the join goes out once the binding is made.
            client_.Bind(queue_, exchange_, key, {});
            Publish(*players_[index], "JoinTemplatePool");
        }
        // One player per table: the next one joins once the bots have filled this one's pool.
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            {
                std::lock_guard guard(lock_);
                if (!players_[index]->launch->tableId.empty()) {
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
            Player& player = *players_[found->second];
            player.launch->tableId = message->responsePacket->tableId;
            std::string tableKey = "BroadCast_Public_" + player.launch->tableId;
            byKey_[tableKey] = found->second;
            // Jobs of the session run in order: the table detail goes out once the binding is made.
            client_.Bind(queue_, exchange_, tableKey, {});
            Publish(player, "TableDetail");
            return;
        }
        Player& player = *players_[found->second];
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
    std::vector<std::unique_ptr<Player>> players_;
    std::unordered_map<std::string, std::size_t> byKey_;
    std::atomic<std::size_t> playing_{0};
    LatencyHistogram roundTrip_;
    ludo::PostQueue loop_;
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    ludo::AmqpClient client_{loop_, owner_};
};

struct Figures {
    bool ok = false;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    double cores = 0;
    std::string busiestThread;
    double busiestLoad = 0;
};

// One server with `loops` game loops and `tables` tables, measured over `window` seconds.
Figures Measure(const ludo::BrokerNode& node, int tables, double speed, double window, int loops,
                bool verbose) {
    Figures figures;
    fs::path dir = fs::temp_directory_path() /
                   ("ludo-bench-devserver-" + std::to_string(getpid()) + "-" + std::to_string(loops));
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "templates.json");
        out << Templates();
    }
    std::string exchange = "ludo.bench.devserver." + std::to_string(getpid()) + "." + std::to_string(loops);
    std::string program = LUDO_DEVSERVER;
    ludo::ChildProcess server(
        program,
        {"--amqp", "amqp://guest:guest@127.0.0.1:" + std::to_string(node.AmqpPort()) + "/", "--exchange",
         exchange, "--broker-auth", node.AuthAddress(), "--templates", (dir / "templates.json").string(),
         "--speed", std::to_string(speed), "--bot-wait", "0.2", "--seed", "1", "--quiet", "--loops",
         std::to_string(loops)},
        (dir / "server.log").string());
    auto ready = server.ReadLine(std::chrono::seconds(30));
    if (!ready) {
        std::fprintf(stderr, "ludo-devserver did not get ready; see %s\n", (dir / "server.log").c_str());
        return figures;
    }
    auto http = ready->substr(ready->find("http://"));
    http = http.substr(0, http.find('"'));
    pid_t pid = server.Pid();

    std::vector<std::unique_ptr<Players>> players;
    for (int i = 0; i < kPlayerConnections; ++i) {
        players.push_back(std::make_unique<Players>(node.PlainSettings(), exchange));
        if (!players.back()->Ok()) {
            std::fprintf(stderr, "the players cannot reach the broker\n");
            return figures;
        }
    }
    auto playing = [&] {
        std::size_t count = 0;
        for (const auto& connection : players) {
            count += connection->Playing();
        }
        return count;
    };
    auto setUp = Clock::now();
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane) {
        lanes.emplace_back([&, lane] {
            for (int i = next++; i < tables && !failed; i = next++) {
                // A name is one user: each table gets a player of its own.
                ludo::HttpResponse launched = Rest(ludo::HttpMethod::Post, http + "/dev/launch",
                                                   R"({"templateId": "bench-4-)" + std::to_string(lane) +
                                                       R"(", "name": "Bench )" + std::to_string(i) + "\"}");
                auto answer =
                    ludo::JsonMapper::Parse<ludo::devserver::RestRecords::LaunchAnswer>(launched.body);
                if (!answer || !answer->launch ||
                    !players[static_cast<std::size_t>(i % kPlayerConnections)]->Add(answer->launch)) {
                    std::fprintf(stderr, "player %d got no table: %s\n", i, launched.body.c_str());
                    failed = true;
                }
            }
        });
    }
    for (auto& lane : lanes) {
        lane.join();
    }
    // Every table opened; each player's first turn comes after the count-down and the bots before him.
    const auto opened = Clock::now();
    while (!failed && playing() < static_cast<std::size_t>(tables) && Seconds(opened) < 60) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (failed || playing() < static_cast<std::size_t>(tables)) {
        std::fprintf(stderr, "only %zu of %d tables got going\n", playing(), tables);
        return figures;
    }
    if (verbose) {
        std::printf("%d tables playing after %.1f s of set-up (%d game loops)\n", tables, Seconds(setUp),
                    loops);
    }

    ServerStats before = ReadStats(http, true);
    for (auto& connection : players) {
        connection->RoundTrip().Reset();
    }
    double cpuBefore = ProcessCpu(pid);
    auto threadsBefore = ThreadCpu(pid);
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(window));
    ServerStats after = ReadStats(http, false);
    double cpu = ProcessCpu(pid) - cpuBefore;
    auto threadsAfter = ThreadCpu(pid);
    double wall = Seconds(start);
    for (const auto& [tid, thread] : threadsAfter) {
        auto was = threadsBefore.find(tid);
        double load = (thread.second - (was == threadsBefore.end() ? 0 : was->second.second)) / wall;
        if (load > figures.busiestLoad) {
            figures.busiestLoad = load;
            figures.busiestThread = thread.first;
        }
    }

    figures.ok = true;
    figures.p50Ms = after.latency->p50Ms;
    figures.p99Ms = after.latency->p99Ms;
    figures.maxMs = after.latency->maxMs;
    figures.cores = cpu / wall;
    if (verbose) {
        double messages = static_cast<double>(after.messages - before.messages) / wall;
        double requests = static_cast<double>(after.requests - before.requests) / wall;
        double roundTrip99 = 0;
        for (auto& connection : players) {
            roundTrip99 = std::max(roundTrip99, connection->RoundTrip().Percentile(0.99) * 1000);
        }
        std::printf("  game messages sent      %10.0f /s\n", messages);
        std::printf("  requests handled        %10.0f /s\n", requests);
        std::printf("  server CPU              %10.3f cores (process, all threads)\n", figures.cores);
        std::printf("  busiest thread          %10.0f %% of a core (%s)\n", figures.busiestLoad * 100,
                    figures.busiestThread.c_str());
        std::printf("  arrival -> answer       p50 %.3f ms, p99 %.3f ms, max %.3f ms (%lld requests)\n",
                    figures.p50Ms, figures.p99Ms, figures.maxMs,
                    static_cast<long long>(after.latency->count));
        std::printf(
            "  player's round trip     p99 %.3f ms (request to the message it brings, slowest "
            "connection)\n",
            roundTrip99);
        std::printf("  tables still running    %d, games finished %lld\n", after.tables,
                    static_cast<long long>(after.games));
    }
    players.clear();
    server.Signal(SIGTERM);
    server.Wait(std::chrono::seconds(30));
    fs::remove_all(dir);
    return figures;
}

int Compare(const ludo::BrokerNode& node, int tables, double speed, double window, int loops) {
    std::printf(
        "reference server, %d four-seat tables (1 player + 3 bots each) at --speed %g, %.0f s window\n",
        tables, speed, window);
    std::printf("with --loops %d:\n", loops);
    Figures project = Measure(node, tables, speed, window, loops, true);
    std::printf("with --loops 1 (one game thread, the peer):\n");
    Figures peer = Measure(node, tables, speed, window, 1, true);
    if (!project.ok || !peer.ok) {
        return 1;
    }
    std::printf("p99 at %d tables: %.3f ms with %d loops, %.3f ms with 1 loop: ratio %.2f\n", tables,
                project.p99Ms, loops, peer.p99Ms, project.p99Ms > 0 ? peer.p99Ms / project.p99Ms : 0.0);
    std::printf("busiest thread: %.0f %% (%s) with %d loops, %.0f %% (%s) with 1 loop\n",
                project.busiestLoad * 100, project.busiestThread.c_str(), loops, peer.busiestLoad * 100,
                peer.busiestThread.c_str());
    bool met = project.p99Ms < 5;
    std::printf("goal %d tables at --speed %g with p99 < 5 ms: %s\n", tables, speed, met ? "met" : "missed");
    return 0;
}

int Curve(const ludo::BrokerNode& node, double speed, double window, const std::vector<int>& counts) {
    std::printf(
        "p99 from a request's arrival to its answer (ms) at --speed %g; in brackets the busiest "
        "thread's load\n\n",
        speed);
    std::printf("| tables |");
    const int loopCounts[] = {1, 2, 4};
    for (int loops : loopCounts) {
        std::printf(" %d loop%s |", loops, loops > 1 ? "s" : "");
    }
    std::printf("\n|---:|");
    for (int loops : loopCounts) {
        (void)loops;
        std::printf("---:|");
    }
    std::printf("\n");
    for (int tables : counts) {
        std::printf("| %d |", tables);
        for (int loops : loopCounts) {
            Figures figures = Measure(node, tables, speed, window, loops, false);
            if (figures.ok) {
                std::printf(" %.2f (%.0f %%) |", figures.p99Ms, figures.busiestLoad * 100);
            } else {
                std::printf(" failed |");
            }
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A line at a time, so that the figures and the reasons of a failed run come in their order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool curve = argc > 1 && std::string(argv[1]) == "curve";
    const int first = curve ? 2 : 1;
    int tables = !curve && argc > 1 ? std::atoi(argv[1]) : 8000;
    double speed = argc > first + (curve ? 0 : 1) ? std::atof(argv[first + (curve ? 0 : 1)]) : 10;
    double window =
        argc > first + (curve ? 1 : 2) ? std::atof(argv[first + (curve ? 1 : 2)]) : (curve ? 8 : 10);
    int loops = !curve && argc > 4 ? std::atoi(argv[4])
                                   : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> counts = {500, 1000, 2000, 4000, 8000};
    if (curve && argc > 4) {
        counts.clear();
        std::istringstream list(argv[4]);
        for (std::string item; std::getline(list, item, ',');) {
            counts.push_back(std::atoi(item.c_str()));
        }
    }
    if (tables < 1 || speed <= 0 || window <= 0 || loops < 1 || counts.empty()) {
        std::fprintf(stderr,
                     "usage: bench_devserver [TABLES [SPEED [SECONDS [LOOPS]]]]\n"
                     "       bench_devserver curve [SPEED [SECONDS [TABLES,...]]]\n");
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
    int status = !node   ? 1
                 : curve ? Curve(*node, speed, window, counts)
                         : Compare(*node, tables, speed, window, loops);
    if (!ownDir.empty()) {
        std::system(("'" + script + "' stop '" + ownDir + "' >/dev/null").c_str());
        fs::remove_all(ownDir);
    }
    return status;
}

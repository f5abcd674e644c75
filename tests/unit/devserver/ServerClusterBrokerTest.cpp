#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "devserver/AccountStore.h"
#include "devserver/RestRecords.h"
#include "platform/codec/JsonMapper.h"
#include "platform/net/HttpClient.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/ChildProcess.h"
#include "tests/unit/devserver/TestClient.h"

namespace ludo::devserver {
namespace {

using RR = RequestResponseModel;
namespace fs = std::filesystem;

constexpr const char* kTemplates = R"({"templates": [
    {"templateId": "quick-2", "limit": "TurnLimit", "playerCount": 2, "betAmount": 20, "feeAmount": 2,
     "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 2, "turnTime": 30}]})";

struct ClusterReadyLine {
    std::string http;
    std::string server;

    static const JsonRecordInfo& JsonInfo() {
        using R = ClusterReadyLine;
        static constexpr JsonField fields[] = {JsonField::Of<&R::http>("http"),
                                               JsonField::Of<&R::server>("server")};
        static const JsonRecordInfo info = JsonRecordInfo::Of<R>("ClusterReadyLine", fields);
        return info;
    }
};

// One ludo-devserver process on the shared data folder and exchange.
struct ServerProcess {
    std::unique_ptr<ChildProcess> process;
    ClusterReadyLine ready;
};

// A player signed in at one of the servers, with his own broker user, playing as the client's autoplay.
struct Seat {
    GameManagerRecords::GameInfo_Response launch;
    std::unique_ptr<TestClient> client;
    bool finished = false;
};

// Several reference servers on one exchange of one node, sharing one data folder, as an operator runs
// them to use more than one machine's worth of game loops.
class ServerClusterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto node = BrokerNode::FromEnvironment(&error);
        ASSERT_TRUE(node) << error;
        node_.emplace(*node);
        dir_ = fs::path(::testing::TempDir()) / ("devserver-cluster-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "templates.json") << kTemplates;
        exchange_ = BrokerNode::TestExchange("ludo.devserver.cluster.");
        // Start() hands out references into it.
        servers_.reserve(8);
    }
    void TearDown() override {
        for (auto& server : servers_) {
            if (server.process) {
                server.process->Signal(SIGTERM);
                server.process->Wait(30s);
            }
        }
        fs::remove_all(dir_);
    }

    // The first server answers the node's authorisation questions for all of them: any server knows
    // every player's broker password.
    ServerProcess& Start() {
        return Start(*node_, servers_.empty() ? node_->AuthAddress() : "127.0.0.1:0", {});
    }

    // A server on `node`, which goes on to `otherPorts` (nodes of its cluster) when it loses it.
    ServerProcess& Start(const BrokerNode& node, const std::string& authAddress,
                         const std::vector<int>& otherPorts) {
        const std::string log = (dir_ / ("server-" + std::to_string(servers_.size()) + ".txt")).string();
        std::vector<std::string> args{
            "--amqp",        "amqp://guest:guest@127.0.0.1:" + std::to_string(node.AmqpPort()) + "/",
            "--exchange",    exchange_,
            "--broker-auth", authAddress,
            "--templates",   (dir_ / "templates.json").string(),
            "--data",        (dir_ / "data").string(),
            "--speed",       "40",
            "--bot-wait",    "1",
            "--loops",       "2",
            "--quiet"};
        for (int port : otherPorts) {
            args.insert(args.end(), {"--amqp-node", "127.0.0.1:" + std::to_string(port)});
        }
        ServerProcess server;
        server.process = std::make_unique<ChildProcess>(
            std::string(LUDO_BINARY_DIR) + "/devserver/ludo-devserver", args, log);
        auto line = server.process->ReadLine(30s);
        EXPECT_TRUE(line) << "no ready line; see " << log;
        if (line) {
            auto ready = JsonMapper::Parse<ClusterReadyLine>(*line);
            EXPECT_TRUE(ready) << *line;
            if (ready) {
                server.ready = *ready;
            }
        }
        servers_.push_back(std::move(server));
        return servers_.back();
    }

    // The player connects to the broker where his launch record says, or to `port` of it.
    std::unique_ptr<Seat> SignIn(const ServerProcess& server, const std::string& name, int port = 0) {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = server.ready.http + "/dev/launch";
        request.body = R"({"templateId": "quick-2", "name": ")" + name + "\"}";
        request.contentType = "application/json";
        request.timeout = 10s;
        HttpResponse launched = HttpClient::SendBlocking(request);
        auto answer = JsonMapper::Parse<RestRecords::LaunchAnswer>(launched.body);
        if (!answer || !answer->launch || !answer->launch->mq) {
            ADD_FAILURE() << "launch of " << name << ": " << launched.body;
            return nullptr;
        }
        auto seat = std::make_unique<Seat>();
        seat->launch = *answer->launch;
        const auto& mq = *seat->launch.mq;
        AmqpSettings settings;
        settings.host = mq.host;
        settings.port = port != 0 ? port : mq.amqpPort;
        settings.user = mq.userName;
        settings.password = mq.password;
        settings.virtualHost = mq.virtualHost;
        settings.tls = mq.sslEnable;
        seat->client = std::make_unique<TestClient>(settings, mq.exchange);
        AmqpResult opened = seat->client->Open("BroadCast_Private_" + seat->launch.secretKey);
        EXPECT_TRUE(opened.ok) << name << " cannot log in to the broker: " << opened.error;
        return opened.ok ? std::move(seat) : nullptr;
    }

    // Waits for the table of a seat that joined its pool; the table's id names the server that runs it.
    std::string TakeTable(Seat& seat) {
        auto assigned =
            seat.client->Next([](const RR::Response& m) { return m.action == "GetTableDetails"; }, 30s);
        if (!assigned) {
            return {};
        }
        seat.launch.tableId = assigned->responsePacket->tableId;
        EXPECT_TRUE(seat.client->Bind("BroadCast_Public_" + seat.launch.tableId).ok)
            << "the broker asked the first server about another server's table";
        seat.client->Publish(RequestFor(seat.launch, "TableDetail"));
        return seat.launch.tableId.substr(1, 4);
    }

    // Plays every seat's game to its result, each in turn a little at a time.
    void PlayToResults(std::vector<std::unique_ptr<Seat>>& seats) {
        const auto deadline = std::chrono::steady_clock::now() + 100s;
        std::size_t left = seats.size();
        while (left > 0 && std::chrono::steady_clock::now() < deadline) {
            for (auto& seat : seats) {
                if (seat->finished) {
                    continue;
                }
                auto play = [&](const RR::Response& m) {
                    if (auto request = AutoplayAnswer(m, seat->launch)) {
                        seat->client->Publish(*request);
                    }
                };
                if (seat->client->Next([](const RR::Response& m) { return m.action == "Result"; }, 20ms,
                                       play)) {
                    seat->finished = true;
                    --left;
                }
            }
        }
        EXPECT_EQ(left, 0u) << "games without a result";
    }

    // What the store holds for a player once the servers are done with it.
    std::map<std::string, int> KindsOf(AccountStore& store, const std::string& playerId) {
        std::map<std::string, int> kinds;
        for (const auto& line : store.History(playerId, 100)) {
            ++kinds[line.kind];
        }
        return kinds;
    }

    std::optional<BrokerNode> node_;
    fs::path dir_;
    std::string exchange_;
    std::vector<ServerProcess> servers_;
};

TEST_F(ServerClusterTest, TwoServersShareTheTablesThePlayersAndTheirWallets) {
    ServerProcess& a = Start();
    ServerProcess& b = Start();
    ASSERT_FALSE(a.ready.server.empty());
    ASSERT_NE(a.ready.server, b.ready.server) << "each server has a tag of its own";

    // Half sign in at each server; the broker deals their joins out to both.
    std::vector<std::unique_ptr<Seat>> seats;
    for (int i = 0; i < 6; ++i) {
        seats.push_back(SignIn(i % 2 == 0 ? a : b, "Cluster " + std::to_string(i)));
        ASSERT_TRUE(seats.back());
    }
    // The joins go out together, so that the broker hands them to the servers in turn.
    for (auto& seat : seats) {
        seat->client->Publish(RequestFor(seat->launch, "JoinTemplatePool"));
    }
    std::set<std::string> servers;
    for (auto& seat : seats) {
        std::string server = TakeTable(*seat);
        ASSERT_FALSE(server.empty()) << seat->launch.playerId << " got no table";
        servers.insert(server);
    }
    EXPECT_EQ(servers, (std::set<std::string>{a.ready.server, b.ready.server})) << "games on both servers";
    PlayToResults(seats);

    for (auto& server : servers_) {
        server.process->Signal(SIGTERM);
        EXPECT_EQ(server.process->Wait(30s), 0);
        server.process.reset();
    }
    std::string error;
    auto store = AccountStore::Open(dir_ / "data" / "ludo.sqlite", error);
    ASSERT_TRUE(store) << error;
    for (auto& seat : seats) {
        auto kinds = KindsOf(*store, seat->launch.playerId);
        EXPECT_EQ(kinds["entry"], 1) << "one entry, taken once";
        EXPECT_LE(kinds["prize"], 1) << "a prize is paid once";
        EXPECT_EQ(kinds["refund"], 0) << "a finished table gives nothing back";
    }
    EXPECT_TRUE(store->OpenEntries().empty());
}

TEST_F(ServerClusterTest, TheEntryOfAServerThatDiesMidGameIsGivenBackOnce) {
    ServerProcess& a = Start();
    Start();
    auto seat = SignIn(a, "Stranded");
    ASSERT_TRUE(seat);
    seat->client->Publish(RequestFor(seat->launch, "JoinTemplatePool"));
    const std::string owner = TakeTable(*seat);
    ASSERT_FALSE(owner.empty());
    ASSERT_TRUE(seat->client->Next([](const RR::Response& m) { return m.action == "GameStart"; }, 30s));
    std::size_t ownerIndex = servers_[0].ready.server == owner ? 0 : 1;
    ASSERT_EQ(servers_[ownerIndex].ready.server, owner);
    servers_[ownerIndex].process->Signal(SIGKILL);
    servers_[ownerIndex].process->Wait(30s);
    servers_[ownerIndex].process.reset();
    // The server that lives on takes his requests now, and tells him the table is no more.
    seat->client->Publish(RequestFor(seat->launch, "TableDetail"));
    auto refused = seat->client->Next(
        [](const RR::Response& m) { return m.action == "TableDetail" && !m.success; }, 20s);
    ASSERT_TRUE(refused) << "no answer for the gone server's table";
    EXPECT_EQ(refused->message, "Invalid table selection.");

    // A server started now, and the one that lived on, both look for the money of gone servers.
    Start();
    for (auto& server : servers_) {
        if (server.process) {
            server.process->Signal(SIGTERM);
            EXPECT_EQ(server.process->Wait(30s), 0);
            server.process.reset();
        }
    }
    std::string error;
    auto store = AccountStore::Open(dir_ / "data" / "ludo.sqlite", error);
    ASSERT_TRUE(store) << error;
    auto kinds = KindsOf(*store, seat->launch.playerId);
    EXPECT_EQ(kinds["entry"], 1);
    EXPECT_EQ(kinds["refund"], 1) << "given back once, by one of the servers";
    EXPECT_EQ(store->Find(seat->launch.playerId)->balance, AccountStore::kWelcomeCredit);
    EXPECT_TRUE(store->OpenEntries().empty());
}

// Three nodes of one cluster: the servers on the first and the second, the players on the third. The
// first node stops while the games run; its server goes on on another node, and every game reaches its
// result.
TEST_F(ServerClusterTest, GamesGoOnWhenTheNodeOfAServerStops) {
    const std::string cluster = (dir_ / "cluster").string();
    const std::string script = std::string(LUDO_SOURCE_DIR) + "/tests/support/broker-node";
    ASSERT_EQ(std::system(("'" + script + "' cluster '" + cluster + "' >/dev/null").c_str()), 0);
    struct StopCluster {
        std::string command;
        ~StopCluster() { EXPECT_EQ(std::system(command.c_str()), 0); }
    } stopCluster{"'" + script + "' stop '" + cluster + "' >/dev/null"};
    std::vector<BrokerNode> nodes;
    for (int n = 1; n <= 3; ++n) {
        std::string error;
        auto node = BrokerNode::FromDirectory(cluster + "/" + std::to_string(n), &error);
        ASSERT_TRUE(node) << error;
        nodes.push_back(*node);
    }
    ServerProcess& a = Start(nodes[0], nodes[0].AuthAddress(), {nodes[1].AmqpPort(), nodes[2].AmqpPort()});
    ServerProcess& b = Start(nodes[1], "127.0.0.1:0", {nodes[2].AmqpPort(), nodes[0].AmqpPort()});
    ASSERT_FALSE(a.ready.server.empty());
    ASSERT_FALSE(b.ready.server.empty());

    std::vector<std::unique_ptr<Seat>> seats;
    for (int i = 0; i < 4; ++i) {
        seats.push_back(SignIn(i % 2 == 0 ? a : b, "Node " + std::to_string(i), nodes[2].AmqpPort()));
        ASSERT_TRUE(seats.back());
    }
    for (auto& seat : seats) {
        seat->client->Publish(RequestFor(seat->launch, "JoinTemplatePool"));
    }
    std::set<std::string> servers;
    for (auto& seat : seats) {
        servers.insert(TakeTable(*seat));
    }
    EXPECT_EQ(servers.count(a.ready.server), 1u) << "a game on the server whose node stops";
    for (auto& seat : seats) {
        ASSERT_TRUE(seat->client->Next([](const RR::Response& m) { return m.action == "GameStart"; }, 30s));
    }
    ASSERT_TRUE(nodes[0].StopNode());
    PlayToResults(seats);
    // The servers stop before the cluster they are on.
    for (auto& server : servers_) {
        server.process->Signal(SIGTERM);
        EXPECT_EQ(server.process->Wait(30s), 0);
        server.process.reset();
    }
    std::ifstream log(dir_ / "server-0.txt");
    std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_THAT(logged, ::testing::HasSubstr("broker connection recovered")) << "the first server moved";
}

}  // namespace
}  // namespace ludo::devserver

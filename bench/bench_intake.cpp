// Cost of the game message intake: the delivery thread's share (inflate and queue one body) and the main
// loop's share (parse, order, rotate, merge and start the dispatch of one message), for a full table
// detail of four seats with four tokens each and for a small dice message. Reported per message.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/ViewObject.h"
#include "protocol/BrokerSession.h"
#include "protocol/CompressAndDecomperassion.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GamePlayRequest.h"

namespace {

class QuietSession : public BrokerSession {
  public:
    void Connect(std::function<void()>) override {}
    void SubscribeQueue(std::function<void()>) override {}
    bool PublicChannelIsConnected() override { return true; }
    void SendMessage(const std::string&) override {}
    std::string GetPlayerRoutingKey() const override { return {}; }
    void SetPlayerRoutingKey(const std::string&) override {}
    std::string GetTableRoutingKey() const override { return {}; }
    void SetTableRoutingKey(const std::string&) override {}
    void SetMessageCallback(MessageCallback) override {}
    void SetConnectCallback(std::function<void()>) override {}
    void SetConnectionStarted(bool) override {}
};

// Built by appending: GCC 12 warns falsely about chains of string concatenation in release builds.
std::string Chair(int index) {
    std::string out = R"({"index":)";
    out += std::to_string(index);
    out += R"(,"countScore":12,"autoPlayCount":0,"playerStatus":"Active","playerModel":{"playerId":"player-)";
    out += std::to_string(index);
    out += R"(","avatar":"https://cdn.example/a.png","userName":"user","playerName":"Player"},"tokenList":[)";
    for (int t = 0; t < 4; ++t) {
        out += t == 0 ? R"({"tokenIndex":)" : R"(,{"tokenIndex":)";
        out += std::to_string(t);
        out += R"(,"tokenPosition":)";
        out += std::to_string(t * 7);
        out += R"(,"tokenScore":)";
        out += std::to_string(t);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string Message(const std::string& action) {
    std::string out = R"({"errorCode":0,"success":true,"timeStamp":0,"message":"ok","action":")";
    out += action;
    out += R"(","responsePacket":{"tableId":"table-1","tableModel":{"diceNumber":5,"gameSessionId":"S-1",)";
    out += R"("gamePoolPrize":120.5,"tableStatus":"Turn","tableConfig":{"turnTime":30,"playerCount":4},)";
    out +=
        R"("customTimer":{"counter":10,"countDown":0},"tableTurnTimer":{"counter":0,"countDown":12},"chairs":[)";
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            out += ',';
        }
        out += Chair(i);
    }
    out += "]}}}";
    return out;
}

struct Screen {
    Screen() {
        auto& rootObject = loop.Scenes().ActiveScene().CreateRoot("GameManager");
        root = &rootObject.AddComponent<GameManager>();
        root->gameInfo_responnse = std::make_shared<GameManager::GameInfo_Response>();
        root->gameInfo_responnse->tableId = "table-1";
        root->gameInfo_responnse->playerId = "player-2";
        auto& object = loop.Scenes().ActiveScene().CreateRoot("GamePlayCommunication");
        object.SetActive(false);
        object.AddComponent<GamePlayRequest>();
        comm = &object.AddComponent<GamePlayCommunication>();
        comm->session = std::make_shared<QuietSession>();
        object.SetActive(true);
        clock.Advance(0.01);
        loop.Tick();
    }
    ludo::ManualClock clock;
    ludo::FrameLoop loop{clock};
    GameManager* root = nullptr;
    GamePlayCommunication* comm = nullptr;
};

void BM_ProcessMessage(benchmark::State& state, const std::string& action) {
    Screen screen;
    const std::string text = Message(action);
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.comm->ProcessMessage(text));
        // Let the dispatch routines finish so that they do not pile up; the frame is not counted.
        state.PauseTiming();
        screen.clock.Advance(0.01);
        screen.loop.Tick();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_ProcessMessage, TableDetail, std::string("TableDetail"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ProcessMessage, DiceRolled, std::string("DiceRolled"))->Unit(benchmark::kMicrosecond);

void BM_Delivery(benchmark::State& state) {
    Screen screen;
    const auto body = CompressAndDecomperassion::Compress(Message("TableDetail")).bytes;
    for (auto _ : state) {
        screen.comm->OnMessage_Fun(body, "BroadCast_Public_table-1");
        std::lock_guard lock(screen.comm->queueLock);
        screen.comm->receivedJsons.clear();
    }
}
BENCHMARK(BM_Delivery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of one frame of the game screen without drawing, while the board is at its busiest: a token moves
// six squares and captures, the victim runs back to its yard, all 16 tokens stand on the board, the four
// seats' turn timers run and the strategy strip is shown. Goal: under 150 us a frame on one core.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameManager.h"
#include "board/GamePlay.h"
#include "board/Token.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "protocol/GamePlayCommunication.h"
#include "scenes/GamePlayScene.h"
#include "tests/support/QuietBrokerSession.h"

namespace {

using Model = RequestResponseModel;

using QuietSession = ludo::testing::QuietBrokerSession;

constexpr double kFrame = 1.0 / 90;
// Server chairs 0..3; the local player sits on chair 2, which the board shows as seat 0.
constexpr const char* kPlayers[] = {"p-a", "p-b", "p-me", "p-d"};
constexpr int kTokens[4][4] = {{5, 14, 27, 44}, {1, 18, 33, 47}, {3, 9, 25, 40}, {2, 11, 20, 30}};

std::string Chair(int index) {
    std::string tokens;
    for (int i = 0; i < 4; ++i) {
        tokens += std::string(i > 0 ? "," : "") + std::string(R"({"tokenIndex":)") + std::to_string(i) +
                  R"(,"tokenPosition":)" + std::to_string(kTokens[index][i]) + R"(,"tokenScore":)" +
                  std::to_string(kTokens[index][i]) + "}";
    }
    return R"({"index":)" + std::to_string(index) +
           R"(,"countScore":40,"playerStatus":"DiceTurn","playerModel":{"playerId":")" + kPlayers[index] +
           R"(","playerName":"Player )" + std::to_string(index) + R"("},"tokenList":[)" + tokens + "]" +
           (index == 2 ? R"(,"preDefinedStrategyDiceMoves":[6,3,5,2,4,1])" : "") + "}";
}

// A running strategy-mode table in which every seat's timer runs: each chair is on its dice turn.
std::string TableDetail() {
    std::string chairs;
    for (int i = 0; i < 4; ++i) {
        chairs += std::string(i > 0 ? "," : "") + Chair(i);
    }
    return R"({"errorCode":0,"success":true,"timeStamp":0,"action":"TableDetail","responsePacket":{"tableId":"table-1","tableModel":{)"
           R"("tableStatus":"Turn","gamePoolPrize":1000,"tableConfig":{"turnTime":30,"limit":"StrategyMode","limitValue":40,)"
           R"("totalNumberOfWinners":3,"everyWinnerWinningPercentage":[50,30,20]},"tableTurnTimer":{"counter":0,"countDown":30},)"
           R"("firstToActChairId":2,"lastToActChairId":1,"chairs":[)" +
           chairs + "]}}}";
}

struct Screen {
    Screen() {
        auto& rootObject = loop.Scenes().ActiveScene().CreateRoot("GameManager");
        root = &rootObject.AddComponent<GameManager>();
        loop.Scenes().DontDestroyOnLoad(rootObject);
        root->gameInfo_responnse = std::make_shared<GameManager::GameInfo_Response>();
        root->gameInfo_responnse->tableId = "table-1";
        root->gameInfo_responnse->playerId = "p-me";
        root->gameInfo_responnse->gameType = "Turn";
        root->tempLoginResponse->playerId = "p-me";
        GamePlayScene::Options options;
        options.session = std::make_shared<QuietSession>();
        options.probeAddress = "http://127.0.0.1:9/";
        ludo::ViewObject& canvas = GamePlayScene::Build(loop.Scenes().ActiveScene(), options);
        comm = canvas.Find("GamePlayCommunication")->GetComponent<GamePlayCommunication>();
        board = canvas.Find("GamePlayManager/gamePlay")->GetComponent<GamePlay>();
        Run(0.2);
        Replace();
        // The move of this state: seat 0's token from 9 to 15 takes seat 1's token there back home.
        move.success = true;
        move.action = "TokenPlayed";
        move.responsePacket->tableModel->chairs = comm->gameData->responsePacket->tableModel->chairs;
        auto forward = std::make_shared<Model::TokenMovement>();
        *forward = {2, 1, 9, 15, 15};
        auto back = std::make_shared<Model::TokenMovement>();
        *back = {3, 0, 2, 0, -1};
        move.responsePacket->tableModel->tokenMovements = {forward, back};
    }
    void Frame() {
        clock.Advance(kFrame);
        loop.Tick();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            Frame();
        }
    }
    void StartMove() { board->StartRoutine(board->MovePlayer(std::make_shared<Model::Response>(move))); }
    // The table detail again: every token back where it was, and the seats' timers started afresh.
    void Replace() {
        comm->ProcessMessage(TableDetail());
        Run(0.6);
    }

    ludo::ManualClock clock;
    ludo::FrameLoop loop{clock};
    GameManager* root = nullptr;
    GamePlayCommunication* comm = nullptr;
    GamePlay* board = nullptr;
    Model::Response move;
};

void BM_BoardFrame(benchmark::State& state) {
    Screen screen;
    // A move with its capture takes 1.4 s forward and 1.8 s back; the frames after it are not counted.
    const int moveFrames = static_cast<int>(3.3 / kFrame);
    int frame = moveFrames;
    for (auto _ : state) {
        if (frame == moveFrames) {
            state.PauseTiming();
            screen.Replace();
            screen.StartMove();
            frame = 0;
            state.ResumeTiming();
        }
        screen.Frame();
        ++frame;
    }
    int timers = 0;
    int shown = 0;
    for (const auto& seat : screen.board->playerController->chairs) {
        timers += seat->isSlider01 || seat->isSlider02 ? 1 : 0;
        for (const auto& token : seat->token) {
            shown += token->Object().ActiveSelf() ? 1 : 0;
        }
    }
    state.counters["timers"] = timers;
    state.counters["tokens"] = shown;
    state.counters["routines"] = static_cast<double>(screen.loop.Routines().Count());
    state.counters["tweens"] = static_cast<double>(screen.loop.Tweens().Count());
    state.counters["behaviours"] = static_cast<double>(screen.loop.BehaviourCount());
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

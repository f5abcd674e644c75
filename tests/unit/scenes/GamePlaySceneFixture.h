#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/Chair.h"
#include "board/GamePlay.h"
#include "board/GamePlayManager.h"
#include "board/PlayerController.h"
#include "board/Token.h"
#include "board/Waypoint.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "protocol/GamePlayCommunication.h"
#include "scenes/GamePlayScene.h"
#include "screens/GameResultScreen.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/unit/protocol/GameScreenFixture.h"
#include "wire/CompressAndDecomperassion.h"

namespace scenes_test {

using Model = RequestResponseModel;
using Token = Quorvel::Tournament_Ludo::Token;
using protocol_test::RecordingSession;

// One server chair of a crafted table state. Server chairs 0 to 3 seat "p-a", "p-b", the local player
// "p-me" and "p-d", so board seat k shows chair (2 + k) % 4.
struct SeatState {
    std::string status = "Active";
    std::vector<int> tokens = {-1, -1, -1, -1};
    int score = 0;
    int autoPlay = 0;
    // A JSON array of the coming dice values, or empty for none.
    std::string strategy;
    // Empty: the chair's usual player.
    std::optional<std::string> playerId;
};
// The turn of a crafted table detail.
struct Turn {
    int dice = 0;
    int counter = 0;
    int countDown = 10;
    int first = -1;
    int last = -1;
    std::string config = R"("turnTime":10,"limit":"TurnLimit","limitValue":20,"totalNumberOfWinners":1)";
};

inline SeatState Sitting(const std::string& status, std::vector<int> tokens, int score = 0) {
    SeatState seat;
    seat.status = status;
    seat.tokens = std::move(tokens);
    seat.score = score;
    return seat;
}

inline Turn WithDice(int dice) {
    Turn turn;
    turn.dice = dice;
    return turn;
}

// The result panel's part that the board calls, recording each call.
class RecordingResult : public GameResultScreen {
  public:
    std::vector<double> shownAt;
    std::vector<std::string> actions;
    ludo::FrameLoop* loop = nullptr;

    ludo::Routine ShowGameResult(Model::Response pResponse) override {
        shownAt.push_back(loop != nullptr ? loop->Times().gameTime : 0);
        actions.push_back(pResponse.action);
        co_await ludo::NextFrame();
    }
};

// The real game screen with the app's root, a launch record for table "table-1" and the local player
// "p-me", a recording broker session and the headless sounds. Messages go in as the broker delivers
// them, compressed, through the intake's delivery callback.
class GamePlaySceneTest : public ludo::testing::EngineTest {
  protected:
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    ludo::ViewObject* soundsObject = &Root("Sounds");
    ludo::testing::HeadlessSounds sounds{root, *soundsObject};
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
    std::shared_ptr<RecordingResult> result = std::make_shared<RecordingResult>();
    ludo::ViewObject* canvas = nullptr;
    GamePlayCommunication* comm = nullptr;
    GamePlay* gamePlay = nullptr;
    std::vector<std::string> refreshLog;
    // The board shows the recording result panel instead of the scene's own.
    bool recordResult = true;
    std::weak_ptr<GameResultScreen> scenePanel;

    void SetUp() override {
        root.Guid = "run-guid";
        root.isDebug = getenv("LUDO_DEBUG") != nullptr;
        auto launch = std::make_shared<GameManager::GameInfo_Response>();
        launch->authorization = std::make_shared<GameManager::Authorization>();
        launch->authorization->accessToken = "token-xyz";
        launch->clientId = "client-1";
        launch->tableId = "table-1";
        launch->playerId = "p-me";
        launch->secretKey = "secret";
        launch->gameType = "Turn";
        launch->mq = std::make_shared<GameManager::Mq>();
        launch->mq->pingUrl = "http://127.0.0.1:9/generate_204";
        root.gameInfo_responnse = launch;
        root.tempLoginResponse->playerId = "p-me";
        result->loop = &loop;
        // The app's root and its sound manager survive scene changes, as the app's do.
        loop.Scenes().DontDestroyOnLoad(root.Object());
        loop.Scenes().DontDestroyOnLoad(*soundsObject);
    }

    GamePlayScene::Options Options() {
        GamePlayScene::Options options;
        options.session = session;
        options.probeAddress = "http://127.0.0.1:9/generate_204";
        options.closeSession = [this](std::function<void()> closed) {
            refreshLog.push_back("close");
            pendingClose = std::move(closed);
        };
        return options;
    }

    // Builds the screen as the scene manager would and lets it start.
    void OpenScreen(const std::string& tokenColor = "GREEN") {
        root.tempLoginResponse->tokenColor = tokenColor;
        canvas = &GamePlayScene::Build(loop.Scenes().ActiveScene(), Options());
        comm = canvas->Find("GamePlayCommunication")->GetComponent<GamePlayCommunication>();
        gamePlay = canvas->Find("GamePlayManager/gamePlay")->GetComponent<GamePlay>();
        // The scene's own result panel, put aside for the recording one unless a test wants it.
        scenePanel = gamePlay->result;
        if (recordResult) {
            gamePlay->result = result;
        }
        // The screen connects, subscribes the player's and the table's keys and asks for the table.
        Step();
        if (session->pendingConnect) {
            session->pendingConnect();
        }
        StepFor(0.15);
        session->CompleteSubscriptions();
        Step();
        sounds.Clear();
    }

    // Builds the screen again, as a reload does, after the old one has gone.
    void Reopen(const std::string& tokenColor = "GREEN") {
        if (canvas != nullptr) {
            canvas->Destroy();
            Step();
        }
        OpenScreen(tokenColor);
    }

    void Deliver(const std::string& text) {
        auto body = CompressAndDecomperassion::Compress(text);
        ASSERT_TRUE(session->messageCallback);
        session->messageCallback(body.bytes, "BroadCast_Public_table-1");
    }
    // Delivers and lets one drain take it.
    void Receive(const std::string& text) {
        Deliver(text);
        StepFor(0.05);
    }

    ludo::ViewObject& Find(const std::string& path) const {
        ludo::ViewObject* found = canvas->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    ludo::ViewObject& Board(const std::string& path) const {
        return Find("GamePlayManager/gamePlay/" + path);
    }
    Chair& Seat(int k) const {
        return *Board("playerController/Seat" + std::to_string(k)).GetComponent<Chair>();
    }
    Token& SeatToken(int k, int i) const { return *Seat(k).token[static_cast<std::size_t>(i)].Get(); }
    std::string Text(const std::string& path) const {
        return Find(path).GetComponent<ludo::TextLabel>()->text;
    }
    std::string SpriteOf(const ludo::ViewObject& object) const {
        const auto* image = object.GetComponent<ludo::Image>();
        return image != nullptr ? image->sprite.name : "";
    }
    // The name of what the token stands on.
    static std::string Spot(const Token& token) {
        const ludo::ViewObject* parent = token.Object().Parent();
        return parent != nullptr ? parent->Name() : "";
    }
    std::vector<std::string> Actions() const { return session->Actions(); }
    int Sent(const std::string& action) const {
        int n = 0;
        for (const auto& a : Actions()) {
            n += a == action ? 1 : 0;
        }
        return n;
    }
    static bool Tap(ludo::ViewObject& object) {
        auto* button = object.GetComponent<ludo::Button>();
        return button != nullptr && button->Click();
    }

    using Chairs = std::array<SeatState, 4>;

    static int BoardSeatOf(int chair) { return (chair + 2) % 4; }
    static std::string UsualPlayer(int chair) {
        static const char* ids[] = {"p-a", "p-b", "p-me", "p-d"};
        return ids[chair];
    }
    static std::string ChairJson(int index, const SeatState& seat, bool withTokens) {
        std::string tokens;
        for (std::size_t i = 0; i < seat.tokens.size(); ++i) {
            tokens += std::string(i > 0 ? "," : "") + std::string(R"({"tokenIndex":)") + std::to_string(i) +
                      R"(,"tokenPosition":)" + std::to_string(seat.tokens[i]) + R"(,"tokenScore":)" +
                      std::to_string(seat.tokens[i] > 0 ? seat.tokens[i] : 0) + "}";
        }
        const std::string id = seat.playerId.value_or(UsualPlayer(index));
        return R"({"index":)" + std::to_string(index) + R"(,"countScore":)" + std::to_string(seat.score) +
               R"(,"autoPlayCount":)" + std::to_string(seat.autoPlay) + R"(,"playerStatus":")" + seat.status +
               R"(","playerModel":{"playerId":")" + id + R"(","userName":"user_)" + id +
               R"(","playerName":"Player )" + id + R"("})" +
               (withTokens ? R"(,"tokenList":[)" + tokens + "]" : "") +
               (seat.strategy.empty() ? "" : R"(,"preDefinedStrategyDiceMoves":)" + seat.strategy) + "}";
    }
    static std::string ChairsJson(const Chairs& chairs, bool withTokens = true) {
        std::string out = "[";
        for (int i = 0; i < 4; ++i) {
            out +=
                std::string(i > 0 ? "," : "") + ChairJson(i, chairs[static_cast<std::size_t>(i)], withTokens);
        }
        return out + "]";
    }
    // A message for table "table-1"; `table` is the body of its tableModel, `packet` more of responsePacket.
    std::string Message(const std::string& action, const std::string& table, const std::string& packet = "") {
        stamp_ += 10;
        return R"({"errorCode":0,"success":true,"timeStamp":)" + std::to_string(stamp_) + R"(,"action":")" +
               action + R"(","responsePacket":{"tableId":"table-1")" + (packet.empty() ? "" : "," + packet) +
               R"(,"tableModel":{)" + table + "}}}";
    }
    // A table detail of a game in its turns: the screen rebuilds the whole board from it and ends with
    // the turn handler of the chair on turn.
    std::string Detail(const Chairs& chairs, const Turn& turn = Turn()) {
        return Message("TableDetail",
                       R"("tableStatus":"Turn","gameSessionId":"S-1","gamePoolPrize":100,"diceNumber":)" +
                           std::to_string(turn.dice) + R"(,"tableConfig":{)" + turn.config +
                           R"(},"tableTurnTimer":{"counter":)" + std::to_string(turn.counter) +
                           R"(,"countDown":)" + std::to_string(turn.countDown) + R"(},"firstToActChairId":)" +
                           std::to_string(turn.first) + R"(,"lastToActChairId":)" +
                           std::to_string(turn.last) + R"(,"chairs":)" + ChairsJson(chairs));
    }
    // The table detail, taken in and played to the end of its handlers.
    void ShowDetail(const Chairs& chairs, const Turn& turn = Turn()) {
        Receive(Detail(chairs, turn));
        StepFor(0.4);
    }
    // A turn message of `action` merged into the state, with the chairs' statuses.
    std::string TurnMessage(const std::string& action, const Chairs& chairs, int dice = 0,
                            const std::string& more = "") {
        return Message(
            action,
            R"("tableStatus":"Turn","diceNumber":)" + std::to_string(dice) +
                R"(,"tableConfig":{"limitValue":20},"tableTurnTimer":{"counter":0,"countDown":10},"chairs":)" +
                ChairsJson(chairs, action == "DiceTurn") + more);
    }
    static std::string Move(int chair, int token, int from, int to, int score) {
        return R"({"chairIndex":)" + std::to_string(chair) + R"(,"tokenIndex":)" + std::to_string(token) +
               R"(,"tokenLastPosition":)" + std::to_string(from) + R"(,"tokenScore":)" +
               std::to_string(score) + R"(,"tokenPosition":)" + std::to_string(to) + "}";
    }
    std::string TokenPlayed(const Chairs& chairs, const std::string& moves) {
        return TurnMessage("TokenPlayed", chairs, 0, R"(,"tokenMovements":[)" + moves + "]");
    }

    std::function<void()> pendingClose;

  private:
    long long stamp_ = 5000;
};

}  // namespace scenes_test

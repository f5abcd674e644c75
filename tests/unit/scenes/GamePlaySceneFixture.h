#pragma once

#include <gtest/gtest.h>

#include <memory>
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
#include "protocol/CompressAndDecomperassion.h"
#include "protocol/GamePlayCommunication.h"
#include "scenes/GamePlayScene.h"
#include "screens/GameResultScreen.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace scenes_test {

using Model = RequestResponseModel;
using Token = Quorvel::Tournament_Ludo::Token;
using protocol_test::RecordingSession;

// The result panel's part that the board calls, recording each call.
class RecordingResult : public GameResultScreen {
  public:
    std::vector<double> shownAt;
    std::vector<std::string> actions;
    ludo::FrameLoop* loop = nullptr;

    ludo::Routine ShowGameResult(Model::Response& pResponse) override {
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
    ludo::testing::HeadlessSounds sounds{root, Root("Sounds")};
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
    std::shared_ptr<RecordingResult> result = std::make_shared<RecordingResult>();
    ludo::ViewObject* canvas = nullptr;
    GamePlayCommunication* comm = nullptr;
    GamePlay* gamePlay = nullptr;
    std::vector<std::string> refreshLog;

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
        gamePlay->result = result;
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

    std::function<void()> pendingClose;
};

}  // namespace scenes_test

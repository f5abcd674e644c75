#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/GameClock.h"
#include "devserver/GameRules.h"
#include "devserver/GameServer.h"
#include "devserver/MessageSink.h"
#include "platform/codec/JsonMapper.h"
#include "platform/engine/ManualClock.h"
#include "wire/RequestResponseModel.h"

namespace ludo::devserver {

// The extra members the server adds for the fair dice, read beside the record.
struct DiceExtras {
    std::string diceCommitment;
    std::string diceSeed;
    std::int64_t rollNumber = 0;
    std::int32_t rollChairId = -1;

    static const JsonRecordInfo& JsonInfo() {
        using R = DiceExtras;
        static constexpr JsonField fields[] = {
            JsonField::Of<&R::diceCommitment>("diceCommitment"),
            JsonField::Of<&R::diceSeed>("diceSeed"),
            JsonField::Of<&R::rollNumber>("rollNumber"),
            JsonField::Of<&R::rollChairId>("rollChairId"),
        };
        static const JsonRecordInfo info = JsonRecordInfo::Of<R>("DiceExtras", fields);
        return info;
    }
};

// One message the server sent, with the moment of game time it went out.
struct SentMessage {
    std::string routingKey;
    std::string json;
    double at = 0;
    std::shared_ptr<RequestResponseModel::Response> message;
    DiceExtras extras;

    const std::string& Action() const { return message->action; }
    const RequestResponseModel::TableModel& Model() const { return *message->responsePacket->tableModel; }
};

class RecordingSink : public MessageSink {
  public:
    explicit RecordingSink(const GameClock& clock) : clock_(clock) {}
    void Send(const std::string& routingKey, std::string json) override {
        SentMessage sent;
        sent.routingKey = routingKey;
        sent.at = clock_.Now();
        sent.message = JsonMapper::Parse<RequestResponseModel::Response>(json);
        if (auto extras = JsonMapper::Parse<DiceExtras>(json)) {
            sent.extras = *extras;
        }
        sent.json = std::move(json);
        EXPECT_TRUE(sent.message) << sent.json;
        messages.push_back(std::move(sent));
    }

    std::deque<SentMessage> messages;

  private:
    const GameClock& clock_;
};

// A user made through the dev launch, and the requests he sends.
struct TestPlayer {
    std::string playerId;
    std::string token;
    std::string secret;
    std::string templateId;
    std::string tableId;

    std::string PrivateKey() const { return std::string(Outbox::kPrivateKeyPrefix) + secret; }
    RequestResponseModel::GamePlayRequest Request(const std::string& action) const {
        RequestResponseModel::GamePlayRequest request;
        request.action = action;
        request.authorization = token;
        request.clientId = "client";
        request.uniqueToken = "run";
        if (action == "JoinTemplatePool" || action == "UnJoinTemplatePool" || action == "Pong") {
            request.templateId = templateId;
        } else {
            request.tableId = tableId;
        }
        return request;
    }
};

// A game server on a manual clock with a recording sink: tests move time to the exact moments the
// server's timers are due.
class ServerFixture : public ::testing::Test {
  protected:
    // `speed`: how many times faster than real time the server's game time runs.
    explicit ServerFixture(double speed = 1.0) : game_(real_, speed) {}

    static constexpr const char* kTemplates = R"({"templates": [
      {"templateId": "turns-4", "limit": "TurnLimit", "playerCount": 4, "betAmount": 10, "feeAmount": 1,
       "totalNumberOfWinners": 3, "everyWinnerWinningPercentage": [50, 30, 20], "limitValue": 3, "turnTime": 10},
      {"templateId": "duel", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 0,
       "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 20, "turnTime": 10},
      {"templateId": "strategy", "limit": "StrategyMode", "playerCount": 2, "betAmount": 50, "feeAmount": 5,
       "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 3, "turnTime": 10},
      {"templateId": "timed", "limit": "TimeLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
       "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 60, "turnTime": 10},
      {"templateId": "classic", "limit": "NoLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
       "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 0, "turnTime": 10},
      {"templateId": "dear", "limit": "TurnLimit", "playerCount": 2, "betAmount": 450, "feeAmount": 60,
       "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 2, "turnTime": 10}
    ]})";

    void SetUp() override { Make(GameServer::Options{}); }

    void Make(GameServer::Options options, double botWait = 5) {
        options.botWait = botWait;
        options.seed = 7;
        options.logEvents = false;
        server_.reset();
        std::string error;
        auto settings = ServerSettings::Parse(kTemplates, error);
        ASSERT_TRUE(settings) << error;
        server_ = std::make_unique<GameServer>(game_, sink_, *settings, options);
        server_->SetPublicUrl("http://127.0.0.1:1");
    }

    TestPlayer Launch(const std::string& templateId, const std::string& name = "Tester") {
        std::string error;
        auto launch = server_->CreateLaunch(templateId, name, error);
        EXPECT_TRUE(launch) << error;
        TestPlayer player;
        player.playerId = launch->launch->playerId;
        player.token = launch->launch->authorization->accessToken;
        player.secret = launch->launch->secretKey;
        player.templateId = templateId;
        return player;
    }

    void Send(const TestPlayer& player, const std::string& action, int token = 0) {
        auto request = player.Request(action);
        request.tokenIndex = token;
        ++sent_;
        // As the broker's thread does: a seated player's request for his table goes to it straight.
        if (seatedFirst_ && server_->HandleSeated(request, -1)) {
            ++sentStraight_;
            return;
        }
        server_->HandleRequest(JsonMapper::Serialize(request));
    }

    // Moves game time forward by `seconds`, stopping at every timer on the way.
    void Advance(double seconds) {
        double target = game_.Now() + seconds;
        for (;;) {
            auto next = server_->NextDue();
            if (!next || *next > target) {
                break;
            }
            real_.Advance(std::max(0.0, *next - game_.Now()) / game_.Speed());
            if (game_.Now() < *next) {
                // Real time times the speed may fall a hair short of the timer.
                real_.Advance(1e-9);
            }
            server_->RunDue();
        }
        real_.Advance(std::max(0.0, target - game_.Now()) / game_.Speed());
    }

    // Runs the server until a message matching `wanted` comes (looking at the messages from number `from`
    // on), at most `limit` seconds of game time.
    const SentMessage* RunUntil(const std::function<bool(const SentMessage&)>& wanted, std::size_t from = 0,
                                double limit = 600) {
        std::size_t seen = from;
        double end = game_.Now() + limit;
        for (;;) {
            for (; seen < sink_.messages.size(); ++seen) {
                if (wanted(sink_.messages[seen])) {
                    return &sink_.messages[seen];
                }
            }
            auto next = server_->NextDue();
            if (!next || *next > end) {
                return nullptr;
            }
            Advance(*next - game_.Now());
        }
    }

    std::vector<const SentMessage*> To(const std::string& key, const std::string& action = {}) const {
        std::vector<const SentMessage*> found;
        for (const auto& sent : sink_.messages) {
            if (sent.routingKey == key && (action.empty() || sent.Action() == action)) {
                found.push_back(&sent);
            }
        }
        return found;
    }

    static std::string TableKey(const std::string& tableId) { return Outbox::kPublicKeyPrefix + tableId; }

    // The chair of `player` in a message's table, or nothing.
    static std::shared_ptr<RequestResponseModel::Chair> ChairOf(const SentMessage& sent,
                                                                const TestPlayer& player) {
        return sent.Model().GetChairByPlayerId(player.playerId);
    }

    // Plays for `player` whenever a message asks him to act: rolls on his "DiceTurn", moves his first
    // movable token on his "TokenTurn". Returns whether it sent a request.
    bool Act(const SentMessage& sent, const TestPlayer& player) {
        if (sent.routingKey != TableKey(player.tableId)) {
            return false;
        }
        auto chair = ChairOf(sent, player);
        if (!chair) {
            return false;
        }
        if (sent.Action() == "DiceTurn" && chair->playerStatus == "DiceTurn") {
            Send(player, "RollDice");
            return true;
        }
        if (sent.Action() == "TokenTurn" && chair->playerStatus == "TokenTurn") {
            for (const auto& token : chair->tokenList) {
                if (GameRules::Destination(token->tokenPosition, sent.Model().diceNumber)) {
                    Send(player, "PlayToken", token->tokenIndex);
                    return true;
                }
            }
        }
        return false;
    }

    // Joins the pool and asks for the table once it is assigned, as the client does.
    // Plays `player`'s turns until the table's "Result"; returns it.
    const SentMessage* PlayToResult(const TestPlayer& player, double limit = 100000) {
        std::size_t seen = 0;
        double end = game_.Now() + limit;
        for (;;) {
            for (; seen < sink_.messages.size(); ++seen) {
                const SentMessage& sent = sink_.messages[seen];
                if (sent.routingKey == TableKey(player.tableId) && sent.Action() == "Result") {
                    return &sent;
                }
                Act(sent, player);
            }
            auto next = server_->NextDue();
            if (!next || *next > end) {
                return nullptr;
            }
            Advance(*next - game_.Now());
        }
    }

    void JoinAndTakeTable(TestPlayer& player) {
        Send(player, "JoinTemplatePool");
        const SentMessage* assigned = RunUntil([&](const SentMessage& m) {
            return m.routingKey == player.PrivateKey() && m.Action() == "GetTableDetails";
        });
        ASSERT_NE(assigned, nullptr);
        player.tableId = assigned->message->responsePacket->tableId;
        Send(player, "TableDetail");
    }

    ManualClock real_;
    GameClock game_;
    RecordingSink sink_{game_};
    std::unique_ptr<GameServer> server_;
    // Send() offers every request to HandleSeated() first, and counts what it sent and what went straight.
    bool seatedFirst_ = false;
    int sent_ = 0;
    int sentStraight_ = 0;
};

}  // namespace ludo::devserver

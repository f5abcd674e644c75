#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "platform/codec/JsonMapper.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"
#include "tests/unit/devserver/TestClient.h"

namespace ludo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;
using devserver::AutoplayAnswer;
using devserver::RequestFor;
using devserver::TestClient;
using RR = RequestResponseModel;

// Two seats, so that a victim and an intruder share a table; the pool waits long enough for both.
constexpr double kSpeed = 8;
constexpr double kBotWait = 80;
const char* const kTemplates = R"({"templates": [
  {"templateId": "duel-2", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 3, "turnTime": 30},
  {"templateId": "other-2", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 3, "turnTime": 30}]})";

bool IsMessage(const std::string& line, const std::string& action) {
    return TraceReader::KindOf(line) == "message" && TraceReader::ActionOf(line) == action;
}

std::shared_ptr<GameManagerRecords::GameInfo_Response> Record(const GameStack::Launch& launch) {
    auto record = JsonMapper::Parse<GameManagerRecords::GameInfo_Response>(launch.launchJson);
    EXPECT_TRUE(record && record->mq && record->authorization);
    return record;
}

// A player's broker connection as the launch record gives it: his own user.
AmqpSettings BrokerUserOf(const GameManagerRecords::GameInfo_Response& launch) {
    AmqpSettings settings;
    settings.host = launch.mq->host;
    settings.port = launch.mq->amqpPort;
    settings.virtualHost = launch.mq->virtualHost;
    settings.user = launch.mq->userName;
    settings.password = launch.mq->password;
    settings.tls = launch.mq->sslEnable;
    settings.automaticRecovery = false;
    return settings;
}

class HostilePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stack_ = std::make_unique<GameStack>(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                             kTemplates, kSpeed, kBotWait);
        ASSERT_TRUE(stack_->Error().empty()) << stack_->Error();
    }

    std::string Diagnostics(const std::string& tag) {
        std::string log = stack_->ServerLog();
        return "\n--- client log:\n" + FileText::Read(stack_->ClientLog(tag)).substr(0, 4000) +
               "\n--- server log tail:\n" + (log.size() > 3000 ? log.substr(log.size() - 3000) : log);
    }

    // A second player, in the pool of `templateId` with his own broker user, until the server gives him
    // his table.
    std::unique_ptr<TestClient> Join(GameManagerRecords::GameInfo_Response& launch) {
        auto client = std::make_unique<TestClient>(BrokerUserOf(launch), launch.mq->exchange);
        AmqpResult opened = client->Open("BroadCast_Private_" + launch.secretKey);
        EXPECT_TRUE(opened.ok) << opened.error;
        client->Publish(RequestFor(launch, "JoinTemplatePool"));
        auto assigned =
            client->Next([](const RR::Response& m) { return m.action == "GetTableDetails"; }, 60s);
        EXPECT_TRUE(assigned) << "no table for " << launch.playerId;
        if (assigned) {
            launch.tableId = assigned->responsePacket->tableId;
        }
        return client;
    }

    std::unique_ptr<GameStack> stack_;
};

// What a hostile player tried on the shared exchange: capturing everybody's requests (and with them the
// access tokens) on the request key, reading another player's private key, and publishing a forged
// table message whose stamp is far in the future. The broker refuses each with 403 ACCESS_REFUSED, and
// the victim's game runs to its result.
TEST_F(HostilePlayerTest, AnIntruderCanNeitherReadOthersKeysNorForgeTableMessages) {
    auto victimLaunch = stack_->NewLaunch("duel-2", "Victim");
    auto intruderLaunch = stack_->NewLaunch("duel-2", "Intruder");
    ASSERT_TRUE(victimLaunch && intruderLaunch);
    auto victim = Record(*victimLaunch);
    auto intruder = Record(*intruderLaunch);
    ASSERT_EQ(intruder->mq->userName, intruder->playerId) << "every player has a broker user of his own";
    ASSERT_NE(intruder->mq->password, victim->mq->password);
    EXPECT_EQ(intruder->mq->exchangeType, "topic");

    auto client = stack_->StartClient(*victimLaunch, "victim", {"--autoplay", "--exit-after", "600"});
    TraceReader trace(stack_->TracePath("victim"));
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "request"; }, 60s))
        << Diagnostics("victim");
    auto player = Join(*intruder);
    ASSERT_FALSE(intruder->tableId.empty());
    const std::string tableKey = "BroadCast_Public_" + intruder->tableId;
    EXPECT_TRUE(player->Bind(tableKey).ok) << "his own table's key";

    AmqpResult everyRequest = player->Bind("BroadCast_PublicChannel");
    EXPECT_FALSE(everyRequest.ok);
    EXPECT_THAT(everyRequest.error, HasSubstr("403 ACCESS_REFUSED"));

    TestClient spy(BrokerUserOf(*intruder), intruder->mq->exchange);
    ASSERT_TRUE(spy.Open("BroadCast_Private_" + intruder->secretKey).ok);
    AmqpResult othersKey = spy.Bind("BroadCast_Private_" + victim->secretKey);
    EXPECT_FALSE(othersKey.ok);
    EXPECT_THAT(othersKey.error, HasSubstr("403 ACCESS_REFUSED"));

    TestClient forger(BrokerUserOf(*intruder), intruder->mq->exchange);
    ASSERT_TRUE(forger.Open("BroadCast_Private_" + intruder->secretKey).ok);
    RR::Response forged;
    forged.errorCode = 0;
    forged.success = true;
    forged.action = "TableDetail";
    forged.timeStamp = INT64_MAX;
    forged.responsePacket->tableId = intruder->tableId;
    forger.PublishRaw(tableKey, CompressAndDecomperassion::Compress(JsonMapper::Serialize(forged)).bytes);
    EXPECT_THAT(forger.ChannelClosed(), HasSubstr("403 ACCESS_REFUSED"));

    // The intruder plays his part after all, on a connection with the keys he may have.
    TestClient honest(BrokerUserOf(*intruder), intruder->mq->exchange);
    ASSERT_TRUE(honest.Open("BroadCast_Private_" + intruder->secretKey).ok);
    ASSERT_TRUE(honest.Bind(tableKey).ok);
    honest.Publish(RequestFor(*intruder, "TableDetail"));
    auto play = [&](const RR::Response& m) {
        if (auto request = AutoplayAnswer(m, *intruder)) {
            honest.Publish(*request);
        }
    };
    auto result = honest.Next([](const RR::Response& m) { return m.action == "Result"; }, 300s, play);
    ASSERT_TRUE(result) << Diagnostics("victim");
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "Result"); }, 60s))
        << Diagnostics("victim");
    for (const std::string& line : trace.All()) {
        EXPECT_THAT(line, Not(HasSubstr(std::to_string(INT64_MAX))))
            << "the forged message reached the victim";
    }
    // Nothing the intruder's queues got carries the victim's token: he had no way to act as the victim.
    for (TestClient* queue : {player.get(), &spy, &forger, &honest}) {
        EXPECT_FALSE(queue->Saw(victim->authorization->accessToken));
    }
    const std::string written =
        FileText::Read(stack_->TracePath("victim")) + FileText::Read(stack_->ClientLog("victim"));
    EXPECT_THAT(written, Not(HasSubstr(victim->mq->password))) << "no broker password in the client's output";
    EXPECT_THAT(stack_->ServerLog(), Not(HasSubstr(victim->mq->password))) << "nor in the server's";
    client->Signal(SIGTERM);
    client->Wait(30s);
}

// The peak of the server's resident memory, in kB.
long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// 2,000 requests of 16 KB that would inflate to 16 MB each, from one player at one table, while another
// table plays: the server neither grows nor stalls, and the other table's game runs to its result.
TEST_F(HostilePlayerTest, AFloodOfBigBodiesCostsTheFlooderAndNotTheOtherTables) {
    auto victimLaunch = stack_->NewLaunch("duel-2", "Victim");
    auto partnerLaunch = stack_->NewLaunch("duel-2", "Partner");
    auto flooderLaunch = stack_->NewLaunch("other-2", "Flooder");
    ASSERT_TRUE(victimLaunch && partnerLaunch && flooderLaunch);
    auto victim = Record(*victimLaunch);
    auto partner = Record(*partnerLaunch);
    auto flooder = Record(*flooderLaunch);
    auto flooding = std::make_unique<TestClient>(BrokerUserOf(*flooder), flooder->mq->exchange);
    ASSERT_TRUE(flooding->Open("BroadCast_Private_" + flooder->secretKey).ok);
    flooding->Publish(RequestFor(*flooder, "JoinTemplatePool"));

    auto client = stack_->StartClient(*victimLaunch, "victim", {"--autoplay", "--exit-after", "600"});
    TraceReader trace(stack_->TracePath("victim"));
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "request"; }, 60s))
        << Diagnostics("victim");
    auto other = Join(*partner);
    ASSERT_TRUE(other->Bind("BroadCast_Public_" + partner->tableId).ok);
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "GameStart"); }, 120s))
        << Diagnostics("victim");

    const long before = PeakKilobytes(stack_->ServerPid());
    ASSERT_GT(before, 0);
    RR::GamePlayRequest bomb = RequestFor(*flooder, "SendMessage");
    // Just under the 16 MiB that the inflater once allowed.
    bomb.message = std::string(16'000'000, ' ');
    const std::vector<std::uint8_t> body =
        CompressAndDecomperassion::Compress(JsonMapper::Serialize(bomb)).bytes;
    ASSERT_LT(body.size(), 20u * 1024);
    for (int i = 0; i < 2000; ++i) {
        flooding->PublishRaw("BroadCast_PublicChannel", body);
    }
    auto play = [&](const RR::Response& m) {
        if (auto request = AutoplayAnswer(m, *partner)) {
            other->Publish(*request);
        }
    };
    other->Publish(RequestFor(*partner, "TableDetail"));
    auto result = other->Next([](const RR::Response& m) { return m.action == "Result"; }, 300s, play);
    ASSERT_TRUE(result) << Diagnostics("victim");
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "Result"); }, 60s))
        << Diagnostics("victim");
    const long after = PeakKilobytes(stack_->ServerPid());
    EXPECT_LT(after - before, 128 * 1024)
        << "the server's peak grew from " << before << " kB to " << after << " kB";
    EXPECT_THAT(stack_->ServerLog(), HasSubstr("dropped a body that is no request"));
    client->Signal(SIGTERM);
    client->Wait(30s);
}

}  // namespace
}  // namespace ludo::testing

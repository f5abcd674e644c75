/*
 * Pins what the wire records hold when they are constructed, read from JSON and written back.
 * ExpectDefaultResponse and ExpectDefaultChairs keep the expected defaults in one place, so a
 * fresh Response and one read from a nearly empty message are held to the same values. The reading
 * tests cover omitted, null, wrongly typed and malformed input. The writing tests compare exact
 * text, which fixes member names and order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "app/Functions.h"
#include "wire/BaseDataModel.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"
#include "wire/Root_RestApi.h"

namespace {

using ::testing::HasSubstr;
using Model = RequestResponseModel;
using TzCommon::Functions;

// A Response starts with this as its errorCode and with the 64-bit minimum below as its timeStamp,
// so a number left out differs from a zero that was sent.
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// A failed ASSERT leaves just this helper and not the calling test, so the size and pointer checks
// stand before the uses they protect.
void ExpectDefaultChairs(const Model::TableModel& table) {
    ASSERT_EQ(table.chairs.size(), 4u);
    for (const auto& chair : table.chairs) {
        ASSERT_TRUE(chair);
        EXPECT_EQ(chair->index, -1);
        EXPECT_EQ(chair->playerStatus, "None");
        EXPECT_TRUE(chair->tokenList.empty());
        ASSERT_TRUE(chair->playerModel);
        EXPECT_FALSE(chair->preDefinedStrategyDiceMoves);
    }
    EXPECT_NE(table.chairs[0], table.chairs[1]) << "each seat is a record of its own";
}

// Walks down the tree a default Response builds for itself. The packet, its sub-records and the
// table's own parts must exist, so that code can follow the path without null checks.
void ExpectDefaultResponse(const Model::Response& r) {
    EXPECT_EQ(r.errorCode, kInt32Min);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.timeStamp, kInt64Min);
    EXPECT_EQ(r.action, "");
    EXPECT_EQ(r.et, 0);
    ASSERT_TRUE(r.responsePacket);
    const auto& packet = *r.responsePacket;
    EXPECT_EQ(packet.whoLeftGameChairId, -1);
    ASSERT_TRUE(packet.tableModel && packet.template_ && packet.messageModel && packet.tournamentDetail);
    EXPECT_TRUE(packet.messageModel->sound);
    EXPECT_EQ(packet.template_->kickedTimeStamp, kInt64Min);
    EXPECT_EQ(packet.template_->joinedTimeStamp, kInt64Min);
    const auto& table = *packet.tableModel;
    EXPECT_EQ(table.firstToActChairId, -1);
    EXPECT_EQ(table.lastToActChairId, -1);
    ASSERT_TRUE(table.tableConfig && table.customTimer && table.tableTurnTimer);
    ExpectDefaultChairs(table);
}

TEST(Records, NewRecordsCarryTheirDefaults) {
    ExpectDefaultResponse(Model::Response{});
    EXPECT_EQ(Model::WinnerPlayerList{}.countScore, "-1");
    EXPECT_EQ(Model::InitialPlayer{}.countScore, "-1");
    EXPECT_EQ(Model::TokenList{}.tokenIndex, -1);
    EXPECT_EQ(Model::TokenList{}.tokenPosition, -1);
    // This stamp defaults to the 32-bit minimum, unlike the 64-bit one in Response.
    EXPECT_EQ(Model::RecentWinningData{}.timeStamp, -2147483648.0);
    EXPECT_TRUE(Model::LoginResponse{}.authToken);
    GameManagerRecords::GameInfo_Response launch;
    // The launch record starts with its parts null, while LoginResponse above creates its
    // authToken at once, so a launch part has to be tested before use.
    EXPECT_FALSE(launch.server || launch.mq || launch.currency || launch.authorization);
    EXPECT_EQ(GameManagerRecords::Server{}.port, 5672);
    EXPECT_TRUE(GameManagerRecords::Mq{}.sslEnable);
    EXPECT_EQ(GameManagerRecords::Mq{}.exchangeType, "direct");
    EXPECT_FALSE(Root_RestApi::Root{}.responsePacket);
    GameManagerRecords::ImageData cached;
    EXPECT_TRUE(cached.uri.empty() && cached.PlayerSp.Empty());
}

// A message without the members the dispatcher relies on reads them as their defaults, so it is
// ignored by the dispatcher and dropped as stale.
TEST(Records, AnEmptyMessageReadsAsTheDefaultResponse) {
    auto r = Functions::ToObj_FromJson<Model::Response>(R"({"responsePacket": {"tableModel": {}}})");
    ASSERT_TRUE(r);
    ExpectDefaultResponse(*r);
}

// Compares the JSON text of a record read from an empty object with that of a fresh T, so T needs
// no equality operator. A member the writer leaves out, such as fullName of LoginResponse, takes
// no part in the comparison.
template <class T>
void ExpectOmittedMembersReadAsDefaults(const char* name) {
    auto read = Functions::ToObj_FromJson<T>("{}");
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(Functions::ToJsonString(*read), Functions::ToJsonString(T{})) << name;
}

TEST(Records, EveryReadRecordTakesItsDefaultsForOmittedMembers) {
    ExpectOmittedMembersReadAsDefaults<Model::Response>("Response");
    ExpectOmittedMembersReadAsDefaults<Model::LoginResponse>("LoginResponse");
    ExpectOmittedMembersReadAsDefaults<Model::WinnerPlayerList>("WinnerPlayerList");
    ExpectOmittedMembersReadAsDefaults<Model::RecentWinningData>("RecentWinningData");
    ExpectOmittedMembersReadAsDefaults<GameManagerRecords::GameInfo_Response>("GameInfo_Response");
    ExpectOmittedMembersReadAsDefaults<GameManagerRecords::Mq>("Mq");
    ExpectOmittedMembersReadAsDefaults<GameManagerRecords::Server>("Server");
    ExpectOmittedMembersReadAsDefaults<GameManagerRecords::TransactionData>("TransactionData");
    ExpectOmittedMembersReadAsDefaults<Root_RestApi::Root>("Root");
}

// An array in the message takes the place of the defaults instead of being merged into them: two
// entries leave two chairs. Place in the array and chair index are separate, as the first entry
// here has index 2.
TEST(Records, AChairsArrayReplacesTheFourDefaultChairs) {
    auto r = Functions::ToObj_FromJson<Model::Response>(R"({"action": "TableDetail", "responsePacket":
        {"tableModel": {"chairs": [{"index": 2, "playerStatus": "DiceTurn", "playerModel": {"playerId": "p2"},
        "tokenList": [{"tokenIndex": 0, "tokenPosition": 12}], "preDefinedStrategyDiceMoves": [6, 3]},
        {"index": 0}]}}})");
    ASSERT_TRUE(r);
    const auto& chairs = r->responsePacket->tableModel->chairs;
    ASSERT_EQ(chairs.size(), 2u);
    EXPECT_EQ(chairs[0]->index, 2);
    EXPECT_EQ(chairs[0]->playerStatus, "DiceTurn");
    ASSERT_EQ(chairs[0]->tokenList.size(), 1u);
    EXPECT_EQ(chairs[0]->tokenList[0]->tokenPosition, 12);
    EXPECT_EQ(chairs[0]->tokenList[0]->tokenScore, 0);
    EXPECT_EQ(*chairs[0]->preDefinedStrategyDiceMoves, (std::vector<std::int32_t>{6, 3}));
    // The second entry gives just an index; its status and player record come from the defaults.
    EXPECT_EQ(chairs[1]->playerStatus, "None");
    EXPECT_EQ(chairs[1]->playerModel->playerId, "");
}

// 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the stamps must
// be read as integers throughout. The other two numbers are the ends of the 64-bit range.
TEST(Records, StampsAboveTwoToTheFiftyThirdAreExact) {
    auto r = Functions::ToObj_FromJson<Model::Response>(
        R"({"timeStamp": 9007199254740993, "et": -9223372036854775808,
            "responsePacket": {"template": {"kickedTimeStamp": 9223372036854775807}}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->timeStamp, 9007199254740993LL);
    EXPECT_EQ(r->et, kInt64Min);
    EXPECT_EQ(r->responsePacket->template_->kickedTimeStamp, std::numeric_limits<std::int64_t>::max());
}

// The word template is a C++ keyword, so the member carries an underscore that must not reach the
// wire.
TEST(Records, TheWireNameTemplateMapsToItsMember) {
    Model::TableDetailResponse packet;
    packet.template_->playerCount = 4;
    std::string json = Functions::ToJsonString(packet);
    EXPECT_THAT(json, HasSubstr(R"("template":{"playerCount":4,)"));
    auto back = Functions::ToObj_FromJson<Model::TableDetailResponse>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->template_->playerCount, 4);
}

TEST(Records, NotJsonIsAFailureForTheCaller) {
    ludo::JsonReadStatus status;
    EXPECT_FALSE(Functions::ToObj_FromJson<Model::Response>("Ping!!", &status));
    EXPECT_THAT(status.error, HasSubstr("invalid JSON"));
}

// A string is not converted to a number and 3.5 is not cut to 3: both members keep their defaults,
// and the rest of the message, including the diceNumber beside the bad chair, is still read.
TEST(Records, AWronglyTypedMemberKeepsItsDefaultAndTheMessageStaysUsable) {
    ludo::JsonReadStatus status;
    auto r = Functions::ToObj_FromJson<Model::Response>(
        R"({"errorCode": 0, "success": true, "timeStamp": "12", "action": "DiceRolled",
            "responsePacket": {"tableModel": {"diceNumber": 5, "chairs": [{"index": 3.5}]}}})",
        &status);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->timeStamp, kInt64Min);
    EXPECT_EQ(r->action, "DiceRolled");
    EXPECT_EQ(r->responsePacket->tableModel->diceNumber, 5);
    EXPECT_EQ(r->responsePacket->tableModel->chairs[0]->index, -1);
    // ElementsAre fixes the number of issues and their order. Each names the path of its member,
    // with the array position for a chair.
    EXPECT_THAT(status.issues, testing::ElementsAre(HasSubstr("timeStamp: expected an integer"),
                                                    HasSubstr("responsePacket.tableModel.chairs[0].index")));
}

// The ids differ in case, repeat and share a beginning, so a search that ignored case, returned
// the last match or accepted a prefix would fail here.
TEST(Records, GetChairByPlayerIdTakesTheFirstExactMatch) {
    Model::TableModel table;
    table.chairs[1]->playerModel->playerId = "Abc";
    table.chairs[2]->playerModel->playerId = "abc";
    table.chairs[3]->playerModel->playerId = "abc";
    // Chair 0 comes first in the list, so the four lookups that follow have to step over a missing
    // player record.
    table.chairs[0]->playerModel = nullptr;
    EXPECT_EQ(table.GetChairByPlayerId("abc"), table.chairs[2]);
    EXPECT_EQ(table.GetChairByPlayerId("Abc"), table.chairs[1]);
    EXPECT_EQ(table.GetChairByPlayerId("ab"), nullptr);
    EXPECT_EQ(table.GetChairByPlayerId("nobody"), nullptr);
    table.chairs.clear();
    EXPECT_EQ(table.GetChairByPlayerId(""), nullptr);
}

// The whole text is compared, which also pins that there are no spaces and that unset members are
// written as 0 or an empty string instead of being left out.
TEST(Records, AGamePlayRequestIsWrittenWithItsTenMembersInOrder) {
    Model::GamePlayRequest request;
    request.action = "RollDice";
    request.tableId = "T1";
    EXPECT_EQ(Functions::ToJsonString(request),
              R"({"chairId":0,"tokenIndex":0,"action":"RollDice","authorization":"","clientId":"",)"
              R"("tableId":"T1","message":"","templateId":"","uniqueToken":"","tournamentId":""})");
}

// The input has fullName and gender, yet fullName stays without a value and neither name appears
// in the written text. Members the input lacks, such as countryCode, are written with their
// defaults.
TEST(Records, TheAccountRecordLeavesItsUntypedMembersOut) {
    auto login = BaseDataModel::ToObj_FromJson<Model::LoginResponse>(
        R"({"playerId": "p1", "fullName": {"first": "A"}, "gender": 1, "sound": true,
            "authToken": {"accessToken": "tok"}})");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->playerId, "p1");
    EXPECT_TRUE(login->sound);
    EXPECT_FALSE(login->fullName.has_value());
    EXPECT_EQ(login->authToken->accessToken, "tok");
    EXPECT_EQ(Functions::ToJsonString(*login),
              R"({"playerId":"p1","countryCode":"","mobileNumber":"","userName":"","nickName":"",)"
              R"("profileImgUrl":"","mobileVerified":false,"secretKey":"","kycVerificationStatus":"",)"
              R"("vibration":false,"sound":true,"music":false,"tokenColor":"","referralCode":"",)"
              R"("addCashTxnId":"","authToken":{"accessToken":"tok"}})");
    EXPECT_EQ(Functions::ToJsonString(Model::Version_Data{"1.7"}), R"({"version":"1.7"})");
    EXPECT_EQ(Functions::ToJsonString(Model::AuthToken{"a"}), R"({"accessToken":"a"})");
}

// A part sent as null and a part left out both read as null. A part sent with a few members fills
// in the rest: mq gives a host and a port, and sslEnable and exchangeType keep their defaults.
TEST(Records, TheLaunchRecordKeepsAbsentPartsAbsent) {
    auto launch = Functions::ToObj_FromJson<GameManagerRecords::GameInfo_Response>(
        R"({"mq": {"host": "broker", "amqpPort": 5671}, "authorization": null, "tableId": "T9"})");
    ASSERT_TRUE(launch);
    ASSERT_TRUE(launch->mq);
    EXPECT_EQ(launch->mq->host, "broker");
    EXPECT_TRUE(launch->mq->sslEnable);
    EXPECT_EQ(launch->mq->exchangeType, "direct");
    EXPECT_FALSE(launch->authorization);
    EXPECT_FALSE(launch->server);
    EXPECT_THAT(Functions::ToJsonString(*launch), HasSubstr(R"("server":null,"mq":{"host":"broker",)"));
    std::shared_ptr<GameManagerRecords::GameInfo_Response> none;
    EXPECT_EQ(Functions::ToJsonString(none), "null");
}

TEST(Records, TheMatchingAnswerAndTheTournamentRead) {
    auto root = Functions::ToObj_FromJson<Root_RestApi::Root>(
        R"({"success": true, "responsePacket": {"stillMatching": true, "tableId": "T2"}})");
    // Root starts without a packet, so its presence is tested before it is used.
    ASSERT_TRUE(root && root->responsePacket);
    EXPECT_TRUE(root->responsePacket->stillMatching);
    EXPECT_EQ(root->responsePacket->tableId, "T2");

    auto r = Functions::ToObj_FromJson<Model::Response>(R"({"responsePacket": {"tournamentDetail": {
        "initialPlayers": [{"playerId": "a", "countScore": "12"}], "rounds": [{"roundCount": 1,
        "roundTables": [{"tableId": "R1", "tablePlayers": [{"playerId": "a", "playerStatus": "Qualified"}]}]}]}}})");
    ASSERT_TRUE(r);
    // This path needs no null checks, since a Response creates its packet and the tournament
    // detail itself.
    const auto& tournament = *r->responsePacket->tournamentDetail;
    EXPECT_EQ(tournament.initialPlayers[0]->countScore, "12");
    EXPECT_EQ(tournament.rounds[0]->roundTables[0]->tablePlayers[0]->playerStatus, "Qualified");
}

// Writes, reads and writes again; the two texts must be equal. 70.5, 29.5 and 12.5 are exact in
// binary and 123.45 is not, so the amount also shows that rounding does not drift between the
// passes.
TEST(Records, AFullTableWrittenAndReadBackIsTheSame) {
    Model::Response r;
    r.errorCode = 0;
    r.success = true;
    r.timeStamp = 1700000000123LL;
    r.action = "TableDetail";
    auto& table = *r.responsePacket->tableModel;
    table.tableConfig->everyWinnerWinningPercentage = {70.5f, 29.5f};
    table.tableConfig->limitValue = 12.5f;
    table.roundCompleted = 3;
    for (int i = 0; i < 4; ++i) {
        table.chairs[i]->index = i;
        for (int t = 0; t < 4; ++t) {
            auto token = std::make_shared<Model::TokenList>();
            token->tokenIndex = t;
            // The sixteen positions are distinct, from 0 to 33 (chair 2, token 3 gives 23), so
            // tokens that changed places would show in the text.
            token->tokenPosition = i * 10 + t;
            table.chairs[i]->tokenList.push_back(token);
        }
    }
    auto winner = std::make_shared<Model::WinnerPlayerList>();
    winner->winningAmount = 123.45;
    table.winnerPlayerList.push_back(winner);
    std::string json = Functions::ToJsonString(r);
    ludo::JsonReadStatus status;
    auto back = Functions::ToObj_FromJson<Model::Response>(json, &status);
    ASSERT_TRUE(back);
    EXPECT_TRUE(status.clean());
    EXPECT_EQ(Functions::ToJsonString(*back), json);
}

}  // namespace

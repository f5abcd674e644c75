/*
 * Calls the operations of the request component on an open game screen and checks the JSON handed
 * to the session: its action, its table or template id, and the cases in which nothing is sent.
 * The launch info, isBack and the preview state decide whether a request goes out, and leaving
 * without the needed id ends in a disconnect instead. The last tests step frames to follow the
 * silence watchdog, which Update_Time arms and which asks for the table detail by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace protocol_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class RequestTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        OpenScreen();
    }
    // A wrong count is reported but does not stop the test, so an empty list yields a default
    // request; calling back() on it would be undefined, while the comparisons that follow can
    // still run.
    std::shared_ptr<Model::GamePlayRequest> Only() {
        auto requests = session->Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? std::make_shared<Model::GamePlayRequest>() : requests.back();
    }
};

TEST_F(RequestTest, ADiceTapWritesTheStandardRequestWithAllTenMembersInOrder) {
    request->RollDice();
    // The whole string is compared, which fixes the order of the members and shows that empty ones
    // are written rather than left out.
    EXPECT_THAT(session->sent,
                ElementsAre(R"({"chairId":0,"tokenIndex":0,"action":"RollDice","authorization":"token-xyz",)"
                            R"("clientId":"client-1","tableId":"table-1","message":"","templateId":"",)"
                            R"("uniqueToken":"run-guid","tournamentId":""})"));
}

TEST_F(RequestTest, EachOperationAddressesItsTableOrTemplate) {
    struct Case {
        std::function<void(GamePlayRequest&)> call;
        std::string action;
        std::string tableId;
        std::string templateId;
        std::int32_t chairId = 0;
        std::int32_t tokenIndex = 0;
        std::string message;
    };
    // A row names a table or a template but never both, and WalletDetail names neither. LeaveGame
    // picks by its argument: LeaveTable sends the table id, UnJoinTemplatePool the template id.
    const std::vector<Case> cases = {
        {[](auto& r) { r.TableDetail(); }, "TableDetail", "table-1", "", 0, 0, ""},
        {[](auto& r) { r.TableDetail_1(); }, "TableDetail", "table-1", "", 0, 0, ""},
        {[](auto& r) { r.Subscribe_Preview(); }, "Subscribe", "table-1", "", 0, 0, ""},
        {[](auto& r) { r.Pong(); }, "Pong", "", "tpl-1", 0, 0, ""},
        {[](auto& r) { r.JoinTemplatePool(); }, "JoinTemplatePool", "", "tpl-1", 0, 0, ""},
        {[](auto& r) { r.Un_JoinTemplatePool(); }, "UnJoinTemplatePool", "", "tpl-1", 0, 0, ""},
        {[](auto& r) { r.GetTableToJoin(); }, "GetTableToJoin", "", "tpl-1", 0, 0, ""},
        {[](auto& r) { r.TakeSeat(3); }, "TakeSeat", "table-1", "", 3, 0, ""},
        {[](auto& r) { r.WalletDetail(); }, "WalletDetail", "", "", 0, 0, ""},
        {[](auto& r) { r.LeaveSeat(); }, "LeaveSeat", "table-1", "", 0, 0, ""},
        {[](auto& r) { r.SendMessage("hi all"); }, "SendMessage", "table-1", "", 0, 0, "hi all"},
        {[](auto& r) { r.TokenPlayed(2); }, "PlayToken", "table-1", "", 0, 2, ""},
        {[](auto& r) { r.LeaveGame("LeaveTable"); }, "LeaveTable", "table-1", "", 0, 0, ""},
        {[](auto& r) { r.LeaveGame("UnJoinTemplatePool"); }, "UnJoinTemplatePool", "", "tpl-1", 0, 0, ""},
    };
    for (const auto& c : cases) {
        session->sent.clear();
        c.call(*request);
        auto sent = Only();
        EXPECT_EQ(sent->action, c.action);
        EXPECT_EQ(sent->tableId, c.tableId) << c.action;
        EXPECT_EQ(sent->templateId, c.templateId) << c.action;
        EXPECT_EQ(sent->chairId, c.chairId) << c.action;
        EXPECT_EQ(sent->tokenIndex, c.tokenIndex) << c.action;
        EXPECT_EQ(sent->message, c.message) << c.action;
        EXPECT_EQ(sent->authorization, "token-xyz");
        EXPECT_EQ(sent->uniqueToken, "run-guid");
    }
}

TEST_F(RequestTest, WhileLeavingOnlyThePreviewAndTheWatchdogDetailStillSend) {
    root.isBack = true;
    request->RollDice();
    request->Pong();
    request->TableDetail();
    request->SendMessage("x");
    request->LeaveGame("LeaveTable");
    EXPECT_TRUE(session->sent.empty());
    // These three still send while isBack is set. UnSubscribe goes out because the preview was
    // subscribed just before.
    request->TableDetail_1();
    request->Subscribe_Preview();
    request->UnSubscribe_Preview();
    EXPECT_THAT(session->Actions(), ElementsAre("TableDetail", "Subscribe", "UnSubscribe"));
}

TEST_F(RequestTest, TheDelayedTableDetailGoesOutOneSecondLater) {
    request->StartRoutine(request->TableDetail_0());
    // The two steps bracket the one-second delay: nothing at 0.99 s, sent by 1.01 s.
    StepFor(0.99);
    EXPECT_TRUE(session->sent.empty());
    StepFor(0.02);
    EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
}

TEST_F(RequestTest, TableRequestsNeedALaunchTable) {
    root.gameInfo_responnse->tableId.clear();
    request->TableDetail();
    request->TableDetail_1();
    EXPECT_TRUE(session->sent.empty());
}

TEST_F(RequestTest, AnEmptyChatTextSendsNothing) {
    request->SendMessage("");
    EXPECT_TRUE(session->sent.empty());
}

TEST_F(RequestTest, UnsubscribingFollowsAtMostOncePerPreview) {
    // Nothing is subscribed yet, so this sends nothing; the same holds for the second call after
    // the preview has ended.
    request->UnSubscribe_Preview();
    request->Subscribe_Preview();
    request->UnSubscribe_Preview();
    request->UnSubscribe_Preview();
    EXPECT_THAT(session->Actions(), ElementsAre("Subscribe", "UnSubscribe"));
    request->Subscribe_Preview();
    // Deactivating the object while a preview is on must unsubscribe by itself.
    request->Object().SetActive(false);
    EXPECT_THAT(session->Actions(), ElementsAre("Subscribe", "UnSubscribe", "Subscribe", "UnSubscribe"));
}

TEST_F(RequestTest, LeavingWithoutTheIdsItNeedsDisconnects) {
    struct Case {
        std::string action;
        std::function<void(GameManager::GameInfo_Response&)> strip;
    };
    // NetworkError keeps both ids and still disconnects, so there the action decides, not a
    // missing id.
    const std::vector<Case> cases = {
        {"UnJoinTemplatePool", [](auto& l) { l.templateId.clear(); }},
        {"LeaveTable", [](auto& l) { l.tableId.clear(); }},
        {"NetworkError", [](auto&) {}},
    };
    for (const auto& c : cases) {
        // The disconnect of the previous row set isBack and cleared the launch info, so both are
        // restored for each row to show its own disconnect.
        root.isBack = false;
        root.gameInfo_responnse = MakeLaunch("table-1", "tpl-1");
        c.strip(*root.gameInfo_responnse);
        lobbyReturns = 0;
        request->LeaveGame(c.action);
        EXPECT_FALSE(root.gameInfo_responnse) << c.action;
        EXPECT_TRUE(root.isBack);
        EXPECT_EQ(lobbyReturns, 1);
    }
    EXPECT_TRUE(session->sent.empty());
}

TEST_F(RequestTest, TheLoggedRequestLeavesTheAccessTokenOut) {
    std::vector<std::string> lines;
    const int hook = ludo::Log::AddHook(
        [&](const std::string& text, const std::string&, ludo::LogType) { lines.push_back(text); });
    root.isDebug = true;
    request->RollDice();
    root.isDebug = false;
    request->TokenPlayed(1);
    // The hook holds a reference to the local lines, so it is removed before the first ASSERT,
    // which could otherwise return with it still registered.
    ludo::Log::RemoveHook(hook);
    ASSERT_EQ(session->sent.size(), 2u);
    EXPECT_THAT(session->sent[0], HasSubstr("token-xyz")) << "the server still gets it";
    std::vector<std::string> requestLines;
    for (const auto& line : lines) {
        EXPECT_THAT(line, Not(HasSubstr("token-xyz")));
        if (line.rfind("Request:- ", 0) == 0) {
            requestLines.push_back(line);
        }
    }
    ASSERT_EQ(requestLines.size(), 1u) << "debug lines only while debugging";
    // The logged copy keeps the authorization member but empties it.
    EXPECT_THAT(requestLines[0], HasSubstr(R"("action":"RollDice","authorization":"")"));
    EXPECT_THAT(lines, ::testing::Contains("Roll Dice ..."));
}

// The watchdog counts frames: with 0.01 s frames a 25 s deadline is reached within a frame or two.
TEST_F(RequestTest, SilenceAsksForTheTableDetailAtTheDeadlineThenEveryTwoSeconds) {
    request->Update_Time(25);
    // Traced from the start: nothing at 24.9 s, one request by 25.1 s, still one at 27.0 s, two by
    // 27.2 s and three by 29.2 s.
    StepFor(24.9);
    EXPECT_TRUE(session->sent.empty());
    StepFor(0.2);
    EXPECT_EQ(session->sent.size(), 1u);
    StepFor(1.9);
    EXPECT_EQ(session->sent.size(), 1u);
    StepFor(0.2);
    EXPECT_EQ(session->sent.size(), 2u);
    StepFor(2);
    EXPECT_EQ(session->sent.size(), 3u);
    EXPECT_THAT(session->Actions(), ElementsAre("TableDetail", "TableDetail", "TableDetail"));

    request->Update_Time(25);  // the next table message
    // The new 25 s deadline replaces the two-second repeat, so 24.8 s pass without a request.
    StepFor(24.8);
    EXPECT_EQ(session->sent.size(), 3u);
    EXPECT_TRUE(request->isTime);
}

TEST_F(RequestTest, TheWatchdogIsIdleUntilItsFirstDeadline) {
    EXPECT_FALSE(request->isTime);
    EXPECT_EQ(request->timeLeft, 300);
    // 310 s is more than the initial 300, so a countdown running from the start would have sent a
    // request.
    StepFor(310);
    EXPECT_TRUE(session->sent.empty());
}

}  // namespace
}  // namespace protocol_test

#include "devserver/RequestIntake.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Gzip.h"
#include "platform/codec/JsonMapper.h"

namespace ludo::devserver {
namespace {

using RR = RequestResponseModel;

std::vector<std::uint8_t> Body(const std::string& text) {
    return Gzip::Deflate(text).bytes;
}

std::vector<std::uint8_t> RequestBody(const std::string& token, const std::string& action,
                                      const std::string& message = {}) {
    RR::GamePlayRequest request;
    request.action = action;
    request.authorization = token;
    request.message = message;
    return Body(JsonMapper::Serialize(request));
}

class RequestIntakeTest : public ::testing::Test {
  protected:
    RequestIntake::Verdict Offer(const std::vector<std::uint8_t>& body) {
        bool wake = false;
        RequestIntake::Verdict verdict = intake_.Offer(body, 0, wake);
        wakes_ += wake ? 1 : 0;
        return verdict;
    }
    std::vector<std::string> TakeActions(std::size_t limit, bool& more) {
        std::vector<std::string> actions;
        for (const auto& taken : intake_.Take(limit, more)) {
            actions.push_back(taken.request->authorization + ":" + taken.request->action);
        }
        return actions;
    }

    RequestIntake::Request Read(const std::string& token, const std::string& action) {
        std::optional<RequestIntake::Request> request = intake_.Read(RequestBody(token, action), 0);
        EXPECT_TRUE(request);
        return std::move(*request);
    }
    RequestIntake::Verdict Pass(RequestIntake::Request& request) {
        bool wake = false;
        RequestIntake::Verdict verdict = intake_.Pass(request, wake);
        wakes_ += wake ? 1 : 0;
        return verdict;
    }

    RequestIntake intake_;
    int wakes_ = 0;
};

// The flood of the probe: 2,000 bodies of 16 KB, each of which would inflate to 16 MB. None is
// inflated beyond the cap, none waits, and a real request behind them is the first the loop gets.
TEST_F(RequestIntakeTest, BodiesThatWouldInflateBeyondTheCapAreDroppedAndHoldNothing) {
    const std::string huge(16u << 20, ' ');
    const std::vector<std::uint8_t> bomb = Body("{\"action\": \"RollDice\"" + huge + "}");
    ASSERT_LT(bomb.size(), 20u * 1024);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(Offer(bomb), RequestIntake::Verdict::Unreadable) << i;
    }
    EXPECT_EQ(Offer(RequestBody("victim", "TableDetail")), RequestIntake::Verdict::Queued);
    RequestIntake::Counts counts = intake_.Current();
    EXPECT_EQ(counts.dropped, 2000u);
    EXPECT_EQ(counts.pending, 1u);
    EXPECT_LT(counts.peakBytes, 1024u);
    bool more = true;
    EXPECT_EQ(TakeActions(10, more), std::vector<std::string>{"victim:TableDetail"});
    EXPECT_FALSE(more);
}

TEST_F(RequestIntakeTest, ABodyIsReadUpToTheCapOfTheClientsOwnIntake) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> body;
        RequestIntake::Verdict verdict;
    };
    const std::size_t room = RequestIntake::kMaxBodyBytes - 200;
    const std::vector<Case> cases = {
        {"a request", RequestBody("t", "RollDice"), RequestIntake::Verdict::Queued},
        {"a long chat line just under the cap", RequestBody("t", "SendMessage", std::string(room, 'x')),
         RequestIntake::Verdict::Queued},
        {"a chat line over the cap",
         RequestBody("u", "SendMessage", std::string(RequestIntake::kMaxBodyBytes, 'x')),
         RequestIntake::Verdict::Unreadable},
        {"not gzip", {'{', '}'}, RequestIntake::Verdict::Unreadable},
        {"no JSON", Body("{\"action\": 5"), RequestIntake::Verdict::Unreadable},
        {"no request", Body("[1, 2]"), RequestIntake::Verdict::Unreadable},
        {"more than the cap even compressed",
         std::vector<std::uint8_t>(RequestIntake::kMaxBodyBytes + 1, 0x1f),
         RequestIntake::Verdict::Unreadable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Offer(c.body), c.verdict) << c.what;
    }
}

// A player who floods keeps at most his own share waiting; everybody else's requests are taken in turn
// beside his, from the first round on.
TEST_F(RequestIntakeTest, AFloodCostsTheFlooderAndNotTheOthers) {
    for (int i = 0; i < 2000; ++i) {
        Offer(RequestBody("flooder", "RollDice", std::string(16 * 1024, 'f')));
        if (i == 1000) {
            Offer(RequestBody("victim", "RollDice"));
            Offer(RequestBody("victim", "PlayToken"));
        }
    }
    RequestIntake::Counts counts = intake_.Current();
    EXPECT_EQ(counts.pending, RequestIntake::kMaxPerSender + 2);
    EXPECT_EQ(counts.dropped, 2000 - RequestIntake::kMaxPerSender);
    EXPECT_LE(counts.peakBytes, RequestIntake::kMaxSenderBytes + 1024);
    EXPECT_EQ(wakes_, 1) << "one wake-up until the loop finds the intake empty";

    bool more = false;
    EXPECT_EQ(TakeActions(3, more),
              (std::vector<std::string>{"flooder:RollDice", "victim:RollDice", "flooder:RollDice"}));
    EXPECT_TRUE(more);
    EXPECT_EQ(TakeActions(1, more), std::vector<std::string>{"victim:PlayToken"});
    while (more) {
        TakeActions(100, more);
    }
    EXPECT_EQ(intake_.Current().pending, 0u);
    EXPECT_EQ(Offer(RequestBody("flooder", "RollDice")), RequestIntake::Verdict::Queued)
        << "a drained sender may send again";
    EXPECT_EQ(wakes_, 2);
}

TEST_F(RequestIntakeTest, EverybodyTogetherIsBoundedToo) {
    for (std::size_t i = 0; i < RequestIntake::kMaxPending; ++i) {
        ASSERT_EQ(Offer(RequestBody("sender-" + std::to_string(i), "Pong")), RequestIntake::Verdict::Queued);
    }
    EXPECT_EQ(Offer(RequestBody("one-more", "Pong")), RequestIntake::Verdict::Full);
    EXPECT_EQ(intake_.Current().pending, RequestIntake::kMaxPending);
    bool more = false;
    EXPECT_EQ(intake_.Take(RequestIntake::kMaxPending, more).size(), RequestIntake::kMaxPending);
    EXPECT_FALSE(more);
}

// A request passes straight to its table only while nothing of its sender's is with the server's loop,
// waiting or taken and not yet handled, so that it never overtakes one of his; other senders pass.
TEST_F(RequestIntakeTest, ARequestPassesOnlyWhenNoneOfItsSendersIsWithTheLoop) {
    ASSERT_EQ(Offer(RequestBody("me", "JoinTemplatePool")), RequestIntake::Verdict::Queued);
    RequestIntake::Request roll = Read("me", "RollDice");
    EXPECT_EQ(Pass(roll), RequestIntake::Verdict::Queued) << "behind his waiting join";
    RequestIntake::Request other = Read("other", "RollDice");
    EXPECT_EQ(Pass(other), RequestIntake::Verdict::Passing);

    bool more = false;
    std::vector<RequestIntake::Request> taken = intake_.Take(1, more);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].request->action, "JoinTemplatePool");
    intake_.Handled(taken[0]);
    RequestIntake::Request token = Read("me", "PlayToken");
    EXPECT_EQ(Pass(token), RequestIntake::Verdict::Queued) << "behind his roll, still waiting";

    std::vector<RequestIntake::Request> both = intake_.Take(10, more);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].request->action, "RollDice");
    EXPECT_EQ(both[1].request->action, "PlayToken");
    intake_.Handled(both[0]);
    intake_.Handled(both[1]);
    RequestIntake::Request detail = Read("me", "TableDetail");
    ASSERT_EQ(Pass(detail), RequestIntake::Verdict::Passing) << "nothing of his is with the loop";
    intake_.Passed(detail);

    ASSERT_EQ(Offer(RequestBody("me", "Pong")), RequestIntake::Verdict::Queued);
    std::vector<RequestIntake::Request> pong = intake_.Take(10, more);
    ASSERT_EQ(pong.size(), 1u);
    RequestIntake::Request late = Read("me", "RollDice");
    EXPECT_EQ(Pass(late), RequestIntake::Verdict::Queued) << "taken, but not yet handled";
    intake_.Handled(pong[0]);
    EXPECT_EQ(TakeActions(10, more), std::vector<std::string>{"me:RollDice"});
    EXPECT_EQ(intake_.Current().passed, 2u);

    // One that its table cannot take after all goes the loop's way, and wakes it.
    RequestIntake::Request next = Read("third", "RollDice");
    ASSERT_EQ(Pass(next), RequestIntake::Verdict::Passing);
    bool wake = false;
    EXPECT_EQ(intake_.Unpass(std::move(next), wake), RequestIntake::Verdict::Queued);
    EXPECT_TRUE(wake);
    EXPECT_EQ(intake_.Current().passed, 2u);
    EXPECT_EQ(TakeActions(10, more), std::vector<std::string>{"third:RollDice"});
}

// What passed waits on its table's loop and counts against its sender's bounds until it is answered.
TEST_F(RequestIntakeTest, RequestsThatPassedCountAgainstTheBoundsUntilAnswered) {
    std::vector<RequestIntake::Request> passing;
    for (std::size_t i = 0; i < RequestIntake::kMaxPerSender; ++i) {
        passing.push_back(Read("flooder", "RollDice"));
        ASSERT_EQ(Pass(passing.back()), RequestIntake::Verdict::Passing) << i;
    }
    RequestIntake::Request more = Read("flooder", "RollDice");
    EXPECT_EQ(Pass(more), RequestIntake::Verdict::SenderFull);
    EXPECT_EQ(Offer(RequestBody("flooder", "Pong")), RequestIntake::Verdict::SenderFull);
    RequestIntake::Request victim = Read("victim", "RollDice");
    EXPECT_EQ(Pass(victim), RequestIntake::Verdict::Passing);
    EXPECT_EQ(intake_.Current().pending, RequestIntake::kMaxPerSender + 1);

    intake_.Passed(passing.front());
    EXPECT_EQ(Pass(more), RequestIntake::Verdict::Passing) << "one of his was answered";
    for (std::size_t i = 1; i < passing.size(); ++i) {
        intake_.Passed(passing[i]);
    }
    intake_.Passed(more);
    intake_.Passed(victim);
    EXPECT_EQ(intake_.Current().pending, 0u);
    EXPECT_EQ(intake_.Current().pendingBytes, 0u);
}

}  // namespace
}  // namespace ludo::devserver

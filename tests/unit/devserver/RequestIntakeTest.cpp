#include "devserver/RequestIntake.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ludo::devserver

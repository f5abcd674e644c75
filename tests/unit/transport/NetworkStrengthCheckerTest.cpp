/*
 * Checks how a ping's round trip becomes a signal icon, first as a pure mapping and then through
 * the running component. The mapping tests call the static function with fixed times. The fixture
 * tests build a board with an image, five sprites and a local server, step one frame to send a
 * probe, wait in real time for its answer, then step again so the component picks a sprite.
 * Sending and answering must fall in separate frames, because the second step's length is the
 * measured time.
 */
#include "transport/NetworkStrengthChecker.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "tests/support/LocalHttpServer.h"

namespace ludo {
namespace {

using Reply = LocalHttpServer::Reply;
using namespace std::chrono_literals;

struct IconCase {
    double milliseconds;
    bool isError;
    int icon;
};

class NetworkStrengthIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(NetworkStrengthIconTest, PicksTheIconByTheRoundTrip) {
    EXPECT_EQ(NetworkStrengthChecker::IconFor(GetParam().milliseconds, GetParam().isError), GetParam().icon);
}

// Each threshold belongs to the weaker icon: 299 ms still gives 4, while 300 ms gives 3. The last
// case shows that an error overrides the time, since 10 ms alone would give 4.
INSTANTIATE_TEST_SUITE_P(Thresholds, NetworkStrengthIconTest,
                         ::testing::Values(IconCase{0, false, 4}, IconCase{299, false, 4},
                                           IconCase{300, false, 3}, IconCase{799.9, false, 3},
                                           IconCase{800, false, 2}, IconCase{1299, false, 2},
                                           IconCase{1300, false, 1}, IconCase{1999, false, 1},
                                           IconCase{2000, false, 0}, IconCase{5000, false, 0},
                                           IconCase{10, true, 0}));

// The probe loop against a loopback server, on the manual clock. Steps are quarter seconds so that the
// times add up exactly; the round trip is the real time between the frame that sent the probe and the
// frame that saw its answer.
class NetworkStrengthCheckerTest : public testing::EngineTest {
  protected:
    static constexpr double kQuarter = 0.25;

    void SetUp() override {
        ASSERT_NE(server_.Port(), 0);
        ViewObject& board = Root("Board");
        ViewObject& icon = board.CreateChild("SignelImage");
        checker_ = &board.AddComponent<NetworkStrengthChecker>();
        checker_->SignelImage = MakeHandle(&icon.AddComponent<Image>());
        // The sprite's position is the icon number, so the name "Signal3" reveals that index 3 was
        // chosen.
        for (int i = 0; i < 5; ++i) {
            checker_->network_SPs.push_back(Sprite{"Signal" + std::to_string(i), nullptr});
        }
        // A name no icon has, so a test can tell that the checker really wrote a sprite.
        checker_->SignelImage->sprite = Sprite{"Unset", nullptr};
        server_.Route("/ping", Reply::Text(200, "pong"));
        server_.Route("/missing", Reply::Text(404, "gone"));
        server_.Route("/default", Reply::Text(204, ""));
        checker_->hostToPing = server_.Url("/ping");
        checker_->defaultHostToPing = server_.Url("/default");
    }

    // Steps one frame of `dt` as soon as every answer asked for so far has arrived, so that frame sees them.
    void StepWhenAnswered(double dt) {
        // Waiting does not drain the queue; the answer stays pending until the step below. A
        // timeout here only leaves this helper, and the calling test carries on.
        ASSERT_TRUE(WaitFor([&] { return loop.Posts().Pending() > 0; }));
        Step(dt);
    }
    // Polls in real time without stepping frames, so it suits only conditions that another thread
    // can fulfil.
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    std::string Icon() const { return checker_->SignelImage->sprite.name; }

    LocalHttpServer server_;
    NetworkStrengthChecker* checker_ = nullptr;
};

struct RoundTripCase {
    double seconds;
    const char* icon;
};

// The fixture already derives from the test base class, so only the parameter interface is added.
class NetworkStrengthRoundTripTest : public NetworkStrengthCheckerTest,
                                     public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(NetworkStrengthRoundTripTest, TheProbeRoundTripChoosesTheIcon) {
    Step(kQuarter);
    EXPECT_TRUE(checker_->isStart);
    StepWhenAnswered(GetParam().seconds);
    EXPECT_EQ(Icon(), GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, NetworkStrengthRoundTripTest,
                         ::testing::Values(RoundTripCase{0.299, "Signal4"}, RoundTripCase{0.3, "Signal3"},
                                           RoundTripCase{1.999, "Signal1"}, RoundTripCase{2.0, "Signal0"}));

// The 404 arrives after 250 ms, which would earn Signal4 on time alone, so Signal0 must come from
// the error.
TEST_F(NetworkStrengthCheckerTest, AnHttpErrorShowsNoSignal) {
    checker_->hostToPing = server_.Url("/missing");
    Step(kQuarter);
    StepWhenAnswered(kQuarter);
    EXPECT_EQ(Icon(), "Signal0");
}

TEST_F(NetworkStrengthCheckerTest, AnEmptyAddressProbesTheDefaultOne) {
    Step(kQuarter);
    StepWhenAnswered(kQuarter);
    // The first round is finished by now, so the next pending answer belongs to this probe, which
    // goes out without another frame.
    checker_->Show(true, "");
    EXPECT_TRUE(WaitFor([&] { return server_.RequestCount("/default") == 1; }));
    EXPECT_EQ(checker_->hostToPing, server_.Url("/default"));
    StepWhenAnswered(kQuarter);
    EXPECT_EQ(Icon(), "Signal4");
}

TEST_F(NetworkStrengthCheckerTest, RoundsComeEveryFiveSecondsOfRealTimeEvenWhenTheGameIsPaused) {
    loop.SetTimeScale(0);
    Step(kQuarter);
    StepWhenAnswered(kQuarter);
    ASSERT_EQ(Icon(), "Signal4");
    checker_->SignelImage->sprite = Sprite{"Unset", nullptr};
    // Nineteen quarters make 4.75 s since the answer was handled; the twentieth step completes the
    // five seconds.
    Steps(19, kQuarter);
    EXPECT_EQ(server_.RequestCount("/ping"), 1u);
    Step(kQuarter);
    // The second round has just sent its probe.
    ASSERT_TRUE(WaitFor([&] { return server_.RequestCount("/ping") == 2; }));
    StepWhenAnswered(kQuarter);
    EXPECT_EQ(Icon(), "Signal4");

    // Switched off, the loop ends at its next round and sends nothing more.
    checker_->Show(false, server_.Url("/ping"));
    StepFor(10, kQuarter);
    // A missing request gives no signal, so the full 200 ms must pass before its absence counts.
    EXPECT_FALSE(WaitFor([&] { return server_.RequestCount("/ping") > 2; }, 200ms));
    EXPECT_EQ(loop.Routines().Count(), 0u);
}

}  // namespace
}  // namespace ludo

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace protocol_test {
namespace {

using ::testing::ElementsAre;

class ApplicationPauseTest : public GameScreenTest {};

// A desktop window may lose or gain focus it has already lost or gained; the game screen asks the
// server again only when the app really comes back.
TEST_F(ApplicationPauseTest, FocusChangesInARowAskForTheMatchingTimeAndTheTableOnce) {
    root.isDebug = true;
    OpenScreen();
    session->sent.clear();
    ludo::LogCapture log;
    for (const bool paused : {true, true, true, false, false, false}) {
        loop.SetPaused(paused);
    }
    EXPECT_EQ(log.Count("Matching Time Game ..."), 1u);
    EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
}

}  // namespace
}  // namespace protocol_test

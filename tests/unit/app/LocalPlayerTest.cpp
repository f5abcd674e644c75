#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameManager.h"
#include "app/LocalPlayer.h"
#include "tests/support/EngineTest.h"

namespace {

using Record = LocalPlayer::Record;

class LocalPlayerTest : public ludo::testing::EngineTest {
  protected:
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
};

// Each question names its record; the other record's id does not answer it, and an empty id never does.
TEST_F(LocalPlayerTest, EachRecordAnswersForItselfAndAnEmptyIdIsNobodys) {
    root.tempLoginResponse->playerId = "login-id";
    root.gameInfo_responnse = std::make_shared<GameManager::GameInfo_Response>();
    root.gameInfo_responnse->playerId = "launch-id";
    struct Case {
        std::string id;
        Record record;
        bool local;
    };
    for (const Case& c : {Case{"login-id", Record::Login, true}, Case{"launch-id", Record::Launch, true},
                          Case{"launch-id", Record::Login, false}, Case{"login-id", Record::Launch, false},
                          Case{"LOGIN-ID", Record::Login, false}, Case{"", Record::Login, false}}) {
        EXPECT_EQ(LocalPlayer::Is(c.id, c.record), c.local) << c.id;
    }

    root.tempLoginResponse->playerId.clear();
    root.gameInfo_responnse.reset();
    EXPECT_FALSE(LocalPlayer::Is("", Record::Login)) << "an empty seat is not the player's";
    EXPECT_FALSE(LocalPlayer::Is("", Record::Launch));
}

// A screen that keeps the player as named at one moment still knows him after an exit drops the record.
TEST_F(LocalPlayerTest, AKeptValueOutlivesTheRecord) {
    root.gameInfo_responnse = std::make_shared<GameManager::GameInfo_Response>();
    root.gameInfo_responnse->playerId = "launch-id";
    const LocalPlayer me = LocalPlayer::NamedBy(Record::Launch);
    root.gameInfo_responnse.reset();
    EXPECT_TRUE(me.Is("launch-id"));
    EXPECT_FALSE(LocalPlayer::Is("launch-id", Record::Launch));
}

}  // namespace

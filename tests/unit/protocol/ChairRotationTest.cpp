/*
 * Checks how the chairs of a table message are ordered for the local player and how a state's
 * chairs are numbered. The fixture puts the player's id into the launch record on the root
 * GameManager; Rotate gets only the message, so the id it looks for comes from there. Each test
 * builds a message, calls Rotate or Number, and reads the same chairs again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "protocol/ChairRotation.h"
#include "tests/support/EngineTest.h"
#include "wire/RequestResponseModel.h"

namespace {

using Model = RequestResponseModel;

// The root with a launch record that names the local player "p-me".
class ChairRotationTest : public ludo::testing::EngineTest {
  protected:
    void SetUp() override {
        root.gameInfo_responnse = std::make_shared<GameManager::GameInfo_Response>();
        root.gameInfo_responnse->playerId = "p-me";
    }
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
};

TEST_F(ChairRotationTest, ChairsAreRotatedSoThatTheLocalPlayerComesFirst) {
    struct Case {
        std::vector<int> indexes;
        int localOn;  // -1: the local player is on no chair
        std::vector<int> rotated;
    };
    // With the local player on chair 2 the order wraps round to 2, 3, 0, 1. Two chairs keep their
    // order even with the player on the second, and of five chairs only the first four remain,
    // turned to 1, 2, 3, 0.
    const std::vector<Case> cases = {
        {{0, 1, 2, 3}, 2, {2, 3, 0, 1}},    {{0, 1, 2, 3}, 0, {0, 1, 2, 3}},
        {{0, 1, 2, 3}, -1, {0, 1, 2, 3}},   {{0, 1}, 1, {0, 1}},
        {{0, 1, 2, 3, 4}, 1, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        Model::Response message;
        auto& chairs = message.responsePacket->tableModel->chairs;
        // A new message already holds chairs, which would otherwise stay in front of the case's
        // own.
        chairs.clear();
        for (int index : c.indexes) {
            auto chair = std::make_shared<Model::Chair>();
            chair->index = index;
            chair->playerModel->playerId = index == c.localOn ? "p-me" : "p-" + std::to_string(index);
            chairs.push_back(chair);
        }
        ChairRotation::Rotate(message);
        std::vector<int> order;
        for (const auto& chair : chairs) {
            order.push_back(chair->index);
        }
        EXPECT_EQ(order, c.rotated) << "local player on " << c.localOn;
    }
}

// An empty id is nobody's: a launch record without the player's id does not put the first empty seat
// first.
TEST_F(ChairRotationTest, ALaunchWithoutThePlayersIdLeavesTheOrder) {
    root.gameInfo_responnse->playerId.clear();
    Model::Response message;
    auto& chairs = message.responsePacket->tableModel->chairs;
    for (int i = 0; i < 4; ++i) {
        chairs[static_cast<std::size_t>(i)]->index = i;
        // Chair 2's empty id equals the cleared one in the launch record, so a plain comparison
        // would match it and give 2, 3, 0, 1.
        chairs[static_cast<std::size_t>(i)]->playerModel->playerId = i == 2 ? "" : "p-" + std::to_string(i);
    }
    ChairRotation::Rotate(message);
    EXPECT_EQ(chairs[0]->index, 0);
    EXPECT_EQ(chairs[2]->index, 2);
}

TEST_F(ChairRotationTest, TheStatesChairsAreNumberedByPosition) {
    Model::Response state;
    ChairRotation::Number(state);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state.responsePacket->tableModel->chairs[static_cast<std::size_t>(i)]->index, i);
    }
}

}  // namespace

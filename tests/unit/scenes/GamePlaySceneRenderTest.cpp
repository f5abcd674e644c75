#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/Chair.h"
#include "board/DiceNumberHandeler.h"
#include "board/Token.h"
#include "board/Waypoint.h"
#include "platform/engine/StaticLayer.h"
#include "platform/render/ViewRenderer.h"
#include "tests/support/PixelDiff.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

class GamePlaySceneRenderTest : public GamePlaySceneTest {
  protected:
    ludo::ViewRenderer renderer{std::string(LUDO_SOURCE_DIR) + "/assets"};

    static std::vector<std::string> RecordedGame() {
        std::ifstream file(std::string(LUDO_SOURCE_DIR) + "/tests/unit/scenes/data/pool_game.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    void Render() { ASSERT_TRUE(renderer.RenderSurface(loop, 270, 480)); }
};

template <class T>
bool Holds(const ludo::ViewObject& object) {
    if (object.GetComponent<T>() != nullptr) {
        return true;
    }
    for (const auto& child : object.Children()) {
        if (Holds<T>(*child)) {
            return true;
        }
    }
    return false;
}

void StaticLayers(const ludo::ViewObject& object, std::vector<const ludo::ViewObject*>& out) {
    if (object.GetComponent<ludo::StaticLayer>() != nullptr) {
        out.push_back(&object);
    }
    for (const auto& child : object.Children()) {
        StaticLayers(*child, out);
    }
}

// The board's art is cached; what moves or lights up during a turn lies outside every cached subtree.
TEST_F(GamePlaySceneRenderTest, TheBoardsArtIsCachedAndNothingThatMovesIsInIt) {
    OpenScreen();
    std::vector<const ludo::ViewObject*> layers;
    StaticLayers(*canvas, layers);
    ASSERT_FALSE(layers.empty());
    EXPECT_NE(Find("GamePlayManager/tableTransform").GetComponent<ludo::StaticLayer>(), nullptr);
    for (const ludo::ViewObject* layer : layers) {
        SCOPED_TRACE(layer->Name());
        EXPECT_FALSE(Holds<Token>(*layer));
        EXPECT_FALSE(Holds<Waypoint>(*layer)) << "the squares' highlights";
        EXPECT_FALSE(Holds<Chair>(*layer)) << "the seats' dice and timers";
        EXPECT_FALSE(Holds<DiceNumberHandeler>(*layer));
    }
}

// Over a turn of the recorded game (tokens placed, the dice rolled, a token moved) the board's picture is
// drawn once and then only painted.
TEST_F(GamePlaySceneRenderTest, ATurnOfTheRecordedGameRepaintsTheBoardWithoutDrawingItAgain) {
    const std::vector<std::string> game = RecordedGame();
    ASSERT_GE(game.size(), 6u);
    OpenScreen("BLUE");
    Receive(game[0]);
    StepFor(0.3);
    Receive(game[1]);
    StepFor(0.3);
    Render();
    const int drawn = renderer.StaticLayerDraws();
    EXPECT_GE(drawn, 1);
    for (std::size_t i = 2; i < 7 && i < game.size(); ++i) {
        Receive(game[i]);
        for (int frame = 0; frame < 4; ++frame) {
            StepFor(0.25);
            Render();
        }
    }
    EXPECT_EQ(renderer.StaticLayerDraws(), drawn);
}

// The window's kept frame over the whole recorded game, a frame at a time (dice, jumps along the path, the
// timers running down, the notices and the result), against whole frames drawn by a second renderer.
TEST_F(GamePlaySceneRenderTest, ThePartialFramesOfTheRecordedGameAreTheWholeFrames) {
    const std::vector<std::string> game = RecordedGame();
    ASSERT_GE(game.size(), 12u);
    OpenScreen("BLUE");
    ludo::ViewRenderer whole{std::string(LUDO_SOURCE_DIR) + "/assets"};
    renderer.Update(loop, 540, 960);
    int compared = 0;
    for (std::size_t i = 0; i < game.size(); ++i) {
        SCOPED_TRACE(i);
        Deliver(game[i]);
        for (int frame = 1; frame <= 48; ++frame) {
            Step(0.025);
            renderer.Update(loop, 540, 960);
            if (frame % 12 == 0) {
                const ludo::SurfacePtr expected = whole.RenderSurface(loop, 540, 960);
                const auto diff = ludo::testing::PixelDiff::Compare(expected.get(), renderer.LastFrame(), 2);
                ASSERT_TRUE(diff.Same()) << "frame " << frame << ": " << diff.Describe();
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 48);
}

}  // namespace
}  // namespace scenes_test

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/AnimationController.h"
#include "platform/engine/HorizontalLayout.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/Slider.h"
#include "platform/engine/StaticLayer.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/VerticalLayout.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

bool IsEngineView(const ludo::Component& c) {
    return dynamic_cast<const ludo::Button*>(&c) != nullptr ||
           dynamic_cast<const ludo::Toggle*>(&c) != nullptr ||
           dynamic_cast<const ludo::Slider*>(&c) != nullptr ||
           dynamic_cast<const ludo::Image*>(&c) != nullptr ||
           dynamic_cast<const ludo::RawImage*>(&c) != nullptr ||
           dynamic_cast<const ludo::TextLabel*>(&c) != nullptr ||
           dynamic_cast<const ludo::OpacityGroup*>(&c) != nullptr ||
           dynamic_cast<const ludo::HorizontalLayout*>(&c) != nullptr ||
           dynamic_cast<const ludo::VerticalLayout*>(&c) != nullptr ||
           dynamic_cast<const ludo::AnimationController*>(&c) != nullptr ||
           dynamic_cast<const ludo::StaticLayer*>(&c) != nullptr;
}

// Removes the game's own behaviours below `object` and leaves the engine's views, so that every
// button and switch outlives the screens and the board that listened to it.
void DestroyGameBehaviours(ludo::ViewObject& object) {
    for (const auto& component : object.Components()) {
        if (!IsEngineView(*component)) {
            component->Destroy();
        }
    }
    for (const auto& child : object.Children()) {
        DestroyGameBehaviours(*child);
    }
}

void ShowAll(ludo::ViewObject& object) {
    object.SetActive(true);
    for (const auto& child : object.Children()) {
        ShowAll(*child);
    }
}

class CallbackOwnersTest : public GamePlaySceneTest {};

// The settings panel, the result and matchmaking screens, the board's manager, the tokens, the token
// choice and the alert all listen to buttons that are views of their own. Once the listeners are gone
// (freed, as nothing else holds them), a tap must reach none of them.
TEST_F(CallbackOwnersTest, OnceTheGameScreensBehavioursAreGoneNoTapOrSwitchReachesThem) {
    OpenScreen();
    Step();
    std::vector<ludo::Button*> buttons;
    std::vector<ludo::Toggle*> toggles;
    canvas->GetComponentsInChildren(buttons, true);
    canvas->GetComponentsInChildren(toggles, true);
    std::size_t listening = 0;
    for (const ludo::Button* button : buttons) {
        listening += button->ListenerCount();
    }
    ASSERT_GT(listening, 20u);

    DestroyGameBehaviours(*canvas);
    Step();
    ShowAll(*canvas);
    for (ludo::Button* button : buttons) {
        EXPECT_EQ(button->ListenerCount(), 0u) << button->Object().Name();
        button->Click();
    }
    for (ludo::Toggle* toggle : toggles) {
        toggle->Click();
    }
    Step();
}

// The token's move ends on its square with a call that also clears the token's own state; a token
// removed from its object mid-move leaves the move to end alone.
TEST_F(CallbackOwnersTest, ATokenRemovedWhileItMovesIsNotReachedByTheEndOfItsMove) {
    OpenScreen();
    Step();
    Token& token = SeatToken(0, 1);
    ludo::ViewObject& object = token.Object();
    ludo::ViewObject& square = Seat(0).waypoint[5]->Object();
    const double moveTime = token.moveSpeed;
    token.run_Token = true;
    token.Run_Token({object.Position(), Seat(0).waypoint[2]->Object().Position(), square.Position()},
                    square.GetHandle(), 5);
    StepFor(0.5);
    token.Destroy();
    Step();
    StepFor(moveTime);
    EXPECT_EQ(object.Position(), square.Position()) << "the move itself ran to its end";
}

}  // namespace
}  // namespace scenes_test

/*
 * Checks three board decorations that run by themselves once started: a banner that shows, hides
 * and removes itself, a cell that flies to a seat, and effect layers that keep turning. Each is
 * built on a bare root object and driven by stepping engine time.
 */
#include <gtest/gtest.h>

#include "board/EffectAnimation.h"
#include "board/MessageBox.h"
#include "board/SenderCell.h"
#include "tests/support/EngineTest.h"

namespace {

using ludo::testing::EngineTest;

TEST_F(EngineTest, TheBannerShowsHidesAfterFourPointNineAndGoesAfterFivePointEight) {
    MessageBox& banner = MessageBox::Build(Root("MessageBox"));
    // A handle turns false once the object is removed, whereas a reference would dangle.
    auto object = banner.Object().GetHandle();
    banner.ShowData("Table is full");
    EXPECT_EQ(banner.text_message->text, "Table is full");
    EXPECT_EQ(banner.messageAnimation->CurrentClip(), "MessageShowAnimation");
    StepFor(4.89);
    EXPECT_EQ(banner.messageAnimation->CurrentClip(), "MessageShowAnimation");
    StepFor(0.02);
    EXPECT_EQ(banner.messageAnimation->CurrentClip(), "MessageUnShowAnimation");
    StepFor(0.87);
    EXPECT_TRUE(object);
    StepFor(0.03);
    EXPECT_FALSE(object);
}

TEST_F(EngineTest, AFlyingCellMovesEvenlyToItsTargetAndRemovesItself) {
    ludo::ViewObject& target = Root("Seat1");
    target.SetLocalPosition({300, -200, 0});
    SenderCell& cell = SenderCell::Build(Root("SenderCell"));
    ludo::ViewObject& object = cell.Object();
    auto alive = object.GetHandle();
    cell.ShowData(target, 1.0f, ludo::Sprite{"avatar_3", nullptr});
    target.SetLocalPosition({0, 0, 0});  // the cell heads where the target was when it set off
    EXPECT_EQ(cell.img->sprite.name, "avatar_3");
    StepFor(0.25);
    // A quarter of the way to 300, -200 is 75, -50; at 0.99 s x is 297, which shows an even speed.
    EXPECT_NEAR(object.Position().x, 75, 1e-3);
    EXPECT_NEAR(object.Position().y, -50, 1e-3);
    StepFor(0.74);
    EXPECT_NEAR(object.Position().x, 297, 1e-3);
    Step();
    EXPECT_FALSE(alive) << "removed on arrival";
}

TEST_F(EngineTest, TheEffectLayersTurnByTheirOwnAngleEachFrame) {
    EffectAnimation& effects = EffectAnimation::Build(Root("Effects"));
    Steps(10);
    // Ten frames at 0.5, -0.1 and -0.5 degrees each.
    EXPECT_NEAR(effects.Effect_0->Rotation(), 5, 1e-4);
    EXPECT_NEAR(effects.Effect_1->Rotation(), -1, 1e-4);
    EXPECT_NEAR(effects.Effect_2->Rotation(), -5, 1e-4);
}

}  // namespace

/*
 * Checks the easing curves, the path curve and the tweens that move, scale and fade objects over
 * time. The curve tests call plain functions; the others start a tween on an object, step the loop
 * by 0.01 s frames and compare the object with the value worked out from the curve. A tween takes
 * its start value at its first step, not when it is made, and several tests depend on that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/engine/CatmullRomPath.h"
#include "platform/engine/Ease.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/Tweens.h"
#include "tests/support/EngineTest.h"

namespace ludo {
namespace {

using testing::EngineTest;

TEST(EaseTest, CurvesHaveTheirStandardValues) {
    struct Case {
        const char* name;
        float t;
        float expected;
    };
    // A few by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InExpo at 0.5 is 2 to the power -5 =
    // 0.03125, and OutBack mirrors InBack, 1 + 0.0876975. The back curves leave the range 0 to 1
    // on purpose.
    const Case cases[] = {
        {"Linear", 0.5f, 0.5f},        {"OutQuad", 0.5f, 0.75f},          {"InQuad", 0.5f, 0.25f},
        {"InOutQuad", 0.25f, 0.125f},  {"OutCubic", 0.5f, 0.875f},        {"InExpo", 0.5f, 0.03125f},
        {"OutExpo", 0.5f, 0.96875f},   {"InOutExpo", 0.25f, 0.015625f},   {"InBack", 0.5f, -0.0876975f},
        {"OutBack", 0.5f, 1.0876975f}, {"InOutBack", 0.25f, -0.0996818f}, {"OutSine", 0.5f, 0.7071068f},
    };
    for (const Case& c : cases) {
        const auto ease = EaseByName(c.name);
        ASSERT_TRUE(ease) << c.name;
        EXPECT_NEAR(Evaluate(*ease, c.t), c.expected, 1e-5) << c.name;
        // The ends must be met exactly. The bare InExpo formula gives 2 to the power -10, about
        // 0.001, at 0, which would fail here.
        EXPECT_FLOAT_EQ(Evaluate(*ease, 0), 0) << c.name;
        EXPECT_FLOAT_EQ(Evaluate(*ease, 1), 1) << c.name;
    }
    // Names are matched with their case, and an unknown one gives an empty result.
    EXPECT_FALSE(EaseByName("outquad"));
}

TEST_F(EngineTest, AMoveStartsNextFrameFromWhereItsTargetIsThenAndEndsExactly) {
    auto& token = Root("Token");
    int completions = 0;
    Tweens::Move(token, {100, 0, 0}, 1.0).OnComplete(token, [&] { ++completions; });
    token.SetLocalPosition({20, 0, 0});  // moved before the tween's first step: that is its start
    StepFor(0.5);
    // Half way, OutQuad is 0.75, so the token is at 20 + 60 = 80. Had the start been taken when
    // the tween was made, it would be at 75.
    EXPECT_NEAR(token.Position().x, 20 + 80 * 0.75f, 1e-3) << "out-quad by default";
    StepFor(0.25);
    EXPECT_NEAR(token.Position().x, 20 + 80 * Evaluate(Ease::OutQuad, 0.75f), 1e-3);
    StepFor(0.25);
    // Compared without a tolerance: the last step must set the target itself, with no rounding
    // left over.
    EXPECT_EQ(token.Position(), (Vec3{100, 0, 0}));
    EXPECT_EQ(completions, 1);
    StepFor(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(loop.Tweens().Count(), 0u);
}

TEST_F(EngineTest, SingleAxisMovesScalesAndFadesFollowTheirCurves) {
    auto& panel = Root("Panel");
    panel.SetLocalPosition({0, 7, 0});
    auto& group = panel.AddComponent<OpacityGroup>();
    group.alpha = 0;
    Tweens::LocalMoveX(panel, -1080, 1.0).SetEase(Ease::Linear);
    Tweens::Scale(panel, {0, 0, 0}, 1.0).SetEase(Ease::InBack);
    Tweens::Fade(group, 1, 1.0);
    StepFor(0.5);
    EXPECT_NEAR(panel.LocalPosition().x, -540, 1e-3);
    EXPECT_FLOAT_EQ(panel.LocalPosition().y, 7);
    // InBack is about -0.0877 here. Scaling from 1 to 0 therefore gives 1 + 0.0877, larger than at
    // the start.
    EXPECT_NEAR(panel.LocalScale().x, 1 - Evaluate(Ease::InBack, 0.5f), 1e-4) << "overshoots above 1";
    // No ease was set on the fade, so it follows the default OutQuad from 0 to 1.
    EXPECT_NEAR(group.alpha, 0.75f, 1e-4);
    StepFor(0.5);
    EXPECT_EQ(panel.LocalScale(), (Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(EngineTest, ABackCurveCarriesAMoveOrScalePastItsEndBeforeItSettles) {
    auto& panel = Root("Panel");
    panel.SetLocalScale({0, 0, 0});
    Tweens::Scale(panel, {1, 1, 1}, 1.0).SetEase(Ease::OutBack);
    Tweens::LocalMoveY(panel, 100, 1.0).SetEase(Ease::OutBack);
    StepFor(0.5);
    EXPECT_NEAR(panel.LocalScale().x, Evaluate(Ease::OutBack, 0.5f), 1e-4);
    // About 108.77, beyond the target of 100. Limiting the eased value to 1 would break this.
    EXPECT_NEAR(panel.LocalPosition().y, 100 * Evaluate(Ease::OutBack, 0.5f), 1e-2);
    StepFor(0.5);
    EXPECT_EQ(panel.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(panel.LocalPosition().y, 100);
}

TEST_F(EngineTest, AJumpRisesToItsHeightAndLandsOnItsTarget) {
    auto& token = Root("Token");
    // A height of 5 and two jumps within one second, so each jump takes 50 steps.
    Tweens::Jump(token, {10, 0, 0}, 5, 2, 1.0).SetEase(Ease::Linear);
    float highest = 0;
    std::vector<float> heights;
    for (int i = 0; i < 100; ++i) {
        Step();
        highest = std::max(highest, token.Position().y);
        heights.push_back(token.Position().y);
    }
    EXPECT_NEAR(highest, 5, 1e-3);
    // Entry 24 is taken after 25 steps, at 0.25 s, the middle of the first jump. Entry 49 is at
    // 0.5 s, where the token touches down.
    EXPECT_NEAR(heights[24], 5, 1e-3) << "top of the first jump at a quarter";
    EXPECT_NEAR(heights[49], 0, 1e-3) << "down between the jumps";
    EXPECT_EQ(token.Position(), (Vec3{10, 0, 0}));
}

TEST_F(EngineTest, APathPassesThroughEveryPointAtConstantSpeed) {
    auto& token = Root("Token");
    const std::vector<Vec3> points{{100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 200, 0}};
    Tweens::Path(token, points, 1.8).SetEase(Ease::Linear);
    std::vector<Vec3> seen;
    for (int i = 0; i < 180; ++i) {
        Step();
        seen.push_back(token.Position());
    }
    for (const Vec3& p : points) {
        // The token is seen once per frame and moves more than 2 units in each, so a sample seldom
        // falls right on a point. The nearest one only has to be within 2.
        float nearest = std::numeric_limits<float>::max();
        for (const Vec3& s : seen) {
            nearest = std::min(nearest, (s - p).Length());
        }
        EXPECT_LT(nearest, 2.0f) << "passes (" << p.x << ", " << p.y << ")";
    }
    EXPECT_EQ(token.Position(), points.back());
    // Compares the distance covered in one frame near the start with one in the middle. Stepping
    // evenly through the curve's parameter instead of its length could make these differ.
    const float first = (seen[10] - seen[9]).Length();
    const float middle = (seen[90] - seen[89]).Length();
    EXPECT_NEAR(first, middle, first * 0.05f);
}

TEST(CatmullRomPathTest, SampledCurveHitsItsControlPoints) {
    const CatmullRomPath path({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    for (std::size_t segment = 0; segment < 3; ++segment) {
        EXPECT_EQ(path.OnSegment(segment, 0), path.Points()[segment]);
        EXPECT_EQ(path.OnSegment(segment, 1), path.Points()[segment + 1]);
    }
    EXPECT_EQ(path.At(0), (Vec3{0, 0, 0}));
    EXPECT_EQ(path.At(1), (Vec3{3, 1, 0}));
    // Each chord is the square root of 2 long, a little over 1.41, and a curve through the points
    // can't be shorter than its chords.
    EXPECT_GT(path.Length(), 3 * 1.41f);
}

TEST_F(EngineTest, KillingStopsATweenAndKillWithCompleteJumpsToTheEnd) {
    auto& a = Root("A");
    auto& b = Root("B");
    int completions = 0;
    Tweens::LocalMoveY(a, 100, 1.0).OnComplete(a, [&] { ++completions; });
    auto toB = Tweens::LocalMoveY(b, 100, 1.0).OnComplete(b, [&] { ++completions; });
    StepFor(0.5);
    // Kills by target and returns how many tweens were stopped. Without the complete flag no
    // completion runs, so the one counted below comes from b.
    EXPECT_EQ(Tweens::Kill(a), 1u);
    toB.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(b.LocalPosition().y, 100);
    const float stoppedAt = a.LocalPosition().y;
    StepFor(1.0);
    EXPECT_FLOAT_EQ(a.LocalPosition().y, stoppedAt);
    EXPECT_FALSE(toB.IsActive());
}

TEST_F(EngineTest, ATweenDiesQuietlyWithItsTarget) {
    auto& a = Root("A");
    int completions = 0;
    Tweens::Move(a, {1, 1, 0}, 0.5).OnComplete(a, [&] { ++completions; });
    // One step first, so that the tween is already under way when its target goes.
    Step();
    a.Destroy();
    StepFor(1.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(loop.Tweens().Count(), 0u);
}

TEST_F(EngineTest, ACompletionCanStartTheNextTweenFromTheEndOfTheLast) {
    auto& token = Root("Token");
    Tweens::Jump(token, {0, 0, 0}, 0.2f, 1, 0.2).OnComplete(token, [&] {
        token.SetLocalPosition({3, 0, 0});  // drift
        // Started from inside another tween's completion. It takes its first step in the next
        // frame, so the token is still at 3 when this frame ends, and the move then starts from
        // there.
        Tweens::Move(token, {0, 0, 0}, 0.2);
    });
    StepFor(0.2);
    EXPECT_EQ(token.Position(), (Vec3{3, 0, 0}));
    StepFor(0.2);
    EXPECT_EQ(token.Position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace ludo

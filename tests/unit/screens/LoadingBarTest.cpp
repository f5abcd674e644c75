#include "screens/LoadingBar.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace ludo {
namespace {

class LoadingBarTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        ViewObject& object = Root("Bar");
        fill = &object.CreateChild("Fill").AddComponent<Image>();
        caption = &object.CreateChild("Caption").AddComponent<TextLabel>();
        bar = &object.AddComponent<LoadingBar>();
        bar->fill = MakeHandle(fill);
        bar->caption = MakeHandle(caption);
        bar->progress = [this] { return value; };
        bar->status = [this] { return std::to_string(static_cast<int>(value * 100)) + "%"; };
    }

    float value = 0;
    Image* fill = nullptr;
    TextLabel* caption = nullptr;
    LoadingBar* bar = nullptr;
};

// A step done at once still shows as the bar moving; a retry takes the bar back at once; the bar never
// leaves 0 to 1.
TEST_F(LoadingBarTest, TheFillGlidesTowardsTheProgressAtItsPaceAndFallsBackAtOnce) {
    value = 0.6f;
    StepFor(0.25);
    EXPECT_NEAR(fill->fillAmount, LoadingBar::kPace * 0.25, 0.02) << "on its way";
    EXPECT_EQ(caption->text, "60%");
    StepFor(0.5);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f) << "arrived, and no further";
    value = 0.2f;
    Step();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.2f);
    value = 7;
    StepFor(2);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
}

}  // namespace
}  // namespace ludo

#include <gtest/gtest.h>

#include <memory>

#include "app/ToastFactory.h"
#include "app/TzBaseMono.h"
#include "platform/headless/HeadlessToast.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedPlatformServices.h"

namespace {

using ludo::testing::EngineTest;

class ScreenScriptsTest : public EngineTest {};

TEST_F(ScreenScriptsTest, HideHidesAndDestroysOnlyWhenAsked) {
    auto& panel = Root("Panel");
    auto& script = panel.AddComponent<TzBaseMono>();

    script.Hide(false);
    Step();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(panel.IsDestroyed());
    script.Show();
    EXPECT_TRUE(panel.ActiveSelf());

    auto handle = panel.GetHandle();
    script.Hide(true);
    Step();
    EXPECT_FALSE(handle);
}

TEST_F(ScreenScriptsTest, ToastsGoToThePlatformWithTheChosenLength) {
    auto toasts = std::make_shared<ludo::HeadlessToast>();
    ludo::testing::ScopedPlatformServices services{{.toast = toasts}};
    auto& factory = Root("Toasts").AddComponent<ToastFactory>();
    Step();

    factory.SendToastyToast("short one");
    factory.ToggleToastLength();
    factory.SendToastyToast("long one");

    EXPECT_EQ(toasts->shown,
              (std::vector<ludo::HeadlessToast::Shown>{{"short one", ludo::ToastLength::Short},
                                                       {"long one", ludo::ToastLength::Long}}));
}

}  // namespace

#include "platform/desktop/DesktopScreenPolicy.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeBusService.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironment.h"

namespace ludo::testing {
namespace {

constexpr const char* kScreenSaver = R"(<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="UnInhibit"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

std::vector<std::string> Methods(const FakeBusService& service) {
    std::vector<std::string> methods;
    for (const auto& call : service.Calls()) {
        methods.push_back(call.method + " " + call.parameters);
    }
    return methods;
}

class DesktopScreenPolicyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(bus.Start(&error)) << error;
        environment.Set("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    }
    void StartScreenSaver() {
        screenSaver = std::make_unique<FakeBusService>(
            bus.Address(), "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", kScreenSaver,
            [](const std::string& method, GVariant*) -> GVariant* {
                return method == "Inhibit" ? g_variant_new("(u)", 41u) : nullptr;
            });
        std::string error;
        ASSERT_TRUE(screenSaver->Start(&error)) << error;
    }

    PrivateSessionBus bus;
    ScopedEnvironment environment;
    std::unique_ptr<FakeBusService> screenSaver;
};

TEST_F(DesktopScreenPolicyTest, TheScreenSaverIsHeldOffOnceAndLetGoWhenAskedOrWhenThePolicyGoes) {
    ASSERT_NO_FATAL_FAILURE(StartScreenSaver());
    {
        DesktopScreenPolicy policy;
        policy.SetRunInBackground(true);
        policy.SetScreenNeverSleeps(true);
        policy.SetScreenNeverSleeps(true);
        EXPECT_TRUE(policy.Inhibited());
        policy.SetScreenNeverSleeps(false);
        EXPECT_FALSE(policy.Inhibited());
        policy.SetScreenNeverSleeps(false);
        policy.SetScreenNeverSleeps(true);
    }
    EXPECT_EQ(Methods(*screenSaver), (std::vector<std::string>{
                                         "Inhibit ('Ludo', 'A game is being played')",
                                         "UnInhibit (41,)",
                                         "Inhibit ('Ludo', 'A game is being played')",
                                         "UnInhibit (41,)",
                                     }));
}

TEST_F(DesktopScreenPolicyTest, WithoutAScreenSaverOrABusNothingIsHeldAndNothingFails) {
    {
        DesktopScreenPolicy policy(std::chrono::milliseconds(2000));
        policy.SetScreenNeverSleeps(true);
        EXPECT_FALSE(policy.Inhibited());
        policy.SetScreenNeverSleeps(false);
        policy.SetScreenNeverSleeps(true);
    }
    ScopedEnvironment noBus;
    noBus.WithoutSessionBus();
    DesktopScreenPolicy policy;
    policy.SetScreenNeverSleeps(true);
    EXPECT_FALSE(policy.Inhibited());
    policy.SetScreenNeverSleeps(false);
}

}  // namespace
}  // namespace ludo::testing

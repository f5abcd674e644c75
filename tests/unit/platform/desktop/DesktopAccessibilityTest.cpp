#include "platform/desktop/DesktopAccessibility.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/FakeBusService.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironment.h"

namespace ludo::testing {
namespace {

constexpr const char* kA11yBus = R"(<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
</node>)";

std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

class DesktopAccessibilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(bus.Start(&error)) << error;
        environment.Set("DBUS_SESSION_BUS_ADDRESS", bus.Address())
            .Unset("NO_AT_BRIDGE")
            .Unset("AT_SPI_BUS_ADDRESS")
            .Unset("WEBKIT_A11Y_BUS_ADDRESS");
    }

    PrivateSessionBus bus;
    ScopedEnvironment environment;
};

TEST_F(DesktopAccessibilityTest, ASessionWithTheBusKeepsScreenReadersWorking) {
    FakeBusService launcher(bus.Address(), "org.a11y.Bus", "/org/a11y/bus", kA11yBus,
                            [](const std::string&, GVariant*) -> GVariant* {
                                return g_variant_new("(s)", "unix:path=/tmp/a11y-bus");
                            });
    std::string error;
    ASSERT_TRUE(launcher.Start(&error)) << error;
    EXPECT_TRUE(DesktopAccessibility::Prepare());
    EXPECT_FALSE(Get("NO_AT_BRIDGE"));
    EXPECT_FALSE(Get("WEBKIT_A11Y_BUS_ADDRESS"));
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].method, "GetAddress");
}

TEST_F(DesktopAccessibilityTest, WithoutTheBusNeitherGtkNorTheWebProcessLooksForIt) {
    struct Case {
        const char* what;
        bool sessionBus;
    };
    for (const Case& c : {Case{"a session without the service", true}, Case{"no session bus", false}}) {
        ScopedEnvironment local;
        if (!c.sessionBus) {
            local.WithoutSessionBus();
        }
        local.Unset("NO_AT_BRIDGE").Unset("WEBKIT_A11Y_BUS_ADDRESS");
        EXPECT_FALSE(DesktopAccessibility::Prepare()) << c.what;
        EXPECT_EQ(Get("NO_AT_BRIDGE"), "1") << c.what;
        EXPECT_EQ(Get("WEBKIT_A11Y_BUS_ADDRESS"), "") << c.what;
    }
}

TEST_F(DesktopAccessibilityTest, TheUsersOwnChoiceStands) {
    environment.Set("AT_SPI_BUS_ADDRESS", "unix:path=/tmp/mine");
    EXPECT_TRUE(DesktopAccessibility::Prepare());
    EXPECT_FALSE(Get("NO_AT_BRIDGE"));
    environment.Unset("AT_SPI_BUS_ADDRESS").Set("NO_AT_BRIDGE", "0").Set("WEBKIT_A11Y_BUS_ADDRESS", "unix:x");
    DesktopAccessibility::Prepare();
    EXPECT_EQ(Get("NO_AT_BRIDGE"), "0");
    EXPECT_EQ(Get("WEBKIT_A11Y_BUS_ADDRESS"), "unix:x");
}

}  // namespace
}  // namespace ludo::testing

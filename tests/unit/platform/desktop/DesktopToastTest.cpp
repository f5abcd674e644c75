#include "platform/desktop/DesktopToast.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/FakeBusService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironment.h"

namespace ludo::testing {
namespace {

constexpr const char* kNotifications = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
  </interface>
</node>)";

struct NoServiceCase {
    const char* name;
    // Points the process at a bus, or at none; null leaves the private bus without a notification server.
    std::function<void(ScopedEnvironment&)> noBus;
};

class DesktopToastNoServiceTest : public ::testing::TestWithParam<NoServiceCase> {};

TEST_P(DesktopToastNoServiceTest, TheMessageGoesToTheLogAndTheReasonIsGivenOnce) {
    ScopedEnvironment environment;
    PrivateSessionBus bus;
    if (GetParam().noBus) {
        GetParam().noBus(environment);
    } else {
        std::string error;
        ASSERT_TRUE(bus.Start(&error)) << error;
        environment.Set("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    }
    LogCapture log;
    DesktopToast toast(std::chrono::milliseconds(2000));
    toast.ShowToast("Table is full", ToastLength::Short);
    toast.ShowToast("Try again", ToastLength::Long);
    EXPECT_EQ(log.Count("Toast: Table is full"), 1u) << log.Text();
    EXPECT_EQ(log.Count("Toast: Try again"), 1u);
    EXPECT_EQ(log.CountStartingWith("Toasts are written to the log ("), 1u);
    EXPECT_EQ(toast.LastId(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopToastNoServiceTest,
    ::testing::Values(NoServiceCase{"NoBusAtAll",
                                    [](ScopedEnvironment& env) {
                                        env.Unset("DBUS_SESSION_BUS_ADDRESS").Unset("XDG_RUNTIME_DIR");
                                    }},
                      NoServiceCase{"BusNotListening",
                                    [](ScopedEnvironment& env) { env.WithoutSessionBus(); }},
                      NoServiceCase{"NoNotificationServer", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopToastTest, AToastIsANotificationThatReplacesTheOneBeforeAndLastsAsLongAsAsked) {
    PrivateSessionBus bus;
    std::string error;
    ASSERT_TRUE(bus.Start(&error)) << error;
    ScopedEnvironment environment;
    environment.Set("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    std::atomic<std::uint32_t> nextId{7};
    FakeBusService server(
        bus.Address(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications", kNotifications,
        [&](const std::string&, GVariant*) { return g_variant_new("(u)", static_cast<guint32>(nextId++)); });
    ASSERT_TRUE(server.Start(&error)) << error;

    LogCapture log;
    DesktopToast toast;
    toast.ShowToast("Copied <b>&</b>", ToastLength::Short);
    EXPECT_EQ(toast.LastId(), 7u);
    toast.ShowToast("Long one", ToastLength::Long);
    EXPECT_EQ(toast.LastId(), 8u);

    const auto calls = server.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "Notify");
    EXPECT_EQ(calls[0].parameters, "('Ludo', 0, '', 'Copied <b>&</b>', '', [], {'transient': <true>}, 2000)");
    EXPECT_EQ(calls[1].parameters, "('Ludo', 7, '', 'Long one', '', [], {'transient': <true>}, 3500)");
    EXPECT_EQ(log.CountStartingWith("Toast"), 0u) << log.Text();
}

}  // namespace
}  // namespace ludo::testing

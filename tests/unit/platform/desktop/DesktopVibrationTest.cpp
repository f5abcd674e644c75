#include "platform/desktop/DesktopVibration.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/XvfbDisplay.h"

namespace ludo::testing {
namespace {

using namespace std::chrono_literals;

TEST(DesktopVibrationTest, WithoutAWindowAPulseDoesNothing) {
    DesktopVibration vibration;
    vibration.Vibrate(50ms);
    EXPECT_FALSE(vibration.Shaking());
    vibration.Attach(nullptr);
    vibration.Vibrate(50ms);
    EXPECT_FALSE(vibration.Shaking());
}

class ShakenWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(XvfbDisplay::Shared(&error)) << error;
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 200, 300);
        gtk_window_move(GTK_WINDOW(window), 100, 80);
        child = gtk_drawing_area_new();
        gtk_container_add(GTK_CONTAINER(window), child);
        gtk_widget_show_all(window);
        ASSERT_TRUE(RunUntil([&] { return X() == 100; }, 10s));
    }
    void TearDown() override {
        if (window != nullptr) {
            gtk_widget_destroy(window);
        }
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

    int X() const {
        int x = 0;
        int y = 0;
        gtk_window_get_position(GTK_WINDOW(window), &x, &y);
        return x;
    }
    // Runs GTK's loop until `condition` holds, noting how far the window strayed from x = 100.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            g_main_context_iteration(nullptr, FALSE);
            if (window != nullptr) {
                farthest = std::max(farthest, std::abs(X() - 100));
            }
        }
        return true;
    }

    GtkWidget* window = nullptr;
    GtkWidget* child = nullptr;
    int farthest = 0;
};

TEST_F(ShakenWindowTest, APulseShakesTheWindowAndPutsItBackWhereItStood) {
    DesktopVibration vibration;
    vibration.Attach(child);
    vibration.Vibrate(50ms);
    EXPECT_TRUE(vibration.Shaking());
    ASSERT_TRUE(RunUntil([&] { return farthest > 0; }, 5s)) << "the window never moved";
    // A second pulse while the window is off its place lengthens the shake; it must not take that
    // place for the window's home.
    const auto second = std::chrono::steady_clock::now();
    vibration.Vibrate(50ms);
    ASSERT_TRUE(RunUntil([&] { return !vibration.Shaking(); }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - second, 50ms);
    ASSERT_TRUE(RunUntil([&] { return X() == 100; }, 5s)) << "the window stayed at " << X();
    EXPECT_LE(farthest, DesktopVibration::kAmplitude);
}

TEST_F(ShakenWindowTest, AWindowDestroyedDuringAShakeIsLeftAlone) {
    DesktopVibration vibration;
    vibration.Attach(window);
    vibration.Vibrate(500ms);
    ASSERT_TRUE(vibration.Shaking());
    gtk_widget_destroy(window);
    window = nullptr;
    ASSERT_TRUE(RunUntil([&] { return !vibration.Shaking(); }, 5s));
    vibration.Vibrate(50ms);
    EXPECT_FALSE(vibration.Shaking());
}

}  // namespace
}  // namespace ludo::testing

#pragma once

#include <chrono>

#include "platform/Vibration.h"

typedef struct _GtkWidget GtkWidget;

namespace ludo {

// The phone's buzz on the desktop: a short shake of the game's window, when one is attached, and
// nothing without one. A pulse that comes while the window shakes makes the shake last longer; the
// window always comes back to where it stood. Runs on the main thread, driven by GTK's main loop.
class DesktopVibration : public Vibration {
  public:
    // How far the window moves to either side at the start of a shake, in pixels, and how often.
    static constexpr int kAmplitude = 6;
    static constexpr std::chrono::milliseconds kStep{16};

    DesktopVibration() = default;
    ~DesktopVibration() override;
    DesktopVibration(const DesktopVibration&) = delete;
    DesktopVibration& operator=(const DesktopVibration&) = delete;

    // Shakes the top-level window of `widget` from now on (null: none). The window is forgotten when it
    // is destroyed.
    void Attach(GtkWidget* widget);
    void Vibrate(std::chrono::milliseconds duration) override;

    bool Shaking() const { return timer_ != 0; }

  private:
    static int OnStep(void* self);
    void Step();
    void Settle();
    void Forget();

    GtkWidget* window_ = nullptr;
    unsigned timer_ = 0;
    int originX_ = 0;
    int originY_ = 0;
    int steps_ = 0;
    std::chrono::steady_clock::time_point end_{};
};

}  // namespace ludo

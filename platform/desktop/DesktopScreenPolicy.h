#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/ScreenPolicy.h"
#include "platform/desktop/SessionBus.h"

namespace ludo {

// Keeps the screen awake during a game through the session's screen saver (Inhibit of
// org.freedesktop.ScreenSaver on the session bus) and lets it sleep again when asked or when the policy
// goes. The inhibit is held on a connection of the policy's own, so the screen saver drops it as well
// when the app ends without saying so. Without a session bus or a screen saver the screen follows the
// user's settings, and nothing else changes.
class DesktopScreenPolicy : public ScreenPolicy {
  public:
    explicit DesktopScreenPolicy(std::chrono::milliseconds callTimeout = std::chrono::milliseconds(1000));
    ~DesktopScreenPolicy() override;
    DesktopScreenPolicy(const DesktopScreenPolicy&) = delete;
    DesktopScreenPolicy& operator=(const DesktopScreenPolicy&) = delete;

    // A desktop window goes on running when another one is in front; there is nothing to ask for.
    void SetRunInBackground(bool run) override;
    void SetScreenNeverSleeps(bool neverSleeps) override;

    bool Inhibited() const { return cookie_.has_value(); }

  private:
    void Inhibit();
    void Release();

    SessionBus bus_;
    std::optional<std::uint32_t> cookie_;
    bool toldUnavailable_ = false;
};

}  // namespace ludo

#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/Toast.h"
#include "platform/desktop/SessionBus.h"

namespace ludo {

// Toasts as desktop notifications (org.freedesktop.Notifications on the session bus). A new toast
// replaces the one still shown, as a phone shows one toast at a time, and the notification server is
// asked not to keep it in its history. Without a session bus or a notification server the message is
// written to the log instead.
class DesktopToast : public Toast {
  public:
    // How long a toast stays, as a phone's short and long toasts do.
    static constexpr int kShortMilliseconds = 2000;
    static constexpr int kLongMilliseconds = 3500;

    explicit DesktopToast(std::chrono::milliseconds callTimeout = std::chrono::milliseconds(1000));

    void ShowToast(const std::string& message, ToastLength length) override;

    // The server's id of the last toast shown, 0 before the first one.
    std::uint32_t LastId() const { return lastId_; }

  private:
    SessionBus bus_;
    std::uint32_t lastId_ = 0;
    bool toldUnavailable_ = false;
};

}  // namespace ludo

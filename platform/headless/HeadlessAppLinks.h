#pragma once

#include <string>

#include "platform/AppLinks.h"

namespace ludo {

// App links as a test or the control channel sends them.
class HeadlessAppLinks : public AppLinks {
  public:
    std::string AbsoluteUrl() const override { return openedWith; }
    void OnDeepLinkActivated(Handler handler) override { handler_ = std::move(handler); }

    // Hands `url` to the handler; false when nobody listens.
    bool Deliver(const std::string& url) {
        if (!handler_) {
            return false;
        }
        Handler call = handler_;
        call(url);
        return true;
    }

    std::string openedWith;

  private:
    Handler handler_;
};

}  // namespace ludo

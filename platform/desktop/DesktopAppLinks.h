#pragma once

#include <string>
#include <vector>

#include "platform/AppLinks.h"

typedef struct _GApplication GApplication;

namespace ludo {

// App links on the desktop. The app's link scheme is registered by its .desktop file, so the desktop
// starts the client with the link as its argument; a client already running is one GApplication, whose
// "open" signal hands it the links of every later start. The control channel can deliver one as well.
class DesktopAppLinks : public AppLinks {
  public:
    explicit DesktopAppLinks(std::string openedWith = "") : openedWith_(std::move(openedWith)) {}
    ~DesktopAppLinks() override;

    std::string AbsoluteUrl() const override { return openedWith_; }
    void OnDeepLinkActivated(Handler handler) override { handler_ = std::move(handler); }

    // Listens to the application's "open" signal until this goes.
    void Attach(GApplication* application);
    // Hands `url` to the handler on the frame loop; false when nobody listens.
    bool Deliver(const std::string& url);

    // The first argument that is a link of `scheme` ("ludo" finds "ludo://payment?..."), or "".
    static std::string LinkFromArguments(const std::vector<std::string>& arguments,
                                         const std::string& scheme);

  private:
    std::string openedWith_;
    Handler handler_;
    GApplication* application_ = nullptr;
    unsigned long openHandler_ = 0;
};

}  // namespace ludo

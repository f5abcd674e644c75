#pragma once

#include <functional>
#include <string>

namespace ludo {

// The links that open the app: the one it was started with, and each later one while it runs, on the
// main loop.
class AppLinks {
  public:
    using Handler = std::function<void(const std::string& url)>;

    virtual ~AppLinks() = default;
    // The link the app was opened with, or "".
    virtual std::string AbsoluteUrl() const = 0;
    virtual void OnDeepLinkActivated(Handler handler) = 0;
};

}  // namespace ludo

#pragma once

#include <memory>
#include <vector>

#include "platform/WebView.h"
#include "platform/headless/HeadlessWebView.h"

namespace ludo {

// Makes headless web views and keeps each, so that a test or the control channel can reach the page.
class HeadlessWebViewFactory : public WebViewFactory {
  public:
    std::shared_ptr<WebView> Create(const WebViewOptions& options) override;

    // The newest view that is not disposed, or null.
    std::shared_ptr<HeadlessWebView> Live() const;
    // Posts `text` as a message of the live view's page; false when there is none.
    bool PostPageMessage(const std::string& text) const;

    // New views report themselves initialised at once unless this is cleared.
    bool initializeAtOnce = true;
    // Copied onto each new view.
    bool autoFinishLoads = true;
    std::vector<std::shared_ptr<HeadlessWebView>> created;
};

}  // namespace ludo

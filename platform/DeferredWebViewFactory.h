#pragma once

#include <memory>
#include <optional>

#include "platform/WebView.h"

namespace ludo {

// The web view factory of a platform whose web views come a while after the start (the desktop loads
// WebKit after its window's first frame). Until the platform's factory is handed over it is not Ready;
// a view asked for ahead (Prepare) is made as soon as it is, and handed to the first Create for the same
// page, so that the page has loaded, hidden, by the time it is asked for. Main thread only.
class DeferredWebViewFactory : public WebViewFactory {
  public:
    // The platform's factory, or null when the platform has none after all.
    void Resolve(std::shared_ptr<WebViewFactory> factory);

    bool Ready() const override { return resolved_; }
    std::shared_ptr<WebView> Create(const WebViewOptions& options) override;
    void Prepare(const WebViewOptions& options) override;

  private:
    void MakePrepared();

    bool resolved_ = false;
    std::shared_ptr<WebViewFactory> factory_;
    std::optional<WebViewOptions> wanted_;
    std::shared_ptr<WebView> prepared_;
};

}  // namespace ludo

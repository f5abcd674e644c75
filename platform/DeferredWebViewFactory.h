#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/WebView.h"

namespace ludo {

// The web view factory of a platform whose web views come a while after the start (the desktop loads
// WebKit after its window's first frame). Until the platform's factory is handed over it is not Ready;
// a view asked for ahead (Prepare) is made as soon as it is, and handed to the first Create for the same
// page, so that the page has loaded, hidden, by the time it is asked for. A platform whose factory costs
// the main thread a long frame to make (WebKit's context) can hand over the way to make it instead: it is
// made when a view is first wanted, so that a start that shows no web page (a launch straight into a
// table) never pays for it. Main thread only.
class DeferredWebViewFactory : public WebViewFactory {
  public:
    // The platform's factory, or null when the platform has none after all.
    void Resolve(std::shared_ptr<WebViewFactory> factory);
    // The way to make the platform's factory, called once, on the first view wanted (at once when one
    // has been asked for ahead); what it returns is the factory, null for none after all.
    void ResolveLater(std::function<std::shared_ptr<WebViewFactory>()> make);

    bool Ready() const override { return resolved_; }
    std::shared_ptr<WebView> Create(const WebViewOptions& options) override;
    void Prepare(const WebViewOptions& options) override;

  private:
    void MakePrepared();
    // The platform's factory, made now if it is still to be made; null when there is none.
    WebViewFactory* Factory();

    bool resolved_ = false;
    std::function<std::shared_ptr<WebViewFactory>()> make_;
    std::shared_ptr<WebViewFactory> factory_;
    std::optional<WebViewOptions> wanted_;
    std::shared_ptr<WebView> prepared_;
};

}  // namespace ludo

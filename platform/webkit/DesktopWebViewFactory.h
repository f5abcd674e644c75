#pragma once

#include <memory>

#include "platform/WebView.h"
#include "platform/desktop/WebKitModule.h"

typedef struct _GtkOverlay GtkOverlay;

namespace ludo {

class WebKitContext;

// Makes the desktop's web views on one WebKit context and lays each over the game in the window's
// overlay. Making the factory costs next to nothing: WebKit starts with the first view, a step a frame
// (DesktopWebView), so that no frame of the start holds the window long.
class DesktopWebViewFactory : public WebViewFactory {
  public:
    using Options = WebKitModule::Settings;

    DesktopWebViewFactory(GtkOverlay* overlay, Options options);
    ~DesktopWebViewFactory() override;
    DesktopWebViewFactory(const DesktopWebViewFactory&) = delete;
    DesktopWebViewFactory& operator=(const DesktopWebViewFactory&) = delete;

    std::shared_ptr<WebView> Create(const WebViewOptions& options) override;

  private:
    GtkOverlay* overlay_;
    Options options_;
    std::shared_ptr<WebKitContext> context_;
};

}  // namespace ludo

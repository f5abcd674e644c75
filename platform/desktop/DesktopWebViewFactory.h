#pragma once

#include <memory>

#include "platform/WebView.h"

typedef struct _GtkOverlay GtkOverlay;
typedef struct _WebKitWebContext WebKitWebContext;

namespace ludo {

// Makes the desktop's web views on one WebKit context and lays each over the game in the window's
// overlay. The context is ephemeral (cookies, local storage and caches live in memory only and go with
// the process) and runs the web process in its sandbox unless told otherwise.
class DesktopWebViewFactory : public WebViewFactory {
  public:
    struct Options {
        bool sandbox = true;
        float layoutWidth = 1080;
        float layoutHeight = 1920;
    };

    DesktopWebViewFactory(GtkOverlay* overlay, Options options);
    ~DesktopWebViewFactory() override;
    DesktopWebViewFactory(const DesktopWebViewFactory&) = delete;
    DesktopWebViewFactory& operator=(const DesktopWebViewFactory&) = delete;

    std::shared_ptr<WebView> Create(const WebViewOptions& options) override;

    WebKitWebContext* Context() const { return context_; }

  private:
    GtkOverlay* overlay_;
    Options options_;
    WebKitWebContext* context_ = nullptr;
};

}  // namespace ludo

#include "platform/desktop/DesktopWebViewFactory.h"

#include <webkit2/webkit2.h>

#include "platform/desktop/DesktopWebView.h"

namespace ludo {

DesktopWebViewFactory::DesktopWebViewFactory(GtkOverlay* overlay, Options options)
    : overlay_(overlay), options_(std::move(options)) {
    if (overlay_ != nullptr) {
        g_object_ref(overlay_);
    }
    if (options_.dataFolder.empty()) {
        context_ = webkit_web_context_new_ephemeral();
    } else {
        const std::string data = (options_.dataFolder / "data").string();
        const std::string cache = (options_.dataFolder / "cache").string();
        WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
            "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
        context_ = webkit_web_context_new_with_website_data_manager(manager);
        g_object_unref(manager);
    }
    // Must be set before the context starts its first web process.
    webkit_web_context_set_sandbox_enabled(context_, options_.sandbox);
}

DesktopWebViewFactory::~DesktopWebViewFactory() {
    g_object_unref(context_);
    if (overlay_ != nullptr) {
        g_object_unref(overlay_);
    }
}

std::shared_ptr<WebView> DesktopWebViewFactory::Create(const WebViewOptions& options) {
    auto view = DesktopWebView::Create(context_, options, options_.layoutWidth, options_.layoutHeight);
    if (overlay_ != nullptr) {
        view->PlaceOnOverlay(overlay_);
    }
    return view;
}

}  // namespace ludo

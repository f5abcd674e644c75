#include "platform/desktop/DesktopWebViewFactory.h"

#include <webkit2/webkit2.h>

#include "platform/desktop/DesktopWebView.h"

namespace ludo {

DesktopWebViewFactory::DesktopWebViewFactory(GtkOverlay* overlay, Options options)
    : overlay_(overlay), options_(std::move(options)) {
    if (overlay_ != nullptr) {
        g_object_ref(overlay_);
    }
    // Nothing of a page is kept on disk: the user and the tokens reach the page through the bridge
    // from the app's encrypted store after every load, so the page needs no storage of its own.
    context_ = webkit_web_context_new_ephemeral();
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

/*
 * Gives each view it creates the same WebKit context and overlay, with the layout size taken from
 * the options.
 */
#include "platform/webkit/DesktopWebViewFactory.h"

#include <gtk/gtk.h>

#include "platform/webkit/DesktopWebView.h"
#include "platform/webkit/WebKitContext.h"

namespace ludo {

// options_ is declared before context_, so the sandbox setting is read from the member after the
// argument was moved into it.
DesktopWebViewFactory::DesktopWebViewFactory(GtkOverlay* overlay, Options options)
    : overlay_(overlay),
      options_(std::move(options)),
      context_(std::make_shared<WebKitContext>(options_.sandbox)) {
    if (overlay_ != nullptr) {
        g_object_ref(overlay_);
    }
}

DesktopWebViewFactory::~DesktopWebViewFactory() {
    if (overlay_ != nullptr) {
        g_object_unref(overlay_);
    }
}

std::shared_ptr<WebView> DesktopWebViewFactory::Create(const WebViewOptions& options) {
    return DesktopWebView::Create(context_, options, overlay_, options_.layoutWidth, options_.layoutHeight);
}

}  // namespace ludo

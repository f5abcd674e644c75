#include "platform/webkit/WebKitContext.h"

#include <gdk/gdkx.h>
#include <webkit2/webkit2.h>

namespace ludo {

WebKitContext::WebKitContext(bool sandbox) : sandbox_(sandbox) {}

WebKitContext::~WebKitContext() {
    if (context_ != nullptr) {
        g_object_unref(context_);
    }
}

void WebKitContext::SetUpDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return;
    }
    // GTK keeps what it learns the first time; a later call, WebKit's own among them, costs nothing.
    int major = 0;
    int minor = 0;
    gdk_x11_display_get_glx_version(display, &major, &minor);
}

WebKitWebContext* WebKitContext::Get() {
    if (context_ == nullptr) {
        // The user and the tokens reach the page through the bridge from the app's encrypted store after
        // every load, so the page needs no storage of its own.
        context_ = webkit_web_context_new_ephemeral();
        // Must be set before the context starts its first web process.
        webkit_web_context_set_sandbox_enabled(context_, sandbox_);
    }
    return context_;
}

}  // namespace ludo

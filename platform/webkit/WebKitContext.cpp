#include "platform/webkit/WebKitContext.h"

#include <webkit2/webkit2.h>

namespace ludo {

WebKitContext::WebKitContext(bool sandbox) : sandbox_(sandbox) {}

WebKitContext::~WebKitContext() {
    if (context_ != nullptr) {
        g_object_unref(context_);
    }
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

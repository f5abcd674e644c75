/*
 * Takes links from the application's "open" signal, or from a direct call to Deliver, to the one
 * registered handler, on the frame loop when there is one and at once otherwise. A link that
 * arrives while no handler is set is dropped, not kept for later.
 */
#include "platform/desktop/DesktopAppLinks.h"

#include <gio/gio.h>

#include "platform/codec/Uri.h"
#include "platform/engine/FrameLoop.h"

namespace ludo {
namespace {

void OnOpen(GApplication*, GFile** files, int count, const char*, gpointer data) {
    auto* links = static_cast<DesktopAppLinks*>(data);
    for (int i = 0; i < count; ++i) {
        char* uri = g_file_get_uri(files[i]);
        if (uri != nullptr) {
            links->Deliver(uri);
            g_free(uri);
        }
    }
}

}  // namespace

DesktopAppLinks::~DesktopAppLinks() {
    if (application_ != nullptr && openHandler_ != 0) {
        g_signal_handler_disconnect(application_, openHandler_);
        g_object_unref(application_);
    }
}

void DesktopAppLinks::Attach(GApplication* application) {
    if (application == nullptr || application_ != nullptr) {
        return;
    }
    // The reference keeps the application alive until the destructor has disconnected the handler,
    // which carries a raw pointer to this object.
    application_ = G_APPLICATION(g_object_ref(application));
    openHandler_ = g_signal_connect(application_, "open", G_CALLBACK(OnOpen), this);
}

bool DesktopAppLinks::Deliver(const std::string& url) {
    if (!handler_) {
        return false;
    }
    // The posted call owns copies of the handler and the link, so it runs unchanged even if the
    // handler is replaced before the next posts run.
    Handler call = handler_;
    if (FrameLoop* loop = FrameLoop::Current()) {
        loop->Posts().Post([call, url] { call(url); });
    } else {
        call(url);
    }
    return true;
}

std::string DesktopAppLinks::LinkFromArguments(const std::vector<std::string>& arguments,
                                               const std::string& scheme) {
    for (const auto& argument : arguments) {
        const auto uri = Uri::Parse(argument);
        if (uri && uri->scheme == scheme) {
            return argument;
        }
    }
    return "";
}

}  // namespace ludo

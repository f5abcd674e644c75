/*
 * Builds views and keeps shared ownership of them in `created`, oldest first, so disposed views
 * stay listed.
 */
#include "platform/headless/HeadlessWebViewFactory.h"

namespace ludo {

std::shared_ptr<WebView> HeadlessWebViewFactory::Create(const WebViewOptions& options) {
    WebViewOptions first = options;
    // The constructor would load the address and finish it before `autoFinishLoads` could be
    // copied. The first load therefore waits until the setting and full options are in place.
    first.initialUrl.clear();
    auto view = std::make_shared<HeadlessWebView>(first, initializeAtOnce);
    view->autoFinishLoads = autoFinishLoads;
    view->Apply(options);
    if (!options.initialUrl.empty()) {
        view->LoadUrl(options.initialUrl);
    }
    created.push_back(view);
    return view;
}

std::shared_ptr<HeadlessWebView> HeadlessWebViewFactory::Live() const {
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        if (!(*it)->IsDisposed()) {
            return *it;
        }
    }
    return nullptr;
}

bool HeadlessWebViewFactory::PostPageMessage(const std::string& text) const {
    auto view = Live();
    if (!view) {
        return false;
    }
    view->PostMessage(text);
    return true;
}

}  // namespace ludo

#include "platform/DeferredWebViewFactory.h"

#include <utility>

namespace ludo {

void DeferredWebViewFactory::Resolve(std::shared_ptr<WebViewFactory> factory) {
    factory_ = std::move(factory);
    resolved_ = true;
    MakePrepared();
}

void DeferredWebViewFactory::Prepare(const WebViewOptions& options) {
    if (wanted_ && wanted_->initialUrl == options.initialUrl) {
        return;
    }
    if (prepared_) {
        prepared_->Dispose();
        prepared_.reset();
    }
    wanted_ = options;
    MakePrepared();
}

void DeferredWebViewFactory::MakePrepared() {
    if (!factory_ || !wanted_ || prepared_) {
        return;
    }
    prepared_ = factory_->Create(*wanted_);
}

std::shared_ptr<WebView> DeferredWebViewFactory::Create(const WebViewOptions& options) {
    if (!factory_) {
        return nullptr;
    }
    std::shared_ptr<WebView> prepared = std::exchange(prepared_, nullptr);
    const bool samePage = wanted_ && wanted_->initialUrl == options.initialUrl;
    wanted_.reset();
    if (prepared && !prepared->IsDisposed() && samePage) {
        prepared->Apply(options);
        return prepared;
    }
    if (prepared) {
        prepared->Dispose();
    }
    return factory_->Create(options);
}

}  // namespace ludo

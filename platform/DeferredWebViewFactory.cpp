#include "platform/DeferredWebViewFactory.h"

#include <utility>

namespace ludo {

void DeferredWebViewFactory::Resolve(std::shared_ptr<WebViewFactory> factory) {
    factory_ = std::move(factory);
    make_ = nullptr;
    resolved_ = true;
    MakePrepared();
}

void DeferredWebViewFactory::ResolveLater(std::function<std::shared_ptr<WebViewFactory>()> make) {
    factory_.reset();
    make_ = std::move(make);
    resolved_ = true;
    MakePrepared();
}

WebViewFactory* DeferredWebViewFactory::Factory() {
    if (!factory_ && make_) {
        factory_ = std::exchange(make_, nullptr)();
    }
    return factory_.get();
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
    if (!resolved_ || !wanted_ || prepared_) {
        return;
    }
    if (WebViewFactory* factory = Factory()) {
        prepared_ = factory->Create(*wanted_);
    }
}

std::shared_ptr<WebView> DeferredWebViewFactory::Create(const WebViewOptions& options) {
    WebViewFactory* factory = Factory();
    if (factory == nullptr) {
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
    return factory->Create(options);
}

}  // namespace ludo

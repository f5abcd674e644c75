#include "platform/engine/WebViewHolder.h"

#include "platform/PlatformServices.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

void WebViewHolder::Start() {
    started_ = true;
    const auto& factory = PlatformServices::Current().webViews;
    if (webView || !factory) {
        return;
    }
    applied_ = options;
    applied_.visible = options.visible && Object().ActiveInHierarchy();
    webView = factory->Create(applied_);
    frame_ = LayoutFrame();
    if (webView) {
        webView->SetFrame(frame_);
    }
}

void WebViewHolder::LateUpdate() {
    Sync();
    if (!toldInitialized_ && IsInitialized()) {
        toldInitialized_ = true;
        initialized_.Notify();
    }
}

void WebViewHolder::OnEnable() {
    Sync();
}

void WebViewHolder::OnDisable() {
    Sync();
}

void WebViewHolder::OnDestroy() {
    if (webView) {
        webView->Dispose();
    }
}

void WebViewHolder::Sync() {
    if (!webView || webView->IsDisposed()) {
        return;
    }
    WebViewOptions wanted = options;
    wanted.visible = options.visible && Object().ActiveInHierarchy() && !IsDestroyed();
    // The first page was the factory's to load; a later change of it is no new navigation.
    wanted.initialUrl = applied_.initialUrl;
    if (!(wanted == applied_)) {
        applied_ = wanted;
        webView->Apply(applied_);
    }
    const WebView::Frame frame = LayoutFrame();
    if (!(frame == frame_)) {
        frame_ = frame;
        webView->SetFrame(frame_);
    }
}

WebView::Frame WebViewHolder::LayoutFrame() const {
    const ViewObject& object = Object();
    const Vec3 position = object.Position();
    const Vec3 scale = object.WorldScale();
    const float width = object.Size().x * scale.x;
    const float height = object.Size().y * scale.y;
    return {position.x - object.Pivot().x * width, position.y - object.Pivot().y * height, width, height};
}

}  // namespace ludo

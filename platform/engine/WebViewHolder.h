#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/WebView.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Listeners.h"

namespace ludo {

// Gives a web view a place in the tree: the lobby's page fills the holder's rectangle. The holder makes
// its web view through the platform's factory when it first starts, with the options set by then; later
// changes of the options (and of its rectangle) reach the view at the end of each frame. The view is
// shown only while the holder's object is active and `options.visible` is set, and it is disposed when
// the holder goes.
class WebViewHolder : public Behaviour {
  public:
    std::shared_ptr<WebView> webView;
    WebViewOptions options;

    // Called once, in a frame after the web view reports that it has finished initialising, while its
    // owner lives.
    void OnInitialized(Owner owner, std::function<void()> handler) {
        initialized_.Add(std::move(owner), std::move(handler));
    }
    // The view exists and has initialised.
    bool IsInitialized() const { return webView && webView->IsInitialized() && !webView->IsDisposed(); }
    // The holder has started but the platform made no web view (it has none).
    bool Unavailable() const { return started_ && !webView; }

    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The rectangle the holder's object covers in the layout, with its parents' scales.
    WebView::Frame LayoutFrame() const;

  private:
    void Sync();

    Listeners<> initialized_;
    bool toldInitialized_ = false;
    bool started_ = false;
    WebViewOptions applied_;
    WebView::Frame frame_;
};

}  // namespace ludo

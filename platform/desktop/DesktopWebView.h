#pragma once

#include <memory>
#include <string>

#include "platform/WebView.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkContainer GtkContainer;
typedef struct _GtkOverlay GtkOverlay;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace ludo {

// The web lobby's view on the desktop: a WebKitGTK view that a GTK window holds, in any container or
// over the game's drawing area in an overlay. The page talks to the app through one function that a
// script injected at document start gives it, `LudoBridge.postMessage(text)`; the script hands the text
// to a message handler that lives in a script world of the app's own, so the page cannot reach the
// handler, or forge the origin it reports, except through that function. With an allowed origin set,
// every navigation or new window elsewhere is refused, and reported when the player's click started it
// in the page itself (never from a frame). Events reach their handlers on the
// frame loop, in a frame.
class DesktopWebView : public WebView, public std::enable_shared_from_this<DesktopWebView> {
  public:
    // The name of the page's function and of the app's script world.
    static constexpr const char* kBridgeName = "LudoBridge";
    static constexpr const char* kWorldName = "ludo-bridge";

    // `layoutWidth` and `layoutHeight` are the layout's size; the view's frame is mapped from them into
    // its container, letterboxed as the game is drawn.
    static std::shared_ptr<DesktopWebView> Create(WebKitWebContext* context, const WebViewOptions& options,
                                                  float layoutWidth = 1080, float layoutHeight = 1920);
    ~DesktopWebView() override;

    bool IsInitialized() const override { return view_ != nullptr; }
    void CaptureAsync(Done done) override;
    bool IsDisposed() const override { return view_ == nullptr; }
    void Dispose() override;
    void LoadUrl(const std::string& url) override;
    void StopLoad() override;
    void ExecuteJavaScript(const std::string& script) override;
    std::string Url() const override;
    void Apply(const WebViewOptions& options) override;
    void SetFrame(const Frame& frame) override;

    GtkWidget* Widget() const;
    // Adds the view to a container, which then sizes it.
    void PlaceIn(GtkContainer* container);
    // Lays the view over an overlay's main child, at its frame in the letterboxed layout.
    void PlaceOnOverlay(GtkOverlay* overlay);

    // The scripts injected at document start: the page's function, and the listener in the app's world.
    static const char* PageScript();
    static const char* WorldScript();
    // The guard injected into every frame below the page (in the app's world).
    static const char* FrameScript();

  private:
    struct Signals;
    DesktopWebView(float layoutWidth, float layoutHeight);
    void Build(WebKitWebContext* context, const WebViewOptions& options);
    void Place();
    void OnBridgeText(const std::string& json);
    // Runs `job` in a frame of the loop when there is one, at once otherwise; never after the view went.
    void Deliver(std::function<void()> job);
    bool Allows(const std::string& url) const;

    WebKitWebView* view_ = nullptr;
    GtkOverlay* overlay_ = nullptr;
    unsigned long overlayHandler_ = 0;
    WebViewOptions options_;
    Frame frame_;
    float layoutWidth_;
    float layoutHeight_;
    bool loadFailed_ = false;
};

}  // namespace ludo

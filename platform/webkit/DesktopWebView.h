#pragma once

#include <memory>
#include <string>

#include "platform/WebView.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkOverlay GtkOverlay;
typedef struct _WebKitWebView WebKitWebView;

namespace ludo {

class WebKitContext;

// The web lobby's view on the desktop: a WebKitGTK view that a GTK window holds, in any container or
// over the game's drawing area in an overlay. The page talks to the app through one function that a
// script injected at document start gives it, `LudoBridge.postMessage(text)`; the script hands the text
// to a message handler that lives in a script world of the app's own, so the page cannot reach the
// handler, or forge the origin it reports, except through that function. With an allowed origin set,
// every navigation or new window elsewhere is refused, and reported when the player's click started it
// in the page itself (never from a frame). Events reach their handlers on the
// frame loop, in a frame. The first drawing of each page that finished loading is told to the run's
// observer, hidden or shown, and once more when a page first drawn hidden is drawn shown.
//
// WebKit starts on the main thread, and its first start would hold the window for a few frames' time.
// A view therefore starts a step a frame, each through the loop's post queue while the view lives and is
// not disposed: when the context is still to be made, GTK's GL display and then the context; the WebKit
// view with its scripts and handlers; its first page, which starts the web process; and its place in the
// overlay, hidden as its options say.
// Until the last step, what is asked of the view (a page, options, a frame) is kept for it.
class DesktopWebView : public WebView, public std::enable_shared_from_this<DesktopWebView> {
  public:
    // The name of the page's function and of the app's script world.
    static constexpr const char* kBridgeName = "LudoBridge";
    static constexpr const char* kWorldName = "ludo-bridge";

    // The steps of a view's start, in their order.
    enum class Step { Display, Context, View, Load, Place, Started };

    // A view over `overlay`'s main child (none: a view in no window); `layoutWidth` and `layoutHeight`
    // are the layout's size, from which the view's frame is mapped into the overlay, letterboxed as the
    // game is drawn. Without a frame loop the view starts at once.
    static std::shared_ptr<DesktopWebView> Create(std::shared_ptr<WebKitContext> context,
                                                  const WebViewOptions& options, GtkOverlay* overlay,
                                                  float layoutWidth = 1080, float layoutHeight = 1920);
    ~DesktopWebView() override;

    // The WebKit view has been made and the view is not disposed.
    bool IsInitialized() const override { return view_ != nullptr && !disposed_; }
    void CaptureAsync(Done done) override;
    bool IsDisposed() const override { return disposed_; }
    void Dispose() override;
    void LoadUrl(const std::string& url) override;
    void StopLoad() override;
    void ExecuteJavaScript(const std::string& script) override;
    std::string Url() const override;
    void Apply(const WebViewOptions& options) override;
    void SetFrame(const Frame& frame) override;

    // The WebKit view, once made.
    GtkWidget* Widget() const;
    // The next step of the start (Started once it has run them all).
    Step NextStep() const { return next_; }

    // The scripts injected at document start: the page's function, and the listener in the app's world.
    static const char* PageScript();
    static const char* WorldScript();
    // The guard injected into every frame below the page (in the app's world).
    static const char* FrameScript();

  private:
    struct Signals;
    DesktopWebView(std::shared_ptr<WebKitContext> context, const WebViewOptions& options, GtkOverlay* overlay,
                   float layoutWidth, float layoutHeight);
    // Runs the next step of the start and has the one after it run in the next frame.
    void RunStep();
    void ScheduleStep();
    void Build();
    // Lays the view over the overlay's main child, at its frame in the letterboxed layout.
    void PlaceOnOverlay();
    void Place();
    // Shows or hides the view as its options say.
    void Show();
    void NotePaint();
    void OnBridgeText(const std::string& json);
    // Runs `job` in a frame of the loop when there is one, at once otherwise; never after the view went.
    void Deliver(std::function<void()> job);
    bool Allows(const std::string& url) const;

    std::shared_ptr<WebKitContext> context_;
    WebKitWebView* view_ = nullptr;
    // Held (a reference of the view's own) until the view is disposed.
    GtkOverlay* overlay_ = nullptr;
    unsigned long overlayHandler_ = 0;
    Step next_ = Step::Display;
    bool disposed_ = false;
    WebViewOptions options_;
    Frame frame_;
    float layoutWidth_;
    float layoutHeight_;
    // The page to load at the last step: the first page, or the last one asked for before it.
    std::string pendingUrl_;
    bool loadFailed_ = false;
    // The last load finished, and whether its page has been drawn since, and drawn shown.
    bool finished_ = false;
    bool painted_ = false;
    bool paintedShown_ = false;
};

}  // namespace ludo

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/WebViewCapture.h"

namespace ludo {

enum class WebViewLoadKind { Started, Updated, Finished };

// What a web view is asked to be when it is created and later: the first page, whether it is shown, and
// the switches of its page. `allowedOrigin` fences the view in: when set, every navigation and new
// window outside that origin is refused and reported instead (WebView::OnNavigationBlocked).
struct WebViewOptions {
    std::string initialUrl;
    bool visible = true;
    bool scrolling = true;
    bool remoteDebugging = false;
    bool consoleLogging = false;
    bool keyboard = true;
    bool native2DMode = false;
    bool nativeOnScreenKeyboard = false;
    bool nativeZoom = true;
    std::string allowedOrigin;

    friend bool operator==(const WebViewOptions&, const WebViewOptions&) = default;
};

// A browser view over the app: it loads pages, runs scripts in them and hears the text messages the page
// posts to the app through its bridge function. Events come on the main loop. A finished or failed load
// that happens before anyone listens is kept and told to the first listener, and so are the page's first
// messages, so that a page that loads faster than its host wires itself is not missed.
class WebView : public WebViewCapture {
  public:
    // Where the view sits, in the layout's pixels (origin at the bottom left, y up).
    struct Frame {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    using MessageHandler = std::function<void(const std::string& text, const std::string& origin)>;
    using ConsoleHandler = std::function<void(const std::string& source, const std::string& message)>;
    using LoadHandler = std::function<void(WebViewLoadKind kind, const std::string& url)>;
    using FailureHandler = std::function<void(const std::string& url, const std::string& error)>;
    using UrlHandler = std::function<void(const std::string& url)>;

    virtual bool IsDisposed() const = 0;
    virtual void Dispose() = 0;
    virtual void LoadUrl(const std::string& url) = 0;
    virtual void StopLoad() = 0;
    // Runs the script in the page's own script world; its result is not used.
    virtual void ExecuteJavaScript(const std::string& script) = 0;
    // The address of the document the view shows now ("" before the first).
    virtual std::string Url() const = 0;
    virtual void Apply(const WebViewOptions& options) = 0;
    virtual void SetFrame(const Frame& frame) = 0;
    virtual bool SupportsNative2DMode() const { return true; }

    // `origin` is the page origin that sent the text ("http://127.0.0.1:8080"), as the view saw it.
    void OnMessage(MessageHandler handler);
    void OnConsoleMessage(ConsoleHandler handler) { console_ = std::move(handler); }
    void OnLoadProgress(LoadHandler handler);
    void OnLoadFailed(FailureHandler handler);
    // A navigation or new window that the origin fence refused, with its address.
    void OnNavigationBlocked(UrlHandler handler) { blocked_ = std::move(handler); }

    // At most this many of the page's messages wait for a listener; later ones are dropped.
    static constexpr std::size_t kUnheardMessages = 16;

  protected:
    void RaiseMessage(const std::string& text, const std::string& origin);
    void RaiseConsole(const std::string& source, const std::string& message);
    void RaiseLoad(WebViewLoadKind kind, const std::string& url);
    void RaiseFailure(const std::string& url, const std::string& error);
    void RaiseBlocked(const std::string& url);
    void ClearHandlers();

  private:
    MessageHandler message_;
    ConsoleHandler console_;
    LoadHandler load_;
    FailureHandler failure_;
    UrlHandler blocked_;
    std::vector<std::pair<std::string, std::string>> unheardMessages_;
    bool unheardFinish_ = false;
    std::string unheardFinishUrl_;
    bool unheardFailure_ = false;
    std::string unheardFailureUrl_;
    std::string unheardFailureError_;
};

// Makes the platform's web views.
class WebViewFactory {
  public:
    virtual ~WebViewFactory() = default;
    virtual std::shared_ptr<WebView> Create(const WebViewOptions& options) = 0;
    // False while the platform's web views are still to come (loaded after the start); Create is asked
    // only once this holds. A factory that then has none makes none.
    virtual bool Ready() const { return true; }
    // A view that Create will be asked for soon, with these options: a factory may make it now and
    // load its page hidden, so that it is there at once. Without that, nothing happens.
    virtual void Prepare(const WebViewOptions& /*options*/) {}
};

}  // namespace ludo

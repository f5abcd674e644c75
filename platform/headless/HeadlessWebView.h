#pragma once

#include <string>
#include <vector>

#include "platform/WebView.h"
#include "platform/headless/HeadlessWebViewCapture.h"

namespace ludo {

// A web view without a page, for tests and the headless shell: it records every address loaded and
// every script run, and lets its user play the page: finish or fail a load, post a message from the
// page, write to the console or follow a link. By default a load finishes as soon as it is asked for.
class HeadlessWebView : public WebView {
  public:
    HeadlessWebView(const WebViewOptions& options, bool initialize);

    bool IsInitialized() const override { return initialized_ && !disposed_; }
    void CaptureAsync(Done done) override { capture.CaptureAsync(std::move(done)); }
    bool IsDisposed() const override { return disposed_; }
    void Dispose() override;
    void LoadUrl(const std::string& url) override;
    void StopLoad() override { ++stops; }
    void ExecuteJavaScript(const std::string& script) override;
    std::string Url() const override { return url_; }
    void Apply(const WebViewOptions& options) override { options_ = options; }
    void SetFrame(const Frame& frame) override { frame_ = frame; }
    bool SupportsNative2DMode() const override { return supportsNative2DMode; }

    const WebViewOptions& Options() const { return options_; }
    const Frame& CurrentFrame() const { return frame_; }

    // The page's side.
    void Initialize() { initialized_ = true; }
    // Reports the current load as started and finished.
    void FinishLoad();
    void FailLoad(const std::string& error);
    // A message from the page that is shown now, with that page's origin.
    void PostMessage(const std::string& text);
    // A message as if posted by a page of `origin`.
    void PostMessageFrom(const std::string& text, const std::string& origin);
    void LogConsole(const std::string& source, const std::string& message);
    // Follows a link of the page: refused and reported when it leaves the allowed origin.
    void FollowLink(const std::string& url);

    bool autoFinishLoads = true;
    bool supportsNative2DMode = true;
    std::vector<std::string> loads;
    std::vector<std::string> scripts;
    int stops = 0;
    HeadlessWebViewCapture capture;

  private:
    WebViewOptions options_;
    Frame frame_;
    std::string url_;
    bool initialized_ = false;
    bool disposed_ = false;
};

}  // namespace ludo

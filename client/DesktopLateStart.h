#pragma once

#include <memory>
#include <string>

typedef struct _GtkOverlay GtkOverlay;

namespace ludo {
class DeferredWebViewFactory;
class DesktopModule;
class FrameLoop;
class WorkerThread;
}  // namespace ludo

// What the windowed client starts only after its window's first frame, so that the player sees the
// splash sooner: the web lobby's WebKit module with its web view factory, and the sound module with its
// output and the effects' clips. What blocks (loading the modules and their libraries, opening the audio
// device, decoding the clips) runs on the worker; what belongs to the main thread (handing over the way to
// make WebKit's factory, giving the sound manager its sources) comes back through the loop's post queue.
// Until then the lobby's web view waits for its factory and the effects are silent. A start that shows the
// web lobby soon (through the splash) has the factory made as soon as the module is there, ahead of the
// page it loads behind the splash; a start straight into a table has it made only when a web view is first
// wanted. Either way WebKit itself starts with the first view, a step a frame (DesktopWebView).
class DesktopLateStart {
  public:
    DesktopLateStart(ludo::FrameLoop& loop, ludo::WorkerThread& worker, GtkOverlay* overlay,
                     std::shared_ptr<ludo::DeferredWebViewFactory> webViews, bool webViewsSoon);
    ~DesktopLateStart();
    DesktopLateStart(const DesktopLateStart&) = delete;
    DesktopLateStart& operator=(const DesktopLateStart&) = delete;

    // Starts it all, once.
    void Begin();

  private:
    void LoadWebKit();
    void MakeWebViewFactory(const std::shared_ptr<ludo::DesktopModule>& module, const std::string& error);
    void OpenAudio();

    ludo::FrameLoop& loop_;
    ludo::WorkerThread& worker_;
    GtkOverlay* overlay_;
    std::shared_ptr<ludo::DeferredWebViewFactory> webViews_;
    // Whether the start leads to a web page soon (the splash and then the lobby), not to a table.
    bool webViewsSoon_;
    // The weak receiver of what the worker posts back.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    bool begun_ = false;
};

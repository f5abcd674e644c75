#pragma once

typedef struct _GtkOverlay GtkOverlay;

namespace ludo {

class WebViewFactory;

// What the program knows of the web lobby's WebKitGTK module (platform/webkit, built as ludo-webkit.so
// beside the program): its file and its one entry, which makes the desktop's web view factory. The
// program loads it after its window's first frame (DesktopModule), so that WebKit's libraries, most of
// the program's, cost its start nothing.
class WebKitModule {
  public:
    // The web views the factory makes: in WebKit's sandbox or not, laid over the window's overlay as the
    // layout of that size is letterboxed.
    struct Settings {
        bool sandbox = true;
        float layoutWidth = 1080;
        float layoutHeight = 1920;
    };

    static constexpr const char* kFileName = "ludo-webkit.so";
    static constexpr const char* kEntryName = "ludo_webkit_create_factory";
    static constexpr const char* kWarmUpName = "ludo_webkit_warm_up";

    // Makes a factory on the main thread, a new one for each call; the caller owns it.
    using Entry = WebViewFactory* (*)(GtkOverlay* overlay, const Settings* settings);
    // Does ahead, on the calling thread (the worker), what of WebKit's start need not be on the main
    // thread, so that making the factory there takes less of a frame.
    using WarmUp = void (*)();
};

}  // namespace ludo

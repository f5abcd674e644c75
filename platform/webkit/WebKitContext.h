#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace ludo {

// The one WebKit context of the app's web views, made when the first view needs it: making it starts
// WebKit's network process, a good part of a frame, which a start that shows no web page never pays.
// Nothing of a page is kept on disk (the context is ephemeral), and the web process runs in its sandbox
// unless told otherwise. Every view holds the context it was made on, so that it outlives its factory.
//
// Making the first context also has GTK set up its GL display, which WebKit asks for to learn whether it
// can share GTK's: on X11 that is GLX's start on the window's display (the driver's screen, its
// configurations, their options file), some 15 to 20 ms of a software driver. That part can be had on its own
// (SetUpDisplay), a frame before the context, so that neither frame holds both.
class WebKitContext {
  public:
    explicit WebKitContext(bool sandbox);
    ~WebKitContext();
    WebKitContext(const WebKitContext&) = delete;
    WebKitContext& operator=(const WebKitContext&) = delete;

    bool Made() const { return context_ != nullptr; }
    // Has GTK set up the GL display that making the first context sets up, once per process; the X11
    // display is the one whose set-up can be asked for alone, the others are left to the context.
    // Main thread only.
    static void SetUpDisplay();
    // The context, made now if it is still to be made. Main thread only.
    WebKitWebContext* Get();

  private:
    bool sandbox_;
    WebKitWebContext* context_ = nullptr;
};

}  // namespace ludo

#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace ludo {

// The one WebKit context of the app's web views, made when the first view needs it: making it starts
// WebKit's network process, a good part of a frame, which a start that shows no web page never pays.
// Nothing of a page is kept on disk (the context is ephemeral), and the web process runs in its sandbox
// unless told otherwise. Every view holds the context it was made on, so that it outlives its factory.
class WebKitContext {
  public:
    explicit WebKitContext(bool sandbox);
    ~WebKitContext();
    WebKitContext(const WebKitContext&) = delete;
    WebKitContext& operator=(const WebKitContext&) = delete;

    bool Made() const { return context_ != nullptr; }
    // The context, made now if it is still to be made. Main thread only.
    WebKitWebContext* Get();

  private:
    bool sandbox_;
    WebKitWebContext* context_ = nullptr;
};

}  // namespace ludo

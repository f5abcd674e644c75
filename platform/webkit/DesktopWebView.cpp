/*
 * Embeds a WebKitGTK page over a GTK overlay and turns its signals into events for the app.
 * RunStep builds the view in stages, one a frame when a FrameLoop runs, and next_ tells the other
 * methods whether to act now or keep what they were given. Text from the page goes from PageScript
 * through WorldScript and OnScriptMessage to OnBridgeText, which checks its origin. Events for the
 * handlers pass through Deliver, which defers them to the loop and drops them once the view is
 * disposed. The GTK callbacks hold a bare pointer to the view, so Dispose has to disconnect them
 * before the view goes.
 */
#include "platform/webkit/DesktopWebView.h"

#include <cairo.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/RunObserver.h"
#include "platform/codec/JsonField.h"
#include "platform/codec/JsonMapper.h"
#include "platform/codec/Uri.h"
#include "platform/engine/FrameLoop.h"
#include "platform/webkit/WebKitContext.h"

namespace ludo {
namespace {

// The same word is written out in the signal detail that Build connects to and in WorldScript's
// messageHandlers lookup, so a new name has to change in all three places.
constexpr const char* kHandlerName = "ludo";

// What the listener in the app's world hands over for each text of the page.
struct BridgeText {
    // Either "console" or "message" as WorldScript writes it; OnBridgeText treats whatever is not
    // "console" as a message.
    std::string kind;
    // The origin the engine put on the message event, not a value taken from the posted data.
    std::string origin;
    std::string text;
    // The console method that was called, such as "warn"; empty for a message.
    std::string level;
    // The page's address at the moment the text was sent.
    std::string source;

    // Ties the members to the keys of the JSON that WorldScript builds; a key renamed on one side
    // only would no longer be matched on the other.
    static const JsonRecordInfo& JsonInfo() {
        using R = BridgeText;
        static constexpr JsonField fields[] = {
            JsonField::Of<&R::kind>("kind"),     JsonField::Of<&R::origin>("origin"),
            JsonField::Of<&R::text>("text"),     JsonField::Of<&R::level>("level"),
            JsonField::Of<&R::source>("source"),
        };
        static const JsonRecordInfo info = JsonRecordInfo::Of<R>("BridgeText", fields);
        return info;
    }
};

// Gives an empty string for an address that does not parse, so callers must not take two empty
// origins for a match.
std::string OriginOf(const std::string& url) {
    const auto uri = Uri::Parse(url);
    return uri ? uri->Origin() : std::string();
}

// Cairo hands the encoded picture over in pieces, so each call appends to the vector passed as the
// closure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A capture in flight: the view may go before WebKit answers, so the answer holds its own reference.
struct PendingCapture {
    // Weak, so that a capture in flight does not keep the view alive.
    std::weak_ptr<DesktopWebView> view;
    WebViewCapture::Done done;
};

}  // namespace

// The callbacks are static members of a nested struct, which gives C signal handlers a plain
// function to call and still lets them reach the view's private members. Apart from OnSnapshot,
// whose data is a PendingCapture, they receive the view itself as their data pointer.
struct DesktopWebView::Signals {
    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (value == nullptr || !jsc_value_is_string(value)) {
            return;
        }
        // The returned text belongs to the caller. OnBridgeText gets a std::string copy of it, so
        // it can be freed right after the call.
        char* text = jsc_value_to_string(value);
        static_cast<DesktopWebView*>(self)->OnBridgeText(text != nullptr ? text : "");
        g_free(text);
    }

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
        auto* self = static_cast<DesktopWebView*>(data);
        // Other decisions, such as the one on a response, are left to WebKit's default by
        // returning FALSE; they carry no navigation action to read below.
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            return FALSE;
        }
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const std::string url = request != nullptr ? webkit_uri_request_get_uri(request) : "";
        // A new window is never opened over the app; inside the lobby it is no navigation either.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !self->Allows(url)) {
            webkit_policy_decision_ignore(decision);
            // Only what the player clicked is handed on (to the system's browser): a page must not open
            // windows on its own, from a script, a redirect or a frame.
            if (webkit_navigation_action_is_user_gesture(action) &&
                !webkit_navigation_action_is_redirect(action)) {
                // The job may capture the bare pointer because Deliver holds a strong reference to
                // the view while the job runs. The address is captured by value, since the request
                // may be gone by then.
                self->Deliver([self, url] { self->RaiseBlocked(url); });
            } else {
                Log::Warning("A navigation the player did not start was refused: " + url);
            }
            return TRUE;
        }
        webkit_policy_decision_use(decision);
        return TRUE;
    }

    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<DesktopWebView*>(data);
        const char* uri = webkit_web_view_get_uri(view);
        const std::string url = uri != nullptr ? uri : "";
        switch (event) {
            case WEBKIT_LOAD_STARTED:
                // Each load starts with a clean mark, or one failed load would keep the next page
                // from being told as finished.
                self->loadFailed_ = false;
                self->Deliver([self, url] { self->RaiseLoad(WebViewLoadKind::Started, url); });
                break;
            case WEBKIT_LOAD_COMMITTED:
                self->Deliver([self, url] { self->RaiseLoad(WebViewLoadKind::Updated, url); });
                break;
            case WEBKIT_LOAD_FINISHED:
                // The paint marks are cleared here, so the next draw counts as the first one of
                // the page that has just finished. After a failed load finished_ is false and
                // NotePaint reports nothing.
                self->painted_ = false;
                self->paintedShown_ = false;
                self->finished_ = !self->loadFailed_;
                // WebKit ends a failed load as finished too; the failure has been told already.
                if (!self->loadFailed_) {
                    self->Deliver([self, url] { self->RaiseLoad(WebViewLoadKind::Finished, url); });
                }
                break;
            case WEBKIT_LOAD_REDIRECTED:
                break;
        }
    }

    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error,
                                 gpointer data) {
        auto* self = static_cast<DesktopWebView*>(data);
        // A load cut short by a refused navigation or by stopping it is no failure of the page.
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
            g_error_matches(error, WEBKIT_POLICY_ERROR,
                            WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
            return FALSE;
        }
        // Set at once and not in the delivered job, because WebKit's finished event follows the
        // failure and OnLoadChanged reads this mark when it comes.
        self->loadFailed_ = true;
        const std::string url = failingUri != nullptr ? failingUri : "";
        const std::string text = error != nullptr ? error->message : "load failed";
        self->Deliver([self, url, text] { self->RaiseFailure(url, text); });
        // FALSE leaves the failure to WebKit's own handling as well.
        return FALSE;
    }

    static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason,
                                       gpointer data) {
        // A lost web process is reported as a failure of the page it was showing; nothing is
        // loaded again here.
        auto* self = static_cast<DesktopWebView*>(data);
        const char* uri = webkit_web_view_get_uri(view);
        const std::string url = uri != nullptr ? uri : "";
        self->Deliver([self, url] { self->RaiseFailure(url, "the web process ended"); });
    }

    static gboolean OnDrawn(GtkWidget*, cairo_t*, gpointer data) {
        static_cast<DesktopWebView*>(data)->NotePaint();
        return FALSE;
    }

    // A new size of the overlay changes the letterbox scale, so the view is mapped into it again.
    static void OnOverlayAllocated(GtkWidget*, GdkRectangle*, gpointer data) {
        static_cast<DesktopWebView*>(data)->Place();
    }

    static void OnSnapshot(GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back the object CaptureAsync allocated, so it is freed on whichever path this
        // callback returns.
        std::unique_ptr<PendingCapture> pending(static_cast<PendingCapture*>(data));
        GError* error = nullptr;
        cairo_surface_t* surface =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
        WebViewCapture::Result answer;
        if (surface != nullptr) {
            answer.ok =
                cairo_surface_write_to_png_stream(surface, AppendPng, &answer.bytes) == CAIRO_STATUS_SUCCESS;
            if (!answer.ok) {
                answer.error = "the picture could not be encoded";
                // Pieces may have arrived before the encoder failed; a failed answer carries no
                // partial picture.
                answer.bytes.clear();
            }
            cairo_surface_destroy(surface);
        } else {
            answer.error = error != nullptr ? error->message : "no picture";
        }
        g_clear_error(&error);
        auto view = pending->view.lock();
        if (!view || view->IsDisposed()) {
            answer = {false, {}, "the web view went before its picture was taken"};
        }
        auto done = std::move(pending->done);
        if (!done) {
            return;
        }
        if (view) {
            view->Deliver([done, answer] { done(answer); });
        } else {
            done(answer);
        }
    }
};

// Runs in the page's own script world at document start, ahead of the page's scripts, and binds
// window.postMessage then, so a later replacement by the page does not affect the bridge. Each
// console method still calls the original. The try block keeps an argument that String cannot
// convert, such as an object without a prototype, from breaking the page's console call.
const char* DesktopWebView::PageScript() {
    return R"JS((function () {
  if (window.LudoBridge) { return; }
  var post = window.postMessage.bind(window);
  var send = function (kind, text, level) {
    post({ __ludoBridge: { kind: kind, text: String(text), level: level || '', source: String(location.href) } }, '*');
  };
  Object.defineProperty(window, 'LudoBridge', {
    value: Object.freeze({ postMessage: function (text) { send('message', text); } }),
    writable: false, configurable: false
  });
  ['log', 'info', 'warn', 'error', 'debug'].forEach(function (level) {
    var original = console[level];
    console[level] = function () {
      try { send('console', Array.prototype.map.call(arguments, String).join(' '), level); } catch (e) {}
      return original.apply(console, arguments);
    };
  });
})();)JS";
}

// In frames below the page, a click on a link or a form that leads away from the frame's origin goes
// nowhere: a frame's content is never what the player means to open in the browser.
const char* DesktopWebView::FrameScript() {
    // Listens in the capture phase, so it runs before handlers on the clicked element. An address
    // that does not parse counts as leading away, and a link with a target is stopped even within
    // the frame's own origin. The script is injected into the top frame too, where it returns at
    // once.
    return R"JS((function () {
  if (window === window.top) { return; }
  var away = function (address) {
    try { return new URL(address, location.href).origin !== location.origin; } catch (e) { return true; }
  };
  document.addEventListener('click', function (event) {
    var link = event.target && event.target.closest ? event.target.closest('a[href], area[href]') : null;
    if (link && (away(link.href) || link.target)) { event.preventDefault(); }
  }, true);
  document.addEventListener('submit', function (event) {
    if (event.target && away(event.target.action)) { event.preventDefault(); }
  }, true);
})();)JS";
}

// Runs in the app's script world, where the message handler is registered, and passes on only what
// the window posted to itself, not what a frame or another window sent. A call with 'hi' arrives
// as kind "message", text "hi" and an empty level, with the origin and the address filled in. The
// result is one JSON string because OnScriptMessage accepts nothing but strings.
const char* DesktopWebView::WorldScript() {
    return R"JS((function () {
  window.addEventListener('message', function (event) {
    if (event.source !== window || !event.data) { return; }
    var data = event.data.__ludoBridge;
    if (!data || typeof data.text !== 'string') { return; }
    window.webkit.messageHandlers.ludo.postMessage(JSON.stringify({
      kind: data.kind === 'console' ? 'console' : 'message', origin: event.origin, text: data.text,
      level: String(data.level || ''), source: String(data.source || '')
    }));
  });
})();)JS";
}

// Until it is placed, a view covers the whole layout, where the lobby's does.
DesktopWebView::DesktopWebView(std::shared_ptr<WebKitContext> context, const WebViewOptions& options,
                               GtkOverlay* overlay, float layoutWidth, float layoutHeight)
    : context_(std::move(context)),
      overlay_(overlay != nullptr ? GTK_OVERLAY(g_object_ref(overlay)) : nullptr),
      options_(options),
      frame_{0, 0, layoutWidth, layoutHeight},
      layoutWidth_(layoutWidth),
      layoutHeight_(layoutHeight),
      pendingUrl_(options.initialUrl) {}

// The start is kept out of the constructor because its steps use weak_from_this, which works only
// once a shared_ptr owns the view. With a frame loop the caller gets a view that is not built yet;
// without one the steps have all run before this returns.
std::shared_ptr<DesktopWebView> DesktopWebView::Create(std::shared_ptr<WebKitContext> context,
                                                       const WebViewOptions& options, GtkOverlay* overlay,
                                                       float layoutWidth, float layoutHeight) {
    std::shared_ptr<DesktopWebView> view(
        new DesktopWebView(std::move(context), options, overlay, layoutWidth, layoutHeight));
    if (FrameLoop::Current() != nullptr) {
        view->ScheduleStep();
    } else {
        while (view->next_ != Step::Started) {
            view->RunStep();
        }
    }
    return view;
}

void DesktopWebView::ScheduleStep() {
    // Posted while the queue drains, a job waits for the next frame's drain: one step a frame.
    std::weak_ptr<DesktopWebView> weak = weak_from_this();
    // The job holds only a weak reference, so a start still in progress does not keep alive a view
    // its owner has let go.
    FrameLoop::Current()->Posts().Post(std::weak_ptr<const void>(weak), [weak] {
        auto self = weak.lock();
        // A view disposed between two frames ends its start here, since no further step is posted.
        if (!self || self->IsDisposed()) {
            return;
        }
        self->RunStep();
        if (self->next_ != Step::Started && FrameLoop::Current() != nullptr) {
            self->ScheduleStep();
        }
    });
}

void DesktopWebView::RunStep() {
    // Each case moves next_ on before or after its work, so the loop in Create comes to an end.
    // With a context still to be made the start takes five calls: Display, Context, View, Load,
    // Place. With one already made the first call falls through to Build, and three are enough.
    switch (next_) {
        case Step::Display:
            next_ = Step::Context;
            // Only a context still to be made sets GTK's GL display up, a good part of making it.
            if (!context_->Made()) {
                WebKitContext::SetUpDisplay();
                return;
            }
            [[fallthrough]];
        case Step::Context:
            next_ = Step::View;
            // A context made before (for an earlier view) costs this step nothing: the view is made now.
            if (!context_->Made()) {
                context_->Get();
                return;
            }
            [[fallthrough]];
        case Step::View:
            Build();
            next_ = Step::Load;
            return;
        case Step::Load:
            // Moved on before LoadUrl is called: while next_ is still Load, LoadUrl would only put
            // the address back into pendingUrl_ and the first page would never start.
            next_ = Step::Place;
            if (!pendingUrl_.empty()) {
                LoadUrl(std::exchange(pendingUrl_, std::string()));
            }
            return;
        case Step::Place:
            PlaceOnOverlay();
            next_ = Step::Started;
            return;
        case Step::Started:
            return;
    }
}

// Makes the content manager with its handler and scripts first and the view after it, so that the
// bridge is in place before a first page can load.
void DesktopWebView::Build() {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Connected before the handler is registered, so that no message can come in between and find
    // no listener.
    g_signal_connect(content, "script-message-received::ludo", G_CALLBACK(Signals::OnScriptMessage), this);
    webkit_user_content_manager_register_script_message_handler_in_world(content, kHandlerName, kWorldName);
    // Without a world name this script runs in the page's own world, the only place where the page
    // can see LudoBridge.
    WebKitUserScript* page =
        webkit_user_script_new(PageScript(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    WebKitUserScript* world = webkit_user_script_new_for_world(
        WorldScript(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        kWorldName, nullptr, nullptr);
    WebKitUserScript* frames = webkit_user_script_new_for_world(
        FrameScript(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        kWorldName, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, page);
    webkit_user_content_manager_add_script(content, world);
    webkit_user_content_manager_add_script(content, frames);
    // The manager holds its own references to the scripts.
    webkit_user_script_unref(page);
    webkit_user_script_unref(world);
    webkit_user_script_unref(frames);

    // The context and the content manager can be given to a web view only while it is constructed,
    // hence g_object_new with both properties.
    GtkWidget* widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_->Get(),
                                                "user-content-manager", content, nullptr));
    g_object_unref(content);
    // Turns the widget's floating reference into one the view owns, so the widget stays valid in
    // or out of a container until Dispose drops it.
    view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(widget));
    g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::OnDecidePolicy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::OnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::OnLoadFailed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(Signals::OnWebProcessTerminated), this);
    // Connected after the default handler, so NotePaint hears of a draw once WebKit has done its
    // own drawing.
    g_signal_connect_after(view_, "draw", G_CALLBACK(Signals::OnDrawn), this);
    // The game's drawing area holds the window's keyboard; a click into the page takes it over, so that
    // the player can type into the page's fields.
    g_signal_connect(view_, "button-press-event",
                     G_CALLBACK(+[](GtkWidget* view, GdkEvent*, gpointer) -> gboolean {
                         // Show switches can-focus off for a hidden view or one without keyboard,
                         // and such a view must not take the focus from the game.
                         if (gtk_widget_get_can_focus(view) && !gtk_widget_has_focus(view)) {
                             gtk_widget_grab_focus(view);
                         }
                         return FALSE;
                     }),
                     nullptr);
    // Options set before the view existed were only stored; this puts them into effect.
    Apply(options_);
}

DesktopWebView::~DesktopWebView() {
    Dispose();
}

// Runs once, whether called by the owner or by the destructor. disposed_ is set first, so that
// jobs already posted and calls made during the teardown find the view disposed.
void DesktopWebView::Dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    ClearHandlers();
    // The member is emptied before the teardown, so a call coming back in finds no view. The
    // handlers go before the widget is destroyed, because destroying it can emit signals; the
    // content manager is reached through the view and so must be dealt with while the view still
    // exists.
    if (WebKitWebView* view = std::exchange(view_, nullptr)) {
        g_signal_handlers_disconnect_by_data(view, this);
        g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), this);
        gtk_widget_destroy(GTK_WIDGET(view));
        g_object_unref(view);
    }
    if (GtkOverlay* overlay = std::exchange(overlay_, nullptr)) {
        // The overlay belongs to the window and may outlive this view, so its handler has to go or
        // the next resize would call into a dead object.
        if (overlayHandler_ != 0) {
            g_signal_handler_disconnect(overlay, std::exchange(overlayHandler_, 0));
        }
        g_object_unref(overlay);
    }
}

GtkWidget* DesktopWebView::Widget() const {
    return view_ != nullptr ? GTK_WIDGET(view_) : nullptr;
}

// Does nothing for a view made without an overlay, whose owner puts Widget() into a container.
void DesktopWebView::PlaceOnOverlay() {
    if (view_ == nullptr || overlay_ == nullptr) {
        return;
    }
    GtkWidget* widget = GTK_WIDGET(view_);
    // Aligned to the top left corner, the widget's margins act as its x and y in the overlay,
    // which Place relies on.
    gtk_widget_set_halign(widget, GTK_ALIGN_START);
    gtk_widget_set_valign(widget, GTK_ALIGN_START);
    gtk_overlay_add_overlay(overlay_, widget);
    // A handler id other than zero also marks the view as placed: Place and Show both test it, so
    // it must be set before they are called below.
    overlayHandler_ =
        g_signal_connect(overlay_, "size-allocate", G_CALLBACK(Signals::OnOverlayAllocated), this);
    Show();
    Place();
}

// Placed once the view is in the overlay (the step after it is made).
void DesktopWebView::Place() {
    if (view_ == nullptr || overlay_ == nullptr || overlayHandler_ == 0) {
        return;
    }
    const int width = gtk_widget_get_allocated_width(GTK_WIDGET(overlay_));
    const int height = gtk_widget_get_allocated_height(GTK_WIDGET(overlay_));
    // A widget that has had no allocation yet reports a size of 1 by 1; the size-allocate signal
    // calls again when there is a real one.
    if (width <= 1 || height <= 1 || layoutWidth_ <= 0 || layoutHeight_ <= 0) {
        return;
    }
    // The layout's y points up from the bottom; the window's points down from the top.
    const double scale = std::min(width / layoutWidth_, height / layoutHeight_);
    const double left = (width - layoutWidth_ * scale) / 2;
    const double top = (height - layoutHeight_ * scale) / 2;
    const int x = static_cast<int>(std::lround(left + frame_.x * scale));
    const int y = static_cast<int>(std::lround(top + (layoutHeight_ - frame_.y - frame_.height) * scale));
    const int w = std::max(1, static_cast<int>(std::lround(frame_.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(frame_.height * scale)));
    GtkWidget* widget = GTK_WIDGET(view_);
    if (gtk_widget_get_margin_start(widget) != x || gtk_widget_get_margin_top(widget) != y) {
        gtk_widget_set_margin_start(widget, std::max(0, x));
        gtk_widget_set_margin_top(widget, std::max(0, y));
    }
    // The size is compared first because this runs from the overlay's own size-allocate signal: a
    // pass that changes nothing should not ask for another layout.
    int oldW = 0;
    int oldH = 0;
    gtk_widget_get_size_request(widget, &oldW, &oldH);
    if (oldW != w || oldH != h) {
        gtk_widget_set_size_request(widget, w, h);
    }
}

void DesktopWebView::LoadUrl(const std::string& url) {
    // Checked on its own, since a disposed view has no view_ either and would otherwise store an
    // address that nothing will load.
    if (disposed_) {
        return;
    }
    // Until the view has started its first page, a page asked for replaces it.
    if (view_ == nullptr || next_ == Step::Load) {
        pendingUrl_ = url;
        return;
    }
    // Only starts the load; how it goes is told later through OnLoadChanged and OnLoadFailed.
    webkit_web_view_load_uri(view_, url.c_str());
}

void DesktopWebView::StopLoad() {
    // Before the first page has started, this drops it: the Load step then finds no address and
    // loads nothing.
    pendingUrl_.clear();
    if (view_ != nullptr) {
        webkit_web_view_stop_loading(view_);
    }
}

// A script given before the view is built is dropped, not kept as a page or options are. No
// callback is passed, so neither the result nor an error of the script comes back.
void DesktopWebView::ExecuteJavaScript(const std::string& script) {
    if (view_ != nullptr) {
        webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

// Empty until the view is built and has an address; a page still waiting in pendingUrl_ is not
// reported.
std::string DesktopWebView::Url() const {
    const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
    return uri != nullptr ? uri : "";
}

void DesktopWebView::Apply(const WebViewOptions& options) {
    options_ = options;
    if (view_ == nullptr) {
        return;
    }
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_developer_extras(settings, options.remoteDebugging);
    // Scripts may not open windows unasked; a window that a click asks for still comes to
    // OnDecidePolicy, which refuses it and reports the address.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    Show();
}

// Needs a built view, which both callers check. Outside an overlay, or before the view is placed
// in it, the options map straight to GTK's visibility.
void DesktopWebView::Show() {
    GtkWidget* widget = GTK_WIDGET(view_);
    if (overlayHandler_ == 0) {
        gtk_widget_set_can_focus(widget, options_.keyboard);
        gtk_widget_set_visible(widget, options_.visible);
        return;
    }
    // Over the game a hidden view stays in the window, fully transparent, and lets every click and key
    // through to the game below: WebKit goes on drawing its page, which is then whole the moment it is
    // shown, where an unmapped view would begin to draw only then.
    const bool shown = options_.visible;
    // The focus goes back to the overlay's main child before the view gives up can-focus, or key
    // presses would not reach the game after the page is hidden.
    if (!shown && gtk_widget_has_focus(widget)) {
        if (GtkWidget* game = gtk_bin_get_child(GTK_BIN(overlay_))) {
            gtk_widget_grab_focus(game);
        }
    }
    gtk_widget_set_can_focus(widget, shown && options_.keyboard);
    gtk_widget_set_opacity(widget, shown ? 1.0 : 0.0);
    gtk_overlay_set_overlay_pass_through(overlay_, widget, !shown);
    gtk_widget_set_visible(widget, TRUE);
}

// Called for each draw but reports at most twice a page. A page first drawn hidden is reported
// with shown false, then once more with true when it is drawn shown; one that is shown at its
// first draw is reported once.
void DesktopWebView::NotePaint() {
    if (!finished_) {
        return;
    }
    const bool shown = options_.visible;
    const bool first = !painted_;
    painted_ = true;
    if (first || (shown && !paintedShown_)) {
        paintedShown_ = paintedShown_ || shown;
        if (RunObserver* observer = RunObserver::Current()) {
            observer->OnPagePaint(Url(), shown);
        }
    }
}

// Before the view is placed, Place returns at once and the frame is only kept; PlaceOnOverlay then
// applies it.
void DesktopWebView::SetFrame(const Frame& frame) {
    frame_ = frame;
    Place();
}

// No allowed origin lets everything through, while one that does not parse refuses everything.
bool DesktopWebView::Allows(const std::string& url) const {
    if (options_.allowedOrigin.empty()) {
        return true;
    }
    const auto allowed = Uri::Parse(options_.allowedOrigin);
    // The test for an empty origin matters because OriginOf gives an empty string for an address
    // it cannot parse, and two empty strings would compare equal.
    return allowed && !allowed->Origin().empty() && OriginOf(url) == allowed->Origin();
}

void DesktopWebView::OnBridgeText(const std::string& json) {
    auto text = JsonMapper::Parse<BridgeText>(json);
    if (!text) {
        return;
    }
    // Console texts end here whether or not they are logged, so they never reach the message
    // handlers.
    if (text->kind == "console") {
        if (options_.consoleLogging) {
            Deliver([this, source = text->source, message = text->text] { RaiseConsole(source, message); });
        }
        return;
    }
    // The origin the page's own world reported must be the document's that the view shows.
    const std::string shown = OriginOf(Url());
    // A text whose origin does not match is still delivered, but with an empty origin, for
    // instance when the view has moved to another site since the page sent it. The receiver has to
    // look at the origin before it acts on the message.
    const std::string origin = !shown.empty() && OriginOf(text->origin) == shown ? shown : std::string();
    Deliver([this, message = text->text, origin] { RaiseMessage(message, origin); });
}

// Looks at the view again when the job runs, because it may be disposed between the post and the
// frame. The locked reference lasts as long as the job, so a handler that lets go of the last
// outside reference does not destroy the view under it.
void DesktopWebView::Deliver(std::function<void()> job) {
    std::weak_ptr<DesktopWebView> weak = weak_from_this();
    auto guarded = [weak, job = std::move(job)] {
        auto self = weak.lock();
        if (self && !self->IsDisposed()) {
            job();
        }
    };
    if (FrameLoop* loop = FrameLoop::Current()) {
        loop->Posts().Post(std::weak_ptr<const void>(weak), std::move(guarded));
    } else {
        guarded();
    }
}

void DesktopWebView::CaptureAsync(Done done) {
    if (view_ == nullptr) {
        if (done) {
            // Answered directly, within the call, unlike the answer to a capture that was started.
            done({false, {}, disposed_ ? "the web view is disposed" : "the web view has not started yet"});
        }
        return;
    }
    // Ownership passes through WebKit's plain data pointer to OnSnapshot, which frees the object.
    // No cancellable is given, so disposing the view does not call the request off, and the
    // callback has to cope with a view that is gone.
    auto* pending = new PendingCapture{weak_from_this(), std::move(done)};
    webkit_web_view_get_snapshot(view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 Signals::OnSnapshot, pending);
}

}  // namespace ludo

/*
 * Plays both sides of a web view: the app loads addresses and runs scripts, and the page's side
 * raises events through the base class. `url_` links the two, since load events and page messages
 * are reported for the address last loaded.
 */
#include "platform/headless/HeadlessWebView.h"

#include "platform/codec/Uri.h"

namespace ludo {
namespace {

// An address that does not parse has an empty origin.
std::string OriginOf(const std::string& url) {
    const auto uri = Uri::Parse(url);
    return uri ? uri->Origin() : std::string();
}

}  // namespace

HeadlessWebView::HeadlessWebView(const WebViewOptions& options, bool initialize)
    : options_(options), initialized_(initialize) {
    // `autoFinishLoads` is still true here, so this load finishes inside the constructor.
    if (!options.initialUrl.empty()) {
        LoadUrl(options.initialUrl);
    }
}

void HeadlessWebView::Dispose() {
    disposed_ = true;
    ClearHandlers();
}

void HeadlessWebView::LoadUrl(const std::string& url) {
    if (disposed_) {
        return;
    }
    loads.push_back(url);
    // Set before FinishLoad, which reports this address.
    url_ = url;
    if (autoFinishLoads) {
        FinishLoad();
    }
}

void HeadlessWebView::ExecuteJavaScript(const std::string& script) {
    if (!disposed_) {
        scripts.push_back(script);
    }
}

void HeadlessWebView::FinishLoad() {
    RaiseLoad(WebViewLoadKind::Started, url_);
    RaiseLoad(WebViewLoadKind::Finished, url_);
}

void HeadlessWebView::FailLoad(const std::string& error) {
    RaiseFailure(url_, error);
}

void HeadlessWebView::PostMessage(const std::string& text) {
    RaiseMessage(text, OriginOf(url_));
}

void HeadlessWebView::PostMessageFrom(const std::string& text, const std::string& origin) {
    RaiseMessage(text, origin);
}

void HeadlessWebView::LogConsole(const std::string& source, const std::string& message) {
    RaiseConsole(source, message);
}

void HeadlessWebView::FollowLink(const std::string& url) {
    // Only links are checked; LoadUrl takes any address. With an allowed origin set, an unparsable
    // link is blocked too.
    if (!options_.allowedOrigin.empty() && OriginOf(url) != options_.allowedOrigin) {
        RaiseBlocked(url);
        return;
    }
    LoadUrl(url);
}

}  // namespace ludo

#include "platform/WebView.h"

#include <utility>

namespace ludo {

void WebView::OnMessage(MessageHandler handler) {
    message_ = std::move(handler);
    auto unheard = std::exchange(unheardMessages_, {});
    for (const auto& [text, origin] : unheard) {
        // A copy: the handler may replace itself.
        if (MessageHandler call = message_) {
            call(text, origin);
        }
    }
}

void WebView::OnLoadProgress(LoadHandler handler) {
    load_ = std::move(handler);
    if (load_ && unheardFinish_) {
        unheardFinish_ = false;
        // A copy: the handler may replace itself.
        LoadHandler call = load_;
        call(WebViewLoadKind::Finished, std::exchange(unheardFinishUrl_, {}));
    }
}

void WebView::OnLoadFailed(FailureHandler handler) {
    failure_ = std::move(handler);
    if (failure_ && unheardFailure_) {
        unheardFailure_ = false;
        FailureHandler call = failure_;
        call(std::exchange(unheardFailureUrl_, {}), std::exchange(unheardFailureError_, {}));
    }
}

void WebView::RaiseMessage(const std::string& text, const std::string& origin) {
    if (MessageHandler call = message_) {
        call(text, origin);
        return;
    }
    if (unheardMessages_.size() < kUnheardMessages) {
        unheardMessages_.emplace_back(text, origin);
    }
}

void WebView::RaiseConsole(const std::string& source, const std::string& message) {
    if (ConsoleHandler call = console_) {
        call(source, message);
    }
}

void WebView::RaiseLoad(WebViewLoadKind kind, const std::string& url) {
    if (LoadHandler call = load_) {
        call(kind, url);
        return;
    }
    if (kind == WebViewLoadKind::Finished) {
        unheardFinish_ = true;
        unheardFinishUrl_ = url;
    }
}

void WebView::RaiseFailure(const std::string& url, const std::string& error) {
    if (FailureHandler call = failure_) {
        call(url, error);
        return;
    }
    unheardFailure_ = true;
    unheardFailureUrl_ = url;
    unheardFailureError_ = error;
}

void WebView::RaiseBlocked(const std::string& url) {
    if (UrlHandler call = blocked_) {
        call(url);
    }
}

void WebView::ClearHandlers() {
    unheardMessages_.clear();
    message_ = {};
    console_ = {};
    load_ = {};
    failure_ = {};
    blocked_ = {};
}

}  // namespace ludo

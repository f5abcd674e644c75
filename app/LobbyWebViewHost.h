#pragma once

#include <string>

// What the application root needs of the lobby's web view host (WebViewManager): whether its web view
// exists yet, and running a script in the page. The host is a component among the root's children.
class LobbyWebViewHost {
  public:
    virtual ~LobbyWebViewHost() = default;
    // True once the web view component is present and its web view has been created.
    virtual bool HasWebView() const = 0;
    virtual void RunScript(const std::string& script) = 0;
    // The lobby comes soon (the splash has its web content and waits out its minimum time): the host
    // may have the page's web view made and loaded, hidden, ahead of it.
    virtual void PreparePage() {}
};

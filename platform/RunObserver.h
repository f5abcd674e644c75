#pragma once

#include <string>
#include <vector>

namespace ludo {

class ViewObject;

// Watches one run of the app from outside: what it sends and accepts, the HTTP calls, the scenes and the
// taps. The client program installs one to write its trace; the app itself never depends on it. The calls
// may come from any thread (HTTP completions arrive on the HTTP worker), so an observer must be quick and
// thread-safe and must not touch the view tree, except in OnTap, which runs on the main loop.
class RunObserver {
  public:
    virtual ~RunObserver() = default;

    // A request text handed to the broker session, with its access token blanked.
    virtual void OnRequest(const std::string& printableJson) = 0;
    // A message text that the intake accepted, as received.
    virtual void OnMessage(const std::string& json) = 0;
    // An HTTP call that ended; status 0 when no answer came.
    virtual void OnHttp(const std::string& method, const std::string& url, long status) = 0;
    // "loaded" or "unloaded" and the scene's name.
    virtual void OnScene(const std::string& event, const std::string& name) = 0;
    // A tap on a button or toggle, and whether it was taken.
    virtual void OnTap(const ViewObject& object, bool taken) = 0;
    // A script run in the web lobby's page: the page function's name and those of its arguments that
    // carry no credential or code (the others are left out, so `args` may be shorter than the call's).
    // Runs on the main loop. Observers that keep no record of scripts need not override it.
    virtual void OnScript(const std::string& /*name*/, const std::vector<std::string>& /*args*/) {}
    // The web lobby's page was drawn for the first time after it finished loading, `shown` or hidden
    // (drawn behind the game, ready to be shown); a page first drawn hidden is told again when it is
    // first drawn shown. Runs on the main loop.
    virtual void OnPagePaint(const std::string& /*url*/, bool /*shown*/) {}

    // The observer of this process, or null. Set before the frame loop starts and cleared after it ends.
    static RunObserver* Current();
    static void SetCurrent(RunObserver* observer);
};

}  // namespace ludo

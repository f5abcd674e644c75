/*
 * Passes each call on to the observers one after another, on the caller's thread and with the same
 * arguments, so a slow observer holds up those behind it. The list keeps plain pointers and owns
 * nothing: an observer has to outlive its use here, and Add must not run while a call is being
 * passed on.
 */
#include "client/ObserverList.h"

void ObserverList::OnRequest(const std::string& printableJson) {
    for (auto* observer : observers_)
        observer->OnRequest(printableJson);
}

void ObserverList::OnMessage(const std::string& json) {
    for (auto* observer : observers_)
        observer->OnMessage(json);
}

void ObserverList::OnHttp(const std::string& method, const std::string& url, long status) {
    for (auto* observer : observers_)
        observer->OnHttp(method, url, status);
}

void ObserverList::OnScene(const std::string& event, const std::string& name) {
    for (auto* observer : observers_)
        observer->OnScene(event, name);
}

void ObserverList::OnTap(const ludo::ViewObject& object, bool taken) {
    for (auto* observer : observers_)
        observer->OnTap(object, taken);
}

void ObserverList::OnScript(const std::string& name, const std::vector<std::string>& args) {
    for (ludo::RunObserver* observer : observers_) {
        observer->OnScript(name, args);
    }
}

void ObserverList::OnPagePaint(const std::string& url, bool shown) {
    for (ludo::RunObserver* observer : observers_) {
        observer->OnPagePaint(url, shown);
    }
}

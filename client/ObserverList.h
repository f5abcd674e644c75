#pragma once

#include <vector>

#include "platform/RunObserver.h"

// Hands every observation to each of several observers, in the order they were added (the trace, the
// progress lines).
class ObserverList : public ludo::RunObserver {
  public:
    void Add(ludo::RunObserver& observer) { observers_.push_back(&observer); }
    bool Empty() const { return observers_.empty(); }

    void OnRequest(const std::string& printableJson) override;
    void OnMessage(const std::string& json) override;
    void OnHttp(const std::string& method, const std::string& url, long status) override;
    void OnScene(const std::string& event, const std::string& name) override;
    void OnTap(const ludo::ViewObject& object, bool taken) override;
    void OnScript(const std::string& name, const std::vector<std::string>& args) override;
    void OnPagePaint(const std::string& url, bool shown) override;

  private:
    std::vector<ludo::RunObserver*> observers_;
};

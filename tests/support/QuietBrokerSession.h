#pragma once

#include <functional>
#include <string>

#include "transport/BrokerSession.h"

namespace ludo::testing {

// A broker session that is always connected and does nothing: for a game screen fed by hand, where
// what it sends and hears does not matter (benchmarks of the screen's own work).
class QuietBrokerSession : public BrokerSession {
  public:
    void Connect(std::function<void()>) override {}
    void SubscribeQueue(Subscribed) override {}
    bool PublicChannelIsConnected() override { return true; }
    bool SendMessage(const std::string&) override { return true; }
    std::string GetPlayerRoutingKey() const override { return {}; }
    void SetPlayerRoutingKey(const std::string&) override {}
    std::string GetTableRoutingKey() const override { return {}; }
    void SetTableRoutingKey(const std::string&) override {}
    void SetMessageCallback(MessageCallback) override {}
    void SetConnectCallback(std::function<void()>) override {}
    void SetConnectionStarted(bool) override {}
    bool IsConnected() const override { return true; }
    void UnSubscribeAll() override {}
    void CloseAsync(std::function<void()> closed) override {
        if (closed) {
            closed();
        }
    }
};

}  // namespace ludo::testing

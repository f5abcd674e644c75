#pragma once

#include <functional>
#include <string>
#include <vector>

#include "transport/BrokerSession.h"

// A broker session that never connects and keeps what the game screen publishes.
class CapturedSession : public BrokerSession {
  public:
    // The requests published so far, oldest first. Without a connection the screen never subscribes nor
    // asks for anything on its own, so every one of them answers a message it was given.
    std::vector<std::string> sent;

    void Connect(std::function<void()>) override {}
    void SubscribeQueue(Subscribed) override {}
    bool PublicChannelIsConnected() override { return false; }
    bool SendMessage(const std::string& message) override;
    std::string GetPlayerRoutingKey() const override { return playerKey_; }
    void SetPlayerRoutingKey(const std::string& key) override { playerKey_ = key; }
    std::string GetTableRoutingKey() const override { return tableKey_; }
    void SetTableRoutingKey(const std::string& key) override { tableKey_ = key; }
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

  private:
    std::string playerKey_;
    std::string tableKey_;
};

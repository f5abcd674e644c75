#pragma once

#include "transport/BrokerSession.h"

// The game screen's view of the application's broker session, RabbitMQClient::Instance. Every call goes
// to the session object of the moment; while there is none, calls do nothing and keys read as empty.
class RabbitMQSession : public BrokerSession {
  public:
    void Connect(std::function<void()> connect) override;
    void SubscribeQueue(Subscribed onSubscribed) override;
    bool PublicChannelIsConnected() override;
    bool SendMessage(const std::string& message) override;
    std::string GetPlayerRoutingKey() const override;
    void SetPlayerRoutingKey(const std::string& key) override;
    std::string GetTableRoutingKey() const override;
    void SetTableRoutingKey(const std::string& key) override;
    void SetMessageCallback(MessageCallback callback) override;
    void SetConnectCallback(std::function<void()> callback) override;
    void SetConnectionStarted(bool started) override;
    bool IsConnected() const override;
    void UnSubscribeAll() override;
    void CloseAsync(std::function<void()> closed) override;
};

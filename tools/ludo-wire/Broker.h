#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpClient.h"
#include "wire/GameManagerRecords.h"

// One broker connection run from the calling thread, for the commands that talk to a broker.
class Broker {
  public:
    // Operations wait for their completion, and give up once `stop` is set (by a signal handler, say).
    Broker(const GameManagerRecords::Mq& mq, const std::string& caFile, const std::atomic<bool>& stop);
    ~Broker();
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    ludo::AmqpClient& Client() { return client_; }
    const std::string& Exchange() const { return exchange_; }

    // Connects and declares the exchange of the broker settings.
    ludo::AmqpResult Open();
    // Starts an operation with its completion and runs the loop until it completes or `stop` is set.
    ludo::AmqpResult Await(const std::function<void(ludo::AmqpClient::Done)>& start);
    // Runs the completions and events until `stop` is set.
    void RunUntilStopped();

  private:
    const std::atomic<bool>& stop_;
    ludo::PostQueue loop_;
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    ludo::AmqpSettings settings_;
    std::string exchange_;
    std::string type_;
    ludo::AmqpClient client_{loop_, owner_};
};

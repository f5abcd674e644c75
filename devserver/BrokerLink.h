#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "devserver/GameServer.h"
#include "devserver/LatencyHistogram.h"
#include "devserver/MessageSink.h"
#include "devserver/RequestIntake.h"
#include "devserver/ServerLoop.h"
#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpClient.h"

namespace ludo::devserver {

// The game server's side of the broker. Requests come in on the shared request queue (a durable quorum
// queue, "<exchange>.requests", bound to "BroadCast_PublicChannel" of the game exchange), which every
// server on the exchange consumes, so that the broker deals them out in turn; and on the server's own
// inbox (a server-named queue bound to "BroadCast_Server_" + its tag), where the other servers forward
// the requests of its tables and pool seats. They are inflated and read on the broker's thread into
// the bounded RequestIntake and handled on the server's loop, a batch at a time and each sender in
// turn; a seated player's requests for his table go from the broker's thread straight to the table's
// game loop, in their order with his others (GameServer::HandleSeated). Answers go out gzip-compressed on the
// players' and tables' keys. The session rebuilds itself after a lost connection (AmqpClient's recovery);
// meanwhile the game server's time stands still, so that the tables are found as they were when the broker
// comes back.
class BrokerLink : public MessageSink {
  public:
    static constexpr const char* kRequestRoutingKey = "BroadCast_PublicChannel";
    // The routing key of a server's inbox is this and its tag. Players may neither publish nor bind it.
    static constexpr const char* kServerKeyPrefix = "BroadCast_Server_";
    // The shared request queue's name is the exchange's and this.
    static constexpr const char* kRequestQueueSuffix = ".requests";
    // A request nobody took in this time is of no use to anybody.
    static constexpr std::int64_t kRequestLifetimeMs = 60000;
    // A topic exchange, because the broker limits the routing keys a user may bind and publish with
    // only on topic exchanges.
    static constexpr const char* kExchangeType = "topic";

    // `completions` is the queue the loop drains for the broker session's completions and events. The
    // game server sends through the link and the link hands requests to the server, so the two meet in
    // Attach(), before Open().
    explicit BrokerLink(PostQueue& completions);
    ~BrokerLink() override;
    BrokerLink(const BrokerLink&) = delete;
    BrokerLink& operator=(const BrokerLink&) = delete;

    void Attach(ServerLoop& loop, GameServer& server) {
        loop_ = &loop;
        server_ = &server;
        server.SetLatency(&latency_);
    }
    // Connects, declares the exchange (kExchangeType), the shared request queue and the inbox of the
    // server of `serverTag` and starts consuming both; `done` runs on the loop.
    void Open(const AmqpSettings& settings, const std::string& exchange, const std::string& serverTag,
              std::function<void(const AmqpResult&)> done);
    // Closes the session and stops its recovery; `done` runs on the loop.
    void Close(std::function<void()> done);
    // Called on the loop by the game server.
    void Send(const std::string& routingKey, std::string json) override;
    void Forward(const std::string& serverTag, std::string json) override;

    LatencyHistogram& Latency() { return latency_; }
    std::uint64_t Received() const { return received_.load(); }
    // Bodies that held no request (not gzip, too large, not a request).
    std::uint64_t Unreadable() const { return unreadable_.load(); }
    // Requests dropped because their sender, or everybody, had too many waiting.
    std::uint64_t Dropped() const { return dropped_.load(); }
    // Requests handed on to the server that owns their table or pool seat.
    std::uint64_t Forwarded() const { return forwarded_.load(); }
    RequestIntake::Counts IntakeCounts() const { return intake_.Current(); }

  private:
    void OnDelivery(const AmqpDelivery& delivery);
    // Hands a seated player's request for his table straight to the table's loop when his order
    // allows it, and queues every other one for the server's loop.
    RequestIntake::Verdict Admit(RequestIntake::Request request, bool& wake);
    void TakeRequests();
    void OnEvent(const AmqpEvent& event);
    void OpenInbox(std::function<void(const AmqpResult&)> done);

    ServerLoop* loop_ = nullptr;
    GameServer* server_ = nullptr;
    std::string exchange_;
    std::string serverTag_;
    std::string inbox_;
    LatencyHistogram latency_;
    std::atomic<std::uint64_t> received_{0};
    std::atomic<std::uint64_t> unreadable_{0};
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<std::uint64_t> forwarded_{0};
    RequestIntake intake_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Last, so that its thread is gone before anything it calls into.
    AmqpClient client_;
};

}  // namespace ludo::devserver

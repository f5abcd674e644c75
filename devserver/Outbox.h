#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/MessageSink.h"
#include "devserver/Player.h"
#include "wire/RequestResponseModel.h"

namespace ludo::devserver {

// Stamps and writes the server's messages and hands them to the sink with the right routing key: a
// player's private key ("BroadCast_Private_" + secret) or a table's public key ("BroadCast_Public_" + table
// id). Time stamps are strictly increasing over everything the server sends, microseconds since the Unix
// epoch, so that they keep increasing across restarts of the server as well.
class Outbox {
  public:
    static constexpr const char* kPrivateKeyPrefix = "BroadCast_Private_";
    static constexpr const char* kPublicKeyPrefix = "BroadCast_Public_";

    // Members added to a message beyond its record (the fair dice's), as name and JSON value text.
    using Extras = std::vector<std::pair<std::string, std::string>>;

    explicit Outbox(MessageSink& sink) : sink_(sink) {}

    // Nothing is sent to bots.
    void ToPlayer(const Player& player, RequestResponseModel::Response& message, const Extras& extras = {});
    void ToTable(const std::string& tableId, RequestResponseModel::Response& message,
                 const Extras& extras = {});
    void Send(const std::string& routingKey, RequestResponseModel::Response& message,
              const Extras& extras = {});

    // A JSON string literal of `text`, for an extra member.
    static std::string Quoted(std::string_view text);
    // Unix milliseconds now.
    static std::int64_t UnixMillis();

    // Safe from any thread.
    std::uint64_t Sent() const { return sent_.load(std::memory_order_relaxed); }

  private:
    static std::int64_t NextStamp();

    MessageSink& sink_;
    std::atomic<std::uint64_t> sent_{0};
};

}  // namespace ludo::devserver

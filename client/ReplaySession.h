#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "transport/BrokerSession.h"

// The broker session of a replay: the game screen runs against it as against the app's, but it reaches
// no broker. It delivers the "message" lines of a recorded trace, each at its recorded time after the
// screen's subscription has completed, and drops every request the screen sends.
class ReplaySession : public BrokerSession {
  public:
    struct Message {
        // Seconds after the trace's first message.
        double at = 0;
        std::string json;
    };

    // The message lines of the JSON-lines trace `text`, in file order; every other line is skipped.
    // Null, with the reason in `error`, when a line is not JSON or the trace has no message at all.
    static std::shared_ptr<ReplaySession> FromTrace(std::string_view text, std::string& error);
    // A session with nothing to deliver, for a game screen opened without a broker; its launch record
    // names `tableId`, whose detail the screen asks for and nobody answers.
    static std::shared_ptr<ReplaySession> Idle(std::string tableId);

    // A launch record for the replayed table when none is given: its table from the first message that
    // names one, the local player from a stored game's first line or from the first request line that
    // names one (the table is watched from no seat when none does).
    std::string LaunchJson() const;

    // Delivers every message that is due at `now` (seconds of the caller's clock). The replay's time
    // starts with the first call after the screen has subscribed.
    void Pump(double now);
    // Every message has been delivered.
    bool Finished() const { return next_ >= messages_.size(); }
    const std::vector<Message>& Messages() const { return messages_; }
    std::size_t Delivered() const { return next_; }

    void Connect(std::function<void()> connect) override;
    void SubscribeQueue(Subscribed onSubscribed) override;
    bool PublicChannelIsConnected() override { return !tableKey_.empty(); }
    // A replay answers nothing, but nothing the screen sends is lost either.
    bool SendMessage(const std::string&) override { return true; }
    std::string GetPlayerRoutingKey() const override { return playerKey_; }
    void SetPlayerRoutingKey(const std::string& key) override { playerKey_ = key; }
    std::string GetTableRoutingKey() const override { return tableKey_; }
    void SetTableRoutingKey(const std::string& key) override { tableKey_ = key; }
    void SetMessageCallback(MessageCallback callback) override { callback_ = std::move(callback); }
    // A replay's connection never drops, so it never comes back: the game screen's handler for a
    // returning connection (a table detail, or asking the REST server whether the pool still holds the
    // player) must not run as if it had.
    void SetConnectCallback(std::function<void()>) override {}
    void SetConnectionStarted(bool) override {}
    bool IsConnected() const override { return true; }
    void UnSubscribeAll() override {}
    // A replay has no connection to close; the screen's reload follows at once.
    void CloseAsync(std::function<void()> closed) override {
        if (closed) {
            closed();
        }
    }

  private:
    std::vector<Message> messages_;
    std::string tableId_;
    std::string playerId_;
    std::string playerKey_;
    std::string tableKey_;
    MessageCallback callback_;
    bool subscribed_ = false;
    bool started_ = false;
    double start_ = 0;
    std::size_t next_ = 0;
};

/*
 * Lets a test act as a player over a real AMQP connection. Open must come first: it connects, sets
 * up the queue and starts consuming, after which deliveries are unpacked into an inbox that Next
 * reads in order. Calls that wait do so by draining the client's post queue, so the calling thread
 * does the pumping. The two free functions build requests from a launch record, ready for Publish.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/BrokerLink.h"
#include "devserver/GameRules.h"
#include "platform/codec/JsonMapper.h"
#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpClient.h"
#include "tests/support/PostQueuePump.h"
#include "wire/CompressAndDecomperassion.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"

namespace ludo::devserver {

using namespace std::chrono_literals;

// A player's side of the broker as the client has it: one server-named queue bound to his private key
// and, once he has one, his table's key; requests published on the request key.
class TestClient {
  public:
    TestClient(AmqpSettings settings, std::string exchange)
        : exchange_(std::move(exchange)), settings_(std::move(settings)) {
        settings_.recoveryInterval = 300ms;
        // Both handlers are set before Open can connect, so no early delivery or event is missed.
        client_.SetDeliveryHandler([this](const AmqpDelivery& delivery) {
            auto text = CompressAndDecomperassion::Decompress(delivery.body);
            // A body that fails to decompress and one that fails to parse both end as null here
            // and count as unreadable.
            auto message = text.ok ? JsonMapper::Parse<RequestResponseModel::Response>(text.text) : nullptr;
            std::lock_guard guard(lock_);
            // The text is kept even when it is no valid message, so Saw can search everything that
            // arrived.
            texts_.push_back(text.text);
            if (message) {
                inbox_.push_back(message);
            } else {
                ++unreadable_;
            }
        });
        client_.SetEventHandler([this](const AmqpEvent& event) {
            if (event.kind == AmqpEvent::Kind::ConnectionRecovered) {
                ++recoveries_;
            } else if (event.kind == AmqpEvent::Kind::ChannelClosed) {
                channelClosed_ = event.text;
            }
        });
    }

    // Each step runs only if the one before succeeded, so the result returned is that of the first
    // failure, or of Consume when all went well.
    AmqpResult Open(const std::string& privateKey) {
        AmqpResult result = Await([&](auto done) { client_.Connect(settings_, done); });
        if (result.ok) {
            // Declared with the type BrokerLink uses, because AMQP refuses to declare an existing
            // exchange again with another type.
            result = Await(
                [&](auto done) { client_.DeclareExchange(exchange_, BrokerLink::kExchangeType, done); });
        }
        if (result.ok) {
            result = Await([&](auto done) { client_.DeclareQueue(done); });
            // The broker chose this name; Bind and Consume need it, so Bind is of use only after
            // this step.
            queue_ = result.value;
        }
        if (result.ok) {
            result = Bind(privateKey);
        }
        if (result.ok) {
            result = Await([&](auto done) { client_.Consume(queue_, done); });
        }
        return result;
    }
    // Also called after Open to add the table's key; the private key stays bound, and both feed
    // the same queue.
    AmqpResult Bind(const std::string& key) {
        return Await([&](auto done) { client_.Bind(queue_, exchange_, key, done); });
    }
    void Publish(const RequestResponseModel::GamePlayRequest& request) {
        auto body = CompressAndDecomperassion::Compress(JsonMapper::Serialize(request));
        // Does not wait for anything: AMQP sends no reply to a plain publish, so a refusal shows
        // up later, through ChannelClosed.
        client_.Publish(exchange_, BrokerLink::kRequestRoutingKey, std::move(body.bytes));
    }
    // Any body on any key, as a hostile client would publish it.
    void PublishRaw(const std::string& routingKey, std::vector<std::uint8_t> body) {
        client_.Publish(exchange_, routingKey, std::move(body));
    }
    // Why the broker closed the channel (a refused publish or bind), once it has; waits up to `timeout`.
    std::string ChannelClosed(std::chrono::milliseconds timeout = 10s) {
        // On a timeout the text is still empty, which tells the caller that the channel was not
        // reported closed.
        PostQueuePump::DrainUntil(
            queue_loop_, [&] { return !channelClosed_.empty(); }, timeout);
        return channelClosed_;
    }
    bool ChannelOpen() const { return client_.IsChannelOpen(); }
    // Whether any body that reached this player held `text`.
    bool Saw(const std::string& text) {
        // Looks only at what has arrived so far and does not wait. Messages already taken by Next
        // are still found, as texts_ is never trimmed.
        std::lock_guard guard(lock_);
        return std::any_of(texts_.begin(), texts_.end(),
                           [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }

    // The next message that `wanted` accepts; the ones before it are passed to `each` (if given).
    std::shared_ptr<RequestResponseModel::Response> Next(
        const std::function<bool(const RequestResponseModel::Response&)>& wanted,
        std::chrono::milliseconds timeout = 20s,
        const std::function<void(const RequestResponseModel::Response&)>& each = {}) {
        // Stays null if the time runs out. Messages passed over are gone by then, whether or not
        // `each` was given, so a later Next will not see them.
        std::shared_ptr<RequestResponseModel::Response> found;
        PostQueuePump::DrainUntil(
            queue_loop_,
            [&] {
                std::deque<std::shared_ptr<RequestResponseModel::Response>> batch;
                {
                    std::lock_guard guard(lock_);
                    // Takes the whole inbox at once so that `wanted` and `each` run without the
                    // lock; they may then call Saw or Unreadable, which lock the same
                    // non-recursive mutex.
                    batch.swap(inbox_);
                }
                while (!batch.empty() && !found) {
                    auto message = batch.front();
                    batch.pop_front();
                    if (wanted(*message)) {
                        found = message;
                    } else if (each) {
                        each(*message);
                    }
                }
                std::lock_guard guard(lock_);
                // Puts the unread rest back in front of anything delivered meanwhile. With A, B, C
                // waiting and B wanted, A is passed over, B returned and C is first for the next
                // call.
                inbox_.insert(inbox_.begin(), batch.begin(), batch.end());
                return found != nullptr;
            },
            timeout);
        return found;
    }

    int Recoveries() const { return recoveries_; }
    int Unreadable() {
        std::lock_guard guard(lock_);
        return unreadable_;
    }
    PostQueue& Loop() { return queue_loop_; }

  private:
    AmqpResult Await(const std::function<void(AmqpClient::Done)>& start) {
        return PostQueuePump::Await(queue_loop_, start);
    }

    std::string exchange_;
    AmqpSettings settings_;
    std::string queue_;
    // Guards inbox_, texts_ and unreadable_.
    std::mutex lock_;
    std::deque<std::shared_ptr<RequestResponseModel::Response>> inbox_;
    std::vector<std::string> texts_;
    std::string channelClosed_;
    int unreadable_ = 0;
    int recoveries_ = 0;
    PostQueue queue_loop_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Built from queue_loop_ and alive_, so it must stay below them. Being last it is also
    // destroyed first, while the members its handlers write to still exist.
    AmqpClient client_{queue_loop_, alive_};
};

// A request of the launched player, filled as the client fills it.
inline RequestResponseModel::GamePlayRequest RequestFor(const GameManagerRecords::GameInfo_Response& launch,
                                                        const std::string& action) {
    RequestResponseModel::GamePlayRequest request;
    request.action = action;
    request.authorization = launch.authorization->accessToken;
    request.clientId = launch.clientId;
    request.uniqueToken = "devserver-test";
    // Requests about the pool name the template; the others name the table, so launch.tableId must
    // be filled in before they are built.
    if (action == "JoinTemplatePool" || action == "UnJoinTemplatePool" || action == "Pong") {
        request.templateId = launch.templateId;
    } else {
        request.tableId = launch.tableId;
    }
    return request;
}

// What the client's autoplay sends for a message: a roll on the player's dice turn, his first token
// that may move on his token turn, a pong for a ping.
inline std::optional<RequestResponseModel::GamePlayRequest> AutoplayAnswer(
    const RequestResponseModel::Response& message, const GameManagerRecords::GameInfo_Response& launch) {
    // Answered before the table is looked at, so a ping needs no packet. Any other message passed
    // in must carry a responsePacket with a tableModel.
    if (message.action == "Ping") {
        return RequestFor(launch, "Pong");
    }
    const auto& model = *message.responsePacket->tableModel;
    auto chair = model.GetChairByPlayerId(launch.playerId);
    // The action names the kind of turn and the chair's status tells whose it is. On a "DiceTurn"
    // message a player whose own status differs, or who has no chair, sends nothing.
    if (!chair || chair->playerStatus != message.action) {
        return std::nullopt;
    }
    if (message.action == "DiceTurn") {
        return RequestFor(launch, "RollDice");
    }
    if (message.action == "TokenTurn") {
        for (const auto& token : chair->tokenList) {
            // Tokens are tried in list order and the first with a destination for this dice number
            // is played; if none has one, the function falls through to no answer.
            if (GameRules::Destination(token->tokenPosition, model.diceNumber)) {
                auto request = RequestFor(launch, "PlayToken");
                request.tokenIndex = token->tokenIndex;
                return request;
            }
        }
    }
    return std::nullopt;
}

}  // namespace ludo::devserver

/*
 * Turns the AMQP client's completion callbacks into blocking calls: Await starts an operation and
 * drains the loop until the completion has stored its result or stop is set, and Open and the
 * destructor are built on it.
 */
#include "tools/ludo-wire/Broker.h"

#include <chrono>
#include <optional>
#include <thread>

#include "transport/RabbitMQClient.h"

using ludo::AmqpResult;

Broker::Broker(const GameManagerRecords::Mq& mq, const std::string& caFile, const std::atomic<bool>& stop)
    : stop_(stop),
      settings_(RabbitMQClient::BuildFactory(mq, caFile)),
      exchange_(mq.exchange),
      type_(mq.exchangeType) {}

Broker::~Broker() {
    Await([&](auto done) { client_.Close(done); });
}

AmqpResult Broker::Open() {
    AmqpResult result = Await([&](auto done) { client_.Connect(settings_, done); });
    if (result.ok) {
        result = Await([&](auto done) { client_.DeclareExchange(exchange_, type_, done); });
    }
    return result;
}

AmqpResult Broker::Await(const std::function<void(ludo::AmqpClient::Done)>& start) {
    std::optional<AmqpResult> result;
    start([&](const AmqpResult& r) { result = r; });
    // A completion that runs inside start itself has already set the result, and the loop is
    // skipped.
    while (!result) {
        loop_.Drain();
        if (stop_) {
            return AmqpResult::Failure("stopped");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return *result;
}

void Broker::RunUntilStopped() {
    while (!stop_) {
        loop_.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

/*
 * Hands each call on to a shared AmqpIoLoop, moving the arguments along, so the queueing, the
 * session state and the recovery live there and this layer keeps nothing but the pointer. The
 * constructor starts the loop and the destructor abandons it, so a call is possible from the
 * moment the object exists until it is destroyed.
 */
#include "platform/net/AmqpClient.h"

#include <utility>

#include "platform/net/AmqpIoLoop.h"

namespace ludo {

AmqpClient::AmqpClient(PostQueue& mainLoop, std::weak_ptr<const void> receiver)
    : loop_(std::make_shared<AmqpIoLoop>(mainLoop, std::move(receiver))) {
    // Started only after loop_ owns the fully built object, so the I/O thread does not meet a
    // half-constructed loop.
    loop_->Start();
}

AmqpClient::~AmqpClient() {
    // Abandon instead of Close, because there is no completion left to report to. The member's
    // reference is released right after this, so the loop cannot count on this object to keep it
    // alive.
    loop_->Abandon();
}

bool AmqpClient::WaitForClosedSessions(std::chrono::milliseconds timeout) {
    // Static, since the clients it waits for are already destroyed and have no object left to ask.
    return AmqpIoLoop::WaitForAbandoned(timeout);
}

void AmqpClient::SetDeliveryHandler(DeliveryHandler handler) {
    loop_->SetDeliveryHandler(std::move(handler));
}

void AmqpClient::SetEventHandler(EventHandler handler) {
    loop_->SetEventHandler(std::move(handler));
}

void AmqpClient::Connect(AmqpSettings settings, Done done) {
    loop_->Connect(std::move(settings), std::move(done));
}

void AmqpClient::DeclareExchange(std::string name, std::string type, Done done) {
    loop_->DeclareExchange(std::move(name), std::move(type), std::move(done));
}

void AmqpClient::DeclareQueue(Done done) {
    loop_->DeclareQueue(std::move(done));
}

void AmqpClient::DeclareQuorumQueue(std::string name, std::int64_t messageTtlMs, Done done) {
    loop_->DeclareQuorumQueue(std::move(name), messageTtlMs, std::move(done));
}

void AmqpClient::Bind(std::string queue, std::string exchange, std::string routingKey, Done done) {
    loop_->Bind(std::move(queue), std::move(exchange), std::move(routingKey), std::move(done));
}

void AmqpClient::Unbind(std::string queue, std::string exchange, std::string routingKey, Done done) {
    loop_->Unbind(std::move(queue), std::move(exchange), std::move(routingKey), std::move(done));
}

void AmqpClient::Consume(std::string queue, Done done) {
    loop_->Consume(std::move(queue), std::move(done));
}

void AmqpClient::Cancel(std::string consumerTag, Done done) {
    loop_->Cancel(std::move(consumerTag), std::move(done));
}

void AmqpClient::Publish(std::string exchange, std::string routingKey, std::vector<std::uint8_t> body,
                         Done done) {
    loop_->Publish(std::move(exchange), std::move(routingKey), std::move(body), std::move(done));
}

void AmqpClient::Close(Done done) {
    loop_->Close(std::move(done));
}

bool AmqpClient::IsConnectionOpen() const {
    return loop_->IsConnectionOpen();
}

bool AmqpClient::IsChannelOpen() const {
    return loop_->IsChannelOpen();
}

}  // namespace ludo

/*
 * Drives a rabbitmq-c connection through the function table of AmqpLibrary and turns its replies
 * into AmqpResult values. Open builds the socket, the login and the first channel, and undoes all
 * of it when a step fails. Requests then run in three steps: ChannelReady guards, the library call
 * sends, Check reads the reply and records what a refusal did to the channel or the connection.
 * ReadAvailable takes in what the broker sends unasked and passes it through HandleFrame to the
 * listener. A lost connection is only marked; its memory stays until Drop, which Close, Open and
 * the destructor go through.
 */
#include "platform/net/AmqpConnection.h"

#include <openssl/x509_vfy.h>
#include <sys/time.h>

#include <cstring>
#include <string>

#include "platform/net/AmqpLibrary.h"

namespace ludo {
namespace {

// The largest frame in bytes offered at login; longer bodies travel in several frames. With 8
// bytes of framing each carries up to 131064, so a body of 300000 bytes takes three if the broker
// agrees to this size.
constexpr int kFrameMax = 131072;
// RabbitMQ's default limit of channels per connection.
constexpr std::uint16_t kChannelMax = 2047;

// What rabbitmq-c's amqp_cstring_bytes, amqp_empty_bytes and amqp_empty_table are, without a call into
// the library for each.
amqp_bytes_t CString(const char* text) {
    // Borrows the text without its terminating zero. The const_cast is there because amqp_bytes_t
    // has only a mutable pointer.
    return amqp_bytes_t{std::strlen(text), const_cast<char*>(text)};
}
// As a queue name this asks the broker to choose one.
const amqp_bytes_t kEmptyBytes{0, nullptr};
const amqp_table_t kEmptyTable{0, nullptr};

// Borrows as well: the string must stay alive and unchanged while the library uses the result, so
// a temporary is good only within the same full expression.
amqp_bytes_t Bytes(const std::string& text) {
    return amqp_bytes_t{text.size(), const_cast<char*>(text.data())};
}

// Copies, so that the result outlives the library's buffers, which ReadAvailable lets go between
// frames.
std::string Text(amqp_bytes_t bytes) {
    return bytes.bytes == nullptr ? std::string()
                                  : std::string(static_cast<const char*>(bytes.bytes), bytes.len);
}

// Splits into whole seconds and the rest in microseconds: 1500 ms gives tv_sec 1 and tv_usec
// 500000.
timeval ToTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

// The broker's numeric code, such as 403 for a refused operation, or 0 when the failure did not
// come with a close method. The decoded pointer may be cast only after the method id has told its
// type.
int ReplyCode(const amqp_rpc_reply_t& reply) {
    if (reply.reply_type != AMQP_RESPONSE_SERVER_EXCEPTION) {
        return 0;
    }
    if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        return static_cast<amqp_connection_close_t*>(reply.reply.decoded)->reply_code;
    }
    if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        return static_cast<amqp_channel_close_t*>(reply.reply.decoded)->reply_code;
    }
    return 0;
}

std::string ReplyText(const AmqpLibrary& amqp, const amqp_rpc_reply_t& reply) {
    switch (reply.reply_type) {
        case AMQP_RESPONSE_NORMAL:
            return {};
        case AMQP_RESPONSE_NONE:
            return "no reply from the broker";
        case AMQP_RESPONSE_LIBRARY_EXCEPTION:
            return amqp.error_string2(reply.library_error);
        case AMQP_RESPONSE_SERVER_EXCEPTION:
            if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
                auto* close = static_cast<amqp_connection_close_t*>(reply.reply.decoded);
                return "connection closed by the broker: " + std::to_string(close->reply_code) + " " +
                       Text(close->reply_text);
            }
            if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
                auto* close = static_cast<amqp_channel_close_t*>(reply.reply.decoded);
                return "channel closed by the broker: " + std::to_string(close->reply_code) + " " +
                       Text(close->reply_text);
            }
            return "unexpected answer from the broker";
    }
    // Reached only for a reply type outside the four cases.
    return "unknown reply";
}

// Asks the broker to tell us about cancelled consumers and blocked publishing instead of going quiet.
struct ClientProperties {
    amqp_table_entry_t capabilityEntries[3];
    amqp_table_entry_t entries[2];
    // Points into the arrays above, and the capabilities entry points at its own array, so the
    // object has to stay where it was built until the login call is over; a copy would still refer
    // to the first one's arrays.
    amqp_table_t table;

    ClientProperties() {
        capabilityEntries[0].key = CString("consumer_cancel_notify");
        capabilityEntries[1].key = CString("connection.blocked");
        // Makes the broker answer wrong credentials with a proper close and its reason, where it
        // would otherwise just drop the socket.
        capabilityEntries[2].key = CString("authentication_failure_close");
        for (auto& entry : capabilityEntries) {
            entry.value.kind = AMQP_FIELD_KIND_BOOLEAN;
            entry.value.value.boolean = 1;
        }
        entries[0].key = CString("capabilities");
        entries[0].value.kind = AMQP_FIELD_KIND_TABLE;
        // The count has to match the length of capabilityEntries, as the 2 below has to match
        // entries.
        entries[0].value.value.table = amqp_table_t{3, capabilityEntries};
        entries[1].key = CString("connection_name");
        entries[1].value.kind = AMQP_FIELD_KIND_UTF8;
        entries[1].value.value.bytes = CString("ludo-client");
        table = amqp_table_t{2, entries};
    }
};

bool IsIpAddress(const std::string& host) {
    return host.find(':') != std::string::npos || host.find_first_not_of("0123456789.") == std::string::npos;
}

// Has to run before the socket is opened, because the handshake takes place there and uses these
// settings. On failure it frees nothing; Open drops the whole connection.
AmqpResult SetUpTls(const AmqpLibrary& amqp, amqp_socket_t* socket, const AmqpSettings& settings) {
    if (amqp.ssl_socket_set_ssl_versions(socket, AMQP_TLSv1_2, AMQP_TLSvLATEST) != AMQP_STATUS_OK) {
        return AmqpResult::Failure("TLS 1.2 is not available");
    }
    amqp.ssl_socket_set_verify_peer(socket, 1);
    amqp.ssl_socket_set_verify_hostname(socket, 1);
    // Still owned by the library's socket, so it is configured here but not freed.
    auto* context = static_cast<SSL_CTX*>(amqp.ssl_socket_get_context(socket));
    // This version of the library trusts nothing by default, so the system's authorities are loaded
    // here; the extra file adds private ones.
    amqp.ssl_ctx_set_default_verify_paths(context);
    if (!settings.caFile.empty() &&
        amqp.ssl_socket_set_cacert(socket, settings.caFile.c_str()) != AMQP_STATUS_OK) {
        return AmqpResult::Failure("cannot read the CA file " + settings.caFile);
    }
    // OpenSSL checks the name during the handshake as well, which also covers IP address hosts.
    X509_VERIFY_PARAM* param = amqp.ssl_ctx_get0_param(context);
    // The two setters are not interchangeable: an address is compared with the certificate's IP
    // entries, a name with its DNS names. The 0 lets OpenSSL measure the name itself.
    int named = IsIpAddress(settings.host) ? X509_VERIFY_PARAM_set1_ip_asc(param, settings.host.c_str())
                                           : X509_VERIFY_PARAM_set1_host(param, settings.host.c_str(), 0);
    // Going on here would mean a handshake without this check, so the connection is given up.
    if (named != 1) {
        return AmqpResult::Failure("cannot check the certificate against " + settings.host);
    }
    return AmqpResult::Success();
}

}  // namespace

AmqpConnection::~AmqpConnection() {
    // Drop and not Close, so destruction does not wait for the broker.
    Drop();
}

AmqpResult AmqpConnection::Open(const AmqpSettings& settings) {
    // Allows Open on an object that was used before, whether its last connection is up, lost or
    // already gone.
    Drop();
    std::string missing;
    amqp_ = AmqpLibrary::Get(&missing);
    if (amqp_ == nullptr) {
        return AmqpResult::Failure("the broker cannot be reached: " + missing);
    }
    state_ = amqp_->new_connection();
    if (state_ == nullptr) {
        return AmqpResult::Failure("out of memory");
    }
    // Cleared only now, so if the library or the memory was missing, Lost and LostReason still
    // speak of the previous connection.
    lost_ = false;
    lostReason_.clear();
    // The socket belongs to state_ and goes with it, which is why the failure paths below only
    // call Drop.
    amqp_socket_t* socket = settings.tls ? amqp_->ssl_socket_new(state_) : amqp_->tcp_socket_new(state_);
    if (socket == nullptr) {
        Drop();
        return AmqpResult::Failure("cannot create the socket");
    }
    if (settings.tls) {
        AmqpResult tls = SetUpTls(*amqp_, socket, settings);
        if (!tls.ok) {
            Drop();
            return tls;
        }
    }
    timeval connectTimeout = ToTimeval(settings.connectTimeout);
    int status = amqp_->socket_open_noblock(socket, settings.host.c_str(), settings.port, &connectTimeout);
    if (status != AMQP_STATUS_OK) {
        Drop();
        return AmqpResult::Failure(std::string("cannot connect to ") + settings.host + ":" +
                                   std::to_string(settings.port) + ": " + amqp_->error_string2(status));
    }
    // The same limit is applied separately to the connecting and to the login handshake, so Open
    // can take longer than one connectTimeout.
    amqp_->set_handshake_timeout(state_, &connectTimeout);
    timeval requestTimeout = ToTimeval(settings.requestTimeout);
    // Limits the wait for the reply to each later request. When it runs out, Check sees a library
    // error and marks the connection lost.
    amqp_->set_rpc_timeout(state_, &requestTimeout);

    ClientProperties properties;
    // The 0 sets no channel limit from this side. The heartbeat is passed as a plain count, which
    // the library reads as seconds.
    amqp_rpc_reply_t login = amqp_->login_with_properties(
        state_, settings.virtualHost.c_str(), 0, kFrameMax, static_cast<int>(settings.heartbeat.count()),
        &properties.table, AMQP_SASL_METHOD_PLAIN, settings.user.c_str(), settings.password.c_str());
    if (login.reply_type != AMQP_RESPONSE_NORMAL) {
        // The text is built before Drop because the reply points into memory that Drop frees; the
        // channel failure below keeps the same order.
        std::string text = "login failed: " + ReplyText(*amqp_, login);
        Drop();
        return AmqpResult::Failure(text);
    }
    // A new connection has no earlier channels, so the numbering starts again.
    channel_ = 1;
    amqp_->channel_open(state_, channel_);
    // The outcome is read directly instead of through Check, since any failure here ends the whole
    // connection and not just the channel.
    amqp_rpc_reply_t opened = amqp_->get_rpc_reply(state_);
    if (opened.reply_type != AMQP_RESPONSE_NORMAL) {
        std::string text = "cannot open the channel: " + ReplyText(*amqp_, opened);
        Drop();
        return AmqpResult::Failure(text);
    }
    channelOpen_ = true;
    return AmqpResult::Success();
}

void AmqpConnection::Close() {
    if (state_ == nullptr) {
        return;
    }
    // A lost connection gets no goodbye, as nobody would answer it. Otherwise the channel goes
    // first, then the connection that carries it; their replies are not looked at because
    // everything is freed next.
    if (IsOpen()) {
        if (channelOpen_) {
            amqp_->channel_close(state_, channel_, AMQP_REPLY_SUCCESS);
        }
        amqp_->connection_close(state_, AMQP_REPLY_SUCCESS);
    }
    Drop();
}

// Can be called repeatedly. It leaves lost_ and lostReason_ alone, so the owner can still ask why
// the connection ended after its memory is gone.
void AmqpConnection::Drop() {
    if (state_ != nullptr) {
        amqp_->destroy_connection(state_);
        state_ = nullptr;
    }
    channelOpen_ = false;
}

void AmqpConnection::MarkLost(std::string reason) {
    // The first reason is kept, since later errors are usually just consequences of it. state_ is
    // not freed here because callers may still be using frames or replies that live in it.
    if (!lost_) {
        lost_ = true;
        lostReason_ = std::move(reason);
    }
    channelOpen_ = false;
}

// Keeps requests from reaching the library with a null state or on a closed channel, and names
// which of the two is down: a closed channel can be cured by ReopenChannel, a closed connection
// only by Open.
AmqpResult AmqpConnection::ChannelReady(std::string_view what) const {
    if (state_ == nullptr || lost_) {
        return AmqpResult::Failure(std::string(what) + ": connection closed");
    }
    if (!channelOpen_) {
        return AmqpResult::Failure(std::string(what) + ": channel closed");
    }
    return AmqpResult::Success();
}

// Turns the outcome of the last request into a result, and follows what the broker did to the channel
// or the connection when it refused.
AmqpResult AmqpConnection::Check(std::string_view what) {
    // Reports on the most recent request of this connection, so nothing else may be sent between
    // the request and Check.
    amqp_rpc_reply_t reply = amqp_->get_rpc_reply(state_);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL) {
        return AmqpResult::Success();
    }
    std::string text = std::string(what) + ": " + ReplyText(*amqp_, reply);
    const int code = ReplyCode(reply);
    // A refused operation costs only the channel. A bind answered with 403 returns that code and
    // clears channelOpen_, while IsOpen stays true; further requests fail with "channel closed"
    // until ReopenChannel. The close has to be confirmed to complete the protocol's handshake.
    if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION && reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        amqp_channel_close_ok_t ok{};
        amqp_->send_method(state_, channel_, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        channelOpen_ = false;
    } else if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION &&
               reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        amqp_connection_close_ok_t ok{};
        // Methods about the connection itself travel on channel 0.
        amqp_->send_method(state_, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        MarkLost(text);
    } else {
        // A timeout, a socket error or an unexpected answer leaves it unclear what the broker will
        // send next, so the connection is not used further. The code is 0 in this case.
        MarkLost(text);
    }
    return AmqpResult::Failure(text, code);
}

AmqpResult AmqpConnection::ReopenChannel() {
    if (!IsOpen()) {
        return AmqpResult::Failure("channel open: connection closed");
    }
    if (channelOpen_) {
        return AmqpResult::Success();
    }
    // Moves to the next number and wraps within 1 to kChannelMax: 1 becomes 2, and 2047 becomes 1.
    // It cannot yield 0, which is reserved for the connection.
    channel_ = static_cast<std::uint16_t>(channel_ % kChannelMax + 1);
    amqp_->channel_open(state_, channel_);
    AmqpResult result = Check("channel open");
    channelOpen_ = result.ok;
    return result;
}

AmqpResult AmqpConnection::DeclareExchange(const std::string& name, const std::string& type, bool passive) {
    const char* what = passive ? "exchange declare (passive)" : "exchange declare";
    if (auto ready = ChannelReady(what); !ready.ok) {
        return ready;
    }
    // The flags after passive are durable, auto-delete and internal.
    amqp_->exchange_declare(state_, channel_, Bytes(name), Bytes(type), passive ? 1 : 0, 1, 0, 0,
                            kEmptyTable);
    return Check(what);
}

AmqpResult AmqpConnection::DeclareServerNamedQueue() {
    if (auto ready = ChannelReady("queue declare"); !ready.ok) {
        return ready;
    }
    // The flags are passive, durable, exclusive and auto-delete. The returned pointer is the
    // library's and is null when the declare failed, so the chosen name is copied out only after
    // Check succeeded.
    amqp_queue_declare_ok_t* ok =
        amqp_->queue_declare(state_, channel_, kEmptyBytes, 0, 0, 1, 1, kEmptyTable);
    AmqpResult result = Check("queue declare");
    if (result.ok && ok != nullptr) {
        result.value = Text(ok->queue);
    }
    return result;
}

AmqpResult AmqpConnection::DeclareQuorumQueue(const std::string& name, std::int64_t messageTtlMs) {
    if (auto ready = ChannelReady("queue declare"); !ready.ok) {
        return ready;
    }
    // The table only points at these entries, so they must live until queue_declare has returned.
    amqp_table_entry_t entries[2];
    entries[0].key = CString("x-queue-type");
    entries[0].value.kind = AMQP_FIELD_KIND_UTF8;
    entries[0].value.value.bytes = CString("quorum");
    entries[1].key = CString("x-message-ttl");
    entries[1].value.kind = AMQP_FIELD_KIND_I64;
    entries[1].value.value.i64 = messageTtlMs;
    amqp_table_t arguments{2, entries};
    // Durable and neither exclusive nor auto-deleted, as the broker demands of a quorum queue.
    // Declaring an existing queue again with another TTL is refused and closes the channel.
    amqp_->queue_declare(state_, channel_, Bytes(name), 0, 1, 0, 0, arguments);
    AmqpResult result = Check("queue declare");
    if (result.ok) {
        result.value = name;
    }
    return result;
}

AmqpResult AmqpConnection::Bind(const std::string& queue, const std::string& exchange,
                                const std::string& key) {
    if (auto ready = ChannelReady("queue bind"); !ready.ok) {
        return ready;
    }
    amqp_->queue_bind(state_, channel_, Bytes(queue), Bytes(exchange), Bytes(key), kEmptyTable);
    return Check("queue bind");
}

AmqpResult AmqpConnection::Unbind(const std::string& queue, const std::string& exchange,
                                  const std::string& key) {
    if (auto ready = ChannelReady("queue unbind"); !ready.ok) {
        return ready;
    }
    amqp_->queue_unbind(state_, channel_, Bytes(queue), Bytes(exchange), Bytes(key), kEmptyTable);
    return Check("queue unbind");
}

AmqpResult AmqpConnection::Consume(const std::string& queue, const std::string& tag) {
    if (auto ready = ChannelReady("basic consume"); !ready.ok) {
        return ready;
    }
    // The 1 is no-ack: the broker forgets a message once it is sent, so one that is lost along
    // with the connection does not come again. With an empty tag the broker picks one, and the
    // value holds the tag in use either way.
    amqp_basic_consume_ok_t* ok =
        amqp_->basic_consume(state_, channel_, Bytes(queue), Bytes(tag), 0, 1, 0, kEmptyTable);
    AmqpResult result = Check("basic consume");
    if (result.ok && ok != nullptr) {
        result.value = Text(ok->consumer_tag);
    }
    return result;
}

AmqpResult AmqpConnection::Cancel(const std::string& tag) {
    if (auto ready = ChannelReady("basic cancel"); !ready.ok) {
        return ready;
    }
    // Messages sent before the broker handled this may still turn up in ReadAvailable afterwards.
    amqp_->basic_cancel(state_, channel_, Bytes(tag));
    return Check("basic cancel");
}

AmqpResult AmqpConnection::Publish(const std::string& exchange, const std::string& key,
                                   std::span<const std::uint8_t> body) {
    if (auto ready = ChannelReady("publish"); !ready.ok) {
        return ready;
    }
    amqp_bytes_t bytes{body.size(), const_cast<std::uint8_t*>(body.data())};
    // Publishing has no reply, so Check would have nothing to read. Success means only that the
    // library took the message for sending; a refusal arrives later as a channel close, seen by
    // HandleFrame or by the next request's Check.
    int status = amqp_->basic_publish(state_, channel_, Bytes(exchange), Bytes(key), 0, 0, nullptr, bytes);
    if (status != AMQP_STATUS_OK) {
        std::string text = std::string("publish: ") + amqp_->error_string2(status);
        MarkLost(text);
        return AmqpResult::Failure(text);
    }
    return AmqpResult::Success();
}

int AmqpConnection::SocketFd() const {
    return state_ == nullptr ? -1 : amqp_->get_sockfd(state_);
}

bool AmqpConnection::HasBufferedInput() const {
    // While a request waits for its reply, the library queues other frames that come in, such as
    // deliveries, and it may also hold bytes it has not decoded yet. Neither makes the socket
    // readable again.
    return state_ != nullptr && (amqp_->frames_enqueued(state_) || amqp_->data_in_buffer(state_));
}

bool AmqpConnection::ReadAvailable(const Listener& listener) {
    while (IsOpen()) {
        // Lets the library recycle the memory of earlier frames, so nothing taken from a frame may
        // be kept past its turn without a copy.
        amqp_->maybe_release_buffers(state_);
        amqp_frame_t frame;
        // A zero timeout makes the wait a poll, and running into it is the normal way out: all
        // input has been handled.
        timeval now{0, 0};
        int status = amqp_->simple_wait_frame_noblock(state_, &frame, &now);
        if (status == AMQP_STATUS_TIMEOUT) {
            return true;
        }
        if (status != AMQP_STATUS_OK) {
            MarkLost(amqp_->error_string2(status));
            return false;
        }
        if (!HandleFrame(&frame, listener)) {
            return false;
        }
    }
    // The connection was not open on entry or went down during a callback.
    return false;
}

// Returns false only when the connection is lost; a closed channel or a cancelled consumer still
// gives true, so reading goes on. The frame comes as a void pointer to keep the library's types
// out of the header.
bool AmqpConnection::HandleFrame(const void* raw, const Listener& listener) {
    const auto& frame = *static_cast<const amqp_frame_t*>(raw);
    // Heartbeats, for instance, need no action. The header and body frames of a delivery do not
    // come by here, because read_message takes them in below.
    if (frame.frame_type != AMQP_FRAME_METHOD) {
        return true;
    }
    switch (frame.payload.method.id) {
        case AMQP_BASIC_DELIVER_METHOD: {
            auto* deliver = static_cast<amqp_basic_deliver_t*>(frame.payload.method.decoded);
            // Copied before read_message reads further frames; the delivery's views then rest on
            // these strings.
            std::string routingKey = Text(deliver->routing_key);
            std::string exchange = Text(deliver->exchange);
            std::string tag = Text(deliver->consumer_tag);
            amqp_message_t message;
            // Has to follow the deliver method at once, even when no listener is set, or the
            // message's remaining frames would be left in the stream.
            amqp_rpc_reply_t read = amqp_->read_message(state_, frame.channel, &message, 0);
            if (read.reply_type != AMQP_RESPONSE_NORMAL) {
                MarkLost("reading a delivery: " + ReplyText(*amqp_, read));
                return false;
            }
            if (listener.delivery) {
                AmqpDelivery delivery{
                    std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(message.body.bytes),
                                                  message.body.len),
                    routingKey, exchange, tag};
                // The body view points into message, which is freed right after, so the handler
                // must be done with it when it returns.
                listener.delivery(delivery);
            }
            amqp_->destroy_message(&message);
            return true;
        }
        case AMQP_BASIC_CANCEL_METHOD: {
            auto* cancel = static_cast<amqp_basic_cancel_t*>(frame.payload.method.decoded);
            std::string tag = Text(cancel->consumer_tag);
            // With nowait set the broker expects no confirmation.
            if (!cancel->nowait) {
                amqp_basic_cancel_ok_t ok{Bytes(tag)};
                amqp_->send_method(state_, frame.channel, AMQP_BASIC_CANCEL_OK_METHOD, &ok);
            }
            if (listener.consumerCancelled) {
                listener.consumerCancelled(tag);
            }
            return true;
        }
        case AMQP_CHANNEL_CLOSE_METHOD: {
            auto* close = static_cast<amqp_channel_close_t*>(frame.payload.method.decoded);
            std::string reason = std::to_string(close->reply_code) + " " + Text(close->reply_text);
            amqp_channel_close_ok_t ok{};
            amqp_->send_method(state_, frame.channel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
            // A close for an earlier channel number is confirmed but must not touch the current
            // one: after a move from 1 to 2, a late close on 1 leaves channelOpen_ true.
            if (frame.channel != channel_) {
                return true;
            }
            channelOpen_ = false;
            if (listener.channelClosed) {
                listener.channelClosed(reason);
            }
            return true;
        }
        case AMQP_CONNECTION_CLOSE_METHOD: {
            auto* close = static_cast<amqp_connection_close_t*>(frame.payload.method.decoded);
            std::string reason = "connection closed by the broker: " + std::to_string(close->reply_code) +
                                 " " + Text(close->reply_text);
            amqp_connection_close_ok_t ok{};
            amqp_->send_method(state_, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
            MarkLost(reason);
            // No callback for this one: the caller learns of it from the false result and finds
            // the text in LostReason.
            return false;
        }
        case AMQP_CONNECTION_BLOCKED_METHOD: {
            auto* blocked = static_cast<amqp_connection_blocked_t*>(frame.payload.method.decoded);
            if (listener.blocked) {
                // The text is a temporary, so the view passed to the callback ends with the call.
                listener.blocked(Text(blocked->reason));
            }
            return true;
        }
        case AMQP_CONNECTION_UNBLOCKED_METHOD:
            if (listener.unblocked) {
                listener.unblocked();
            }
            return true;
        default:
            // Other methods are passed over, and the connection stays in use.
            return true;
    }
}

}  // namespace ludo

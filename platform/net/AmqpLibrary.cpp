/*
 * Fills one process-wide table of function pointers from two shared objects opened at run time, so
 * broker and TLS calls go through the table instead of link-time symbols. Get owns the table and
 * hands it out only after Load has reported success. Load opens both objects first and then binds
 * the symbols one by one. Callers have to go through Get and test the result for null before they
 * use a pointer.
 */
#include "platform/net/AmqpLibrary.h"

#include <memory>

#include "platform/SharedLibrary.h"

#ifndef LUDO_AMQP_LIBRARY
// Can be set by the build. A lookup by name cannot check signatures, so the library named here
// must match the headers that give the pointer types.
#define LUDO_AMQP_LIBRARY "librabbitmq.so.4"
#endif
#ifndef LUDO_SSL_LIBRARY
// Must name the same OpenSSL that rabbitmq-c uses, because the SSL_CTX that rabbitmq-c returns is
// passed to functions bound from this library.
#define LUDO_SSL_LIBRARY "libssl.so.3"
#endif

namespace ludo {

const AmqpLibrary* AmqpLibrary::Get(std::string* error) {
    static AmqpLibrary library;
    static SharedLibrary::Once once;
    const bool loaded = once.Load(
        SharedLibrary::Once::When::AfterStart, [](std::string* why) { return library.Load(why); }, error);
    // After a failed load some pointers may be set and others still null, so the table is withheld
    // as a whole.
    return loaded ? &library : nullptr;
}

bool AmqpLibrary::Load(std::string* error) {
    // Static, because the bound pointers lead into these libraries and stay in use for the rest of
    // the process. TLS is tried only after rabbitmq-c has opened, so `error` keeps the first
    // reason.
    static std::unique_ptr<SharedLibrary> rabbitmq = SharedLibrary::Open(LUDO_AMQP_LIBRARY, error);
    static std::unique_ptr<SharedLibrary> ssl =
        rabbitmq ? SharedLibrary::Open(LUDO_SSL_LIBRARY, error) : nullptr;
    if (!rabbitmq || !ssl) {
        return false;
    }
    const SharedLibrary& amqp = *rabbitmq;
    // The chain stops at the first symbol that fails to bind, and the pointers after it stay null.
    return amqp.Bind("amqp_basic_cancel", basic_cancel, error) &&
           amqp.Bind("amqp_basic_consume", basic_consume, error) &&
           amqp.Bind("amqp_basic_publish", basic_publish, error) &&
           amqp.Bind("amqp_channel_close", channel_close, error) &&
           amqp.Bind("amqp_channel_open", channel_open, error) &&
           amqp.Bind("amqp_connection_close", connection_close, error) &&
           amqp.Bind("amqp_data_in_buffer", data_in_buffer, error) &&
           amqp.Bind("amqp_destroy_connection", destroy_connection, error) &&
           amqp.Bind("amqp_destroy_message", destroy_message, error) &&
           amqp.Bind("amqp_error_string2", error_string2, error) &&
           amqp.Bind("amqp_exchange_declare", exchange_declare, error) &&
           amqp.Bind("amqp_frames_enqueued", frames_enqueued, error) &&
           amqp.Bind("amqp_get_rpc_reply", get_rpc_reply, error) &&
           amqp.Bind("amqp_get_sockfd", get_sockfd, error) &&
           amqp.Bind("amqp_login_with_properties", login_with_properties, error) &&
           amqp.Bind("amqp_maybe_release_buffers", maybe_release_buffers, error) &&
           amqp.Bind("amqp_new_connection", new_connection, error) &&
           amqp.Bind("amqp_queue_bind", queue_bind, error) &&
           amqp.Bind("amqp_queue_declare", queue_declare, error) &&
           amqp.Bind("amqp_queue_unbind", queue_unbind, error) &&
           amqp.Bind("amqp_read_message", read_message, error) &&
           amqp.Bind("amqp_send_method", send_method, error) &&
           amqp.Bind("amqp_set_handshake_timeout", set_handshake_timeout, error) &&
           amqp.Bind("amqp_set_rpc_timeout", set_rpc_timeout, error) &&
           amqp.Bind("amqp_simple_wait_frame_noblock", simple_wait_frame_noblock, error) &&
           amqp.Bind("amqp_socket_open_noblock", socket_open_noblock, error) &&
           amqp.Bind("amqp_ssl_socket_get_context", ssl_socket_get_context, error) &&
           amqp.Bind("amqp_ssl_socket_new", ssl_socket_new, error) &&
           amqp.Bind("amqp_ssl_socket_set_cacert", ssl_socket_set_cacert, error) &&
           amqp.Bind("amqp_ssl_socket_set_ssl_versions", ssl_socket_set_ssl_versions, error) &&
           amqp.Bind("amqp_ssl_socket_set_verify_hostname", ssl_socket_set_verify_hostname, error) &&
           amqp.Bind("amqp_ssl_socket_set_verify_peer", ssl_socket_set_verify_peer, error) &&
           amqp.Bind("amqp_tcp_socket_new", tcp_socket_new, error) &&
           ssl->Bind("SSL_CTX_set_default_verify_paths", ssl_ctx_set_default_verify_paths, error) &&
           ssl->Bind("SSL_CTX_get0_param", ssl_ctx_get0_param, error);
}

}  // namespace ludo

#pragma once

#include <amqp.h>
#include <amqp_ssl_socket.h>
#include <amqp_tcp_socket.h>
#include <openssl/ssl.h>

#include <string>

namespace ludo {

// The functions of rabbitmq-c (and of OpenSSL's TLS library, which only the broker's TLS settings use)
// that the broker connection calls, looked up when a connection is first opened instead of when the
// program starts, so that a start does not load them before its first frame. The first caller (the
// broker session's own thread) waits for the load, which waits for the window's first frame
// (StartupGate); later ones find it done.
class AmqpLibrary {
  public:
    // The libraries, loaded once for the process; null when they cannot be loaded, with the reason in
    // `error`.
    static const AmqpLibrary* Get(std::string* error = nullptr);

    decltype(&::amqp_basic_cancel) basic_cancel = nullptr;
    decltype(&::amqp_basic_consume) basic_consume = nullptr;
    decltype(&::amqp_basic_publish) basic_publish = nullptr;
    decltype(&::amqp_channel_close) channel_close = nullptr;
    decltype(&::amqp_channel_open) channel_open = nullptr;
    decltype(&::amqp_connection_close) connection_close = nullptr;
    decltype(&::amqp_data_in_buffer) data_in_buffer = nullptr;
    decltype(&::amqp_destroy_connection) destroy_connection = nullptr;
    decltype(&::amqp_destroy_message) destroy_message = nullptr;
    decltype(&::amqp_error_string2) error_string2 = nullptr;
    decltype(&::amqp_exchange_declare) exchange_declare = nullptr;
    decltype(&::amqp_frames_enqueued) frames_enqueued = nullptr;
    decltype(&::amqp_get_rpc_reply) get_rpc_reply = nullptr;
    decltype(&::amqp_get_sockfd) get_sockfd = nullptr;
    decltype(&::amqp_login_with_properties) login_with_properties = nullptr;
    decltype(&::amqp_maybe_release_buffers) maybe_release_buffers = nullptr;
    decltype(&::amqp_new_connection) new_connection = nullptr;
    decltype(&::amqp_queue_bind) queue_bind = nullptr;
    decltype(&::amqp_queue_declare) queue_declare = nullptr;
    decltype(&::amqp_queue_unbind) queue_unbind = nullptr;
    decltype(&::amqp_read_message) read_message = nullptr;
    decltype(&::amqp_send_method) send_method = nullptr;
    decltype(&::amqp_set_handshake_timeout) set_handshake_timeout = nullptr;
    decltype(&::amqp_set_rpc_timeout) set_rpc_timeout = nullptr;
    decltype(&::amqp_simple_wait_frame_noblock) simple_wait_frame_noblock = nullptr;
    decltype(&::amqp_socket_open_noblock) socket_open_noblock = nullptr;
    decltype(&::amqp_ssl_socket_get_context) ssl_socket_get_context = nullptr;
    decltype(&::amqp_ssl_socket_new) ssl_socket_new = nullptr;
    decltype(&::amqp_ssl_socket_set_cacert) ssl_socket_set_cacert = nullptr;
    decltype(&::amqp_ssl_socket_set_ssl_versions) ssl_socket_set_ssl_versions = nullptr;
    decltype(&::amqp_ssl_socket_set_verify_hostname) ssl_socket_set_verify_hostname = nullptr;
    decltype(&::amqp_ssl_socket_set_verify_peer) ssl_socket_set_verify_peer = nullptr;
    decltype(&::amqp_tcp_socket_new) tcp_socket_new = nullptr;
    decltype(&::SSL_CTX_set_default_verify_paths) ssl_ctx_set_default_verify_paths = nullptr;
    decltype(&::SSL_CTX_get0_param) ssl_ctx_get0_param = nullptr;

  private:
    bool Load(std::string* error);
};

}  // namespace ludo

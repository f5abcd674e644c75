/*
 * Opens a private D-Bus connection on demand and makes blocking calls over it. Call goes through
 * Connect, which reuses an open connection or replaces a closed one, so callers need no connect
 * step. The connection pointer is the only state that changes, and Disconnect resets it to null.
 */
#include "platform/desktop/SessionBus.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>

namespace ludo {
namespace {

// Frees the error after copying its message, so each GError passes through here once at most.
std::string TakeError(const char* what, GError* error) {
    std::string text = what;
    if (error != nullptr) {
        text += std::string(": ") + error->message;
        g_error_free(error);
    }
    return text;
}

}  // namespace

SessionBus::SessionBus(std::chrono::milliseconds callTimeout) : timeout_(callTimeout) {}

SessionBus::~SessionBus() {
    Disconnect();
}

bool SessionBus::Configured() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An address that is set but empty counts as not set, and the socket is tried next.
    if (address != nullptr && address[0] != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // With XDG_RUNTIME_DIR=/run/user/1000 this looks for /run/user/1000/bus. The error_code
    // overload yields false where the other would throw.
    return runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

bool SessionBus::Connected() const {
    return connection_ != nullptr && !g_dbus_connection_is_closed(connection_);
}

bool SessionBus::Connect(std::string* error) {
    if (Connected()) {
        return true;
    }
    // A connection that the bus closed still holds a reference, which is dropped here before the
    // pointer is overwritten.
    Disconnect();
    if (!Configured()) {
        *error = "no session bus";
        return false;
    }
    GError* failure = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (address == nullptr) {
        *error = TakeError("no session bus address", failure);
        return false;
    }
    // A connection made from the address is not GLib's shared one, so closing it does not disturb
    // other users of the bus in this process.
    connection_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    g_free(address);
    if (connection_ == nullptr) {
        *error = TakeError("the session bus did not take the connection", failure);
        return false;
    }
    // The app decides when to end; a bus that goes away only makes these services unavailable.
    g_dbus_connection_set_exit_on_close(connection_, FALSE);
    return true;
}

void SessionBus::Disconnect() {
    if (connection_ != nullptr) {
        if (!g_dbus_connection_is_closed(connection_)) {
            // Flushing first sends messages that are still queued before the connection closes.
            g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        }
        g_object_unref(connection_);
        // The null makes a second Disconnect do nothing and the next Call connect anew.
        connection_ = nullptr;
    }
}

GVariant* SessionBus::Call(const char* name, const char* path, const char* interface, const char* method,
                           GVariant* parameters, const char* replyType, std::string* error) {
    if (!Connect(error)) {
        if (parameters != nullptr) {
            // The tuple was promised to be consumed, but no call will take it. Sinking turns the
            // floating reference into an owned one, which the unref then releases.
            g_variant_unref(g_variant_ref_sink(parameters));
        }
        return nullptr;
    }
    GError* failure = nullptr;
    // A reply of another type than replyType comes back as an error, so callers can unpack without
    // checking; a null replyType accepts any.
    GVariant* reply = g_dbus_connection_call_sync(connection_, name, path, interface, method, parameters,
                                                  replyType != nullptr ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, static_cast<int>(timeout_.count()),
                                                  nullptr, &failure);
    if (reply == nullptr) {
        *error = TakeError(method, failure);
    }
    return reply;
}

}  // namespace ludo

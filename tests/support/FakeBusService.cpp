#include "tests/support/FakeBusService.h"

#include <gio/gio.h>

#include <chrono>

namespace ludo::testing {

FakeBusService::FakeBusService(std::string address, std::string name, std::string path,
                               std::string introspection, Handler handler)
    : address_(std::move(address)),
      name_(std::move(name)),
      path_(std::move(path)),
      introspection_(std::move(introspection)),
      handler_(std::move(handler)) {}

FakeBusService::~FakeBusService() {
    {
        std::lock_guard guard(lock_);
        // The quit runs on the service's own loop, so it cannot come before the loop has started.
        if (loop_ != nullptr) {
            GSource* quit = g_idle_source_new();
            g_source_set_callback(
                quit,
                [](gpointer loop) {
                    g_main_loop_quit(static_cast<GMainLoop*>(loop));
                    return G_SOURCE_REMOVE;
                },
                loop_, nullptr);
            g_source_attach(quit, context_);
            g_source_unref(quit);
        }
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool FakeBusService::Start(std::string* error) {
    thread_ = std::thread([this] { Serve(); });
    std::unique_lock guard(lock_);
    if (!started_.wait_for(guard, std::chrono::seconds(15), [this] { return ready_ || finished_; })) {
        *error = "the service did not start within 15 s";
        return false;
    }
    if (!ready_) {
        *error = error_;
        return false;
    }
    return true;
}

std::vector<FakeBusService::Call> FakeBusService::Calls() const {
    std::lock_guard guard(lock_);
    return calls_;
}

GVariant* FakeBusService::Answer(const std::string& method, GVariant* parameters) {
    gchar* text = g_variant_print(parameters, FALSE);
    {
        std::lock_guard guard(lock_);
        calls_.push_back({method, text});
    }
    g_free(text);
    return handler_(method, parameters);
}

void FakeBusService::Serve() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GError* failure = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    GDBusNodeInfo* node = nullptr;
    guint registration = 0;
    std::string error;
    if (connection != nullptr) {
        node = g_dbus_node_info_new_for_xml(introspection_.c_str(), &failure);
    }
    if (node != nullptr) {
        static const GDBusInterfaceVTable vtable = {
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
                GVariant* reply = static_cast<FakeBusService*>(self)->Answer(method, parameters);
                g_dbus_method_invocation_return_value(invocation, reply);
            },
            nullptr,
            nullptr,
            {}};
        registration = g_dbus_connection_register_object(connection, path_.c_str(), node->interfaces[0],
                                                         &vtable, this, nullptr, &failure);
    }
    if (registration != 0) {
        GVariant* owned = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", name_.c_str(), 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &failure);
        guint32 result = 0;
        if (owned != nullptr) {
            g_variant_get(owned, "(u)", &result);
            g_variant_unref(owned);
            if (result != 1) {
                error = "the name " + name_ + " has another owner";
            }
        }
    }
    if (failure != nullptr) {
        error = failure->message;
        g_error_free(failure);
    }
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    const bool serve = error.empty() && registration != 0;
    {
        std::lock_guard guard(lock_);
        error_ = error;
        ready_ = serve;
        finished_ = !serve;
        if (serve) {
            context_ = context;
            loop_ = loop;
        }
    }
    started_.notify_all();
    if (serve) {
        g_main_loop_run(loop);
    }
    {
        std::lock_guard guard(lock_);
        loop_ = nullptr;
        context_ = nullptr;
    }
    g_main_loop_unref(loop);
    if (registration != 0) {
        g_dbus_connection_unregister_object(connection, registration);
    }
    if (node != nullptr) {
        g_dbus_node_info_unref(node);
    }
    if (connection != nullptr) {
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

}  // namespace ludo::testing

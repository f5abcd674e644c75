#pragma once

#include <chrono>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace ludo {

// A connection of one desktop adapter to the user's session bus, made when first needed: the secret
// service, notifications and the screen saver live there. Each adapter has a connection of its own, so
// what a service holds for it (a screen-saver inhibit) ends with the connection, and a bus that went
// away is reached again at the next call. Calls wait at most the time-out given, so a service that
// hangs cannot hold up the frame loop for long.
class SessionBus {
  public:
    explicit SessionBus(std::chrono::milliseconds callTimeout);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Whether this process has a session bus to talk to: an address in its environment or the user's
    // bus socket. Without one nothing is tried, since GLib would otherwise launch a bus of its own.
    static bool Configured();

    // Calls `method` of `interface` on the object `path` of the service `name`, with `parameters` (a
    // floating GVariant tuple, consumed). Returns the reply tuple, which the caller unrefs, or null
    // with the reason.
    GVariant* Call(const char* name, const char* path, const char* interface, const char* method,
                   GVariant* parameters, const char* replyType, std::string* error);
    bool Connected() const;
    void Disconnect();

  private:
    bool Connect(std::string* error);

    std::chrono::milliseconds timeout_;
    GDBusConnection* connection_ = nullptr;
};

}  // namespace ludo

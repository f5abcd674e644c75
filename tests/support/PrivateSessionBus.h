#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace ludo::testing {

// A private D-Bus session bus (dbus-daemon) for the tests of the desktop adapters that talk to services:
// it listens on a socket in a folder of its own, starts no services itself and stops when the object
// goes. Point DBUS_SESSION_BUS_ADDRESS at Address() to use it.
class PrivateSessionBus {
  public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool Start(std::string* error);
    const std::string& Address() const { return address_; }

  private:
    TempFolder folder_;
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace ludo::testing

#pragma once

#include <string>

namespace ludo::devserver {

// Where the server's finished messages go: the broker in the program, a recorder in tests.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // `json` is the whole message text, to be published with `routingKey`.
    virtual void Send(const std::string& routingKey, std::string json) = 0;
};

}  // namespace ludo::devserver

#pragma once

#include <string>

namespace ludo::devserver {

// Where the server's finished messages go: the broker in the program, a recorder in tests.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // `json` is the whole message text, to be published with `routingKey`.
    virtual void Send(const std::string& routingKey, std::string json) = 0;
    // A player's request (`json`, as he sent it) for the server of `serverTag`, which owns his table or
    // pool seat. Nothing happens where there are no other servers.
    virtual void Forward(const std::string& serverTag, std::string json) {
        (void)serverTag;
        (void)json;
    }
};

}  // namespace ludo::devserver

#pragma once

#include <map>
#include <string>

namespace ludo {

// Something that happened to the broker session on its own, told to the main loop.
struct AmqpEvent {
    enum class Kind {
        // The connection went away; `text` says why. Recovery attempts follow when they are enabled.
        ConnectionLost,
        // One recovery attempt failed; `text` says why. The next one follows after the interval.
        RecoveryFailed,
        // Connection, channel, exchanges, queues, bindings and consumers are back.
        ConnectionRecovered,
        // The broker cancelled consumers (their queue was deleted) and they were set up again on a
        // fresh queue.
        SubscriptionRecovered,
        // The broker cancelled a consumer of a queue this session did not declare; it is gone.
        ConsumerCancelled,
        // The broker closed the channel because of a refused or failed operation (a publish it does not
        // permit, a bind without the permission); `text` has its reason. The connection stays up.
        ChannelClosed,
        // The broker stopped accepting messages from this connection (`text` has its reason), and
        // later accepts them again.
        Blocked,
        Unblocked,
    };

    Kind kind = Kind::ConnectionLost;
    std::string text;
    // Queues that have a new server-chosen name after a recovery: the name first handed out -> now.
    // Operations keep accepting the first name.
    std::map<std::string, std::string> renamedQueues;
};

}  // namespace ludo

/*
 * Provides the listen and send commands, which talk to a broker as a launched player's client
 * does. Both parse the same options, read the launch record with its mq block and run one Broker
 * connection. Listen declares a queue, binds its keys, consumes and prints the inflated bodies
 * until a signal sets stopRequested. Send compresses the lines of its input and publishes them one
 * after another. Usage errors give exit code 2 and later failures 1.
 */
#include <atomic>
#include <csignal>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameManager.h"
#include "platform/net/AmqpClient.h"
#include "tools/ludo-wire/Broker.h"
#include "tools/ludo-wire/WireCommand.h"
#include "transport/RabbitMQClient.h"
#include "wire/CompressAndDecomperassion.h"

namespace {

using ludo::AmqpResult;

// Stands at namespace scope because a signal handler gets no context of its own; Broker watches it
// through a reference.
std::atomic<bool> stopRequested{false};

// Does no more than set the flag, since little else is allowed in a signal handler. The waiting
// loops in Broker see it and return.
extern "C" void RequestStop(int) {
    stopRequested = true;
}

struct Options {
    std::string launchFile;
    std::string caFile;
};

// Reports the first problem to err and returns false, on which the commands exit with 2. An option
// in last place, without its value, counts as an unexpected argument.
bool ParseOptions(std::string_view name, std::span<const std::string_view> args, Options& options,
                  std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if ((arg == "--launch" || arg == "--ca") && i + 1 < args.size()) {
            (arg == "--launch" ? options.launchFile : options.caFile) = std::string(args[++i]);
            continue;
        }
        err << "ludo-wire " << name << ": unexpected argument '" << arg << "'\n";
        return false;
    }
    if (options.launchFile.empty()) {
        err << "ludo-wire " << name << ": --launch FILE is required\n";
        return false;
    }
    return true;
}

// The launch record with its broker block, or null with the reason written to `err`.
std::shared_ptr<GameManager::GameInfo_Response> ReadLaunch(std::string_view name, const std::string& file,
                                                           std::ostream& err) {
    auto launch = ReadLaunchRecord(name, file, err);
    // Listen and Send dereference mq without a test of their own and rely on this one.
    if (launch && !launch->mq) {
        err << "ludo-wire " << name << ": " << file << " has no broker settings (mq)\n";
        return nullptr;
    }
    return launch;
}

// JSON allows line breaks only as white space, so one text fits one line without changing its meaning.
std::string OneLine(std::string text) {
    // An escaped line break inside a JSON string is a backslash and a letter, so it is left alone.
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

int Listen(std::span<const std::string_view> args, std::istream&, std::ostream& out, std::ostream& err) {
    Options options;
    if (!ParseOptions("listen", args, options, err)) {
        return 2;
    }
    auto launch = ReadLaunch("listen", options.launchFile, err);
    if (!launch) {
        return 1;
    }
    std::vector<std::string> keys;
    // An empty id would make a key of the bare prefix, so such a key is left out.
    if (!launch->secretKey.empty()) {
        keys.push_back(RabbitMQClient::kPrivateKeyPrefix + launch->secretKey);
    }
    if (!launch->tableId.empty()) {
        keys.push_back(RabbitMQClient::kPublicKeyPrefix + launch->tableId);
    }
    if (keys.empty()) {
        err << "ludo-wire listen: the launch record has neither a secretKey nor a tableId to listen to\n";
        return 1;
    }

    // Installed before the broker is opened, so that a signal also ends a wait during connecting.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Declared before the broker, whose delivery thread uses it until the broker is gone.
    std::mutex outLock;
    Broker broker(*launch->mq, options.caFile, stopRequested);
    broker.Client().SetDeliveryHandler([&](const ludo::AmqpDelivery& delivery) {
        // Inflating happens before the lock is taken, so it does not hold up other output.
        CompressAndDecomperassion::Decompressed text = CompressAndDecomperassion::Decompress(delivery.body);
        std::lock_guard guard(outLock);
        if (text.ok) {
            out << OneLine(std::move(text.text)) << std::endl;
        } else {
            err << "ludo-wire listen: a body on " << delivery.routingKey
                << " is not gzip JSON: " << text.error << std::endl;
        }
    });
    broker.Client().SetEventHandler([&](const ludo::AmqpEvent& event) {
        std::lock_guard guard(outLock);
        if (event.kind == ludo::AmqpEvent::Kind::ConnectionLost) {
            err << "ludo-wire listen: connection lost (" << event.text << "), recovering" << std::endl;
        } else if (event.kind == ludo::AmqpEvent::Kind::ConnectionRecovered) {
            err << "ludo-wire listen: connection recovered" << std::endl;
        }
    });

    // The order matters: the handlers are set before the connection is opened, and the queue is
    // declared, bound and then consumed. The queue's name comes back in result.value and is copied
    // before the next step overwrites result.
    AmqpResult result = broker.Open();
    std::string queue;
    if (result.ok) {
        result = broker.Await([&](auto done) { broker.Client().DeclareQueue(done); });
        queue = result.value;
    }
    for (std::size_t i = 0; result.ok && i < keys.size(); ++i) {
        result =
            broker.Await([&](auto done) { broker.Client().Bind(queue, broker.Exchange(), keys[i], done); });
    }
    if (result.ok) {
        result = broker.Await([&](auto done) { broker.Client().Consume(queue, done); });
    }
    if (!result.ok) {
        err << "ludo-wire listen: " << result.error << '\n';
        // A signal during the set-up also makes the result fail, but that is a wanted end, so the
        // exit code is 0.
        return stopRequested ? 0 : 1;
    }
    {
        // Deliveries may already arrive by now, and their handler writes to the same streams.
        std::lock_guard guard(outLock);
        err << "ludo-wire listen: listening on " << broker.Exchange() << " for";
        for (const auto& key : keys) {
            err << ' ' << key;
        }
        err << std::endl;
    }
    broker.RunUntilStopped();
    return 0;
}

// Each publish is awaited before the next line is read, so requests are started in input order and
// sent counts the completed ones. No signal handler is installed here, so stopRequested stays
// false.
int Send(std::span<const std::string_view> args, std::istream& in, std::ostream&, std::ostream& err) {
    Options options;
    if (!ParseOptions("send", args, options, err)) {
        return 2;
    }
    auto launch = ReadLaunch("send", options.launchFile, err);
    if (!launch) {
        return 1;
    }
    Broker broker(*launch->mq, options.caFile, stopRequested);
    AmqpResult opened = broker.Open();
    if (!opened.ok) {
        err << "ludo-wire send: " << opened.error << '\n';
        return 1;
    }
    int sent = 0;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line in place, so it counts as blank here.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        CompressAndDecomperassion::Compressed body = CompressAndDecomperassion::Compress(line);
        // A failed compression becomes a Failure too, so both kinds of error leave through the one
        // test below.
        AmqpResult published = body.ok ? broker.Await([&](auto done) {
            broker.Client().Publish(broker.Exchange(), RabbitMQClient::kRequestRoutingKey,
                                    std::move(body.bytes), done);
        })
                                       : AmqpResult::Failure(body.error);
        if (!published.ok) {
            // Blank lines are not counted: with a blank line between two requests, the second is
            // still request 2.
            err << "ludo-wire send: request " << sent + 1 << ": " << published.error << '\n';
            return 1;
        }
        ++sent;
    }
    err << "ludo-wire send: published " << sent << " request" << (sent == 1 ? "" : "s") << " to "
        << broker.Exchange() << " with " << RabbitMQClient::kRequestRoutingKey << '\n';
    return 0;
}

}  // namespace

// The command is built on the first call and kept until the program ends, so the returned
// reference stays valid.
const WireCommand& ListenCommand() {
    static const WireCommand command{
        "listen", "print what the broker delivers to a launched player",
        "usage: ludo-wire listen --launch FILE [--ca FILE]\n\n"
        "Connects with the broker settings (mq) of a launch record (the JSON of "
        "GameManager::GameInfo_Response),\n"
        "binds a private queue to the record's player key (\"BroadCast_Private_\" + secretKey) and table "
        "key\n"
        "(\"BroadCast_Public_\" + tableId) as the client does, and prints every delivery inflated, one JSON\n"
        "text a line, until SIGINT or SIGTERM. --ca adds a trusted certificate authority for a private\n"
        "broker's TLS.\n",
        &Listen};
    return command;
}

const WireCommand& SendCommand() {
    static const WireCommand command{
        "send", "publish requests as the client does",
        "usage: ludo-wire send --launch FILE [--ca FILE] < requests.jsonl\n\n"
        "Connects with the broker settings (mq) of a launch record and publishes every line of standard\n"
        "input (one JSON text a line; blank lines are skipped) gzip-compressed on the record's exchange\n"
        "with the request routing key \"BroadCast_PublicChannel\". --ca adds a trusted certificate\n"
        "authority for a private broker's TLS.\n",
        &Send};
    return command;
}

/*
 * Turns a response record into JSON text and passes it to the sink. ToPlayer() and ToTable() only
 * choose the routing key; Send() does the rest, writing the stamps into the caller's message
 * before serializing it. Sending one record to several receivers therefore gives it a new stamp
 * each time.
 */
#include "devserver/Outbox.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/codec/JsonMapper.h"

namespace ludo::devserver {

void Outbox::ToPlayer(const Player& player, RequestResponseModel::Response& message, const Extras& extras) {
    if (player.bot || player.secretKey.empty()) {
        return;
    }
    Send(kPrivateKeyPrefix + player.secretKey, message, extras);
}

void Outbox::ToTable(const std::string& tableId, RequestResponseModel::Response& message,
                     const Extras& extras) {
    Send(kPublicKeyPrefix + tableId, message, extras);
}

void Outbox::Send(const std::string& routingKey, RequestResponseModel::Response& message,
                  const Extras& extras) {
    message.timeStamp = NextStamp();
    message.et = UnixMillis();
    std::string json = JsonMapper::Serialize(message);
    // Extras are spliced in before the closing brace: {"a":1} with x and 2 becomes {"a":1,"x":2}.
    // Values go in as they are, so they must already be JSON text, and the leading comma relies on
    // the record having at least one member.
    if (!extras.empty() && !json.empty() && json.back() == '}') {
        json.pop_back();
        for (const auto& [name, value] : extras) {
            json += ',';
            json += Quoted(name);
            json += ':';
            json += value;
        }
        json += '}';
    }
    ++sent_;
    sink_.Send(routingKey, std::move(json));
}

std::string Outbox::Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    quoted += escape;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

std::int64_t Outbox::UnixMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Outbox::NextStamp() {
    using namespace std::chrono;
    // One sequence for the whole process: the game loops send at once, and a player hears from more
    // than one of them (his pool's and his table's), so every stamp must follow every stamp before it.
    static std::atomic<std::int64_t> last{0};
    const std::int64_t now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::int64_t previous = last.load(std::memory_order_relaxed);
    std::int64_t next = 0;
    do {
        // If the clock stands still or steps back, the stamp still grows: with 1000 as the last
        // one and a clock at 990, the next is 1001. When another thread gets in first, the failed
        // exchange reloads `previous` and the stamp is worked out again.
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next, std::memory_order_relaxed));
    return next;
}

}  // namespace ludo::devserver

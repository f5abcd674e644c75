#include "devserver/Outbox.h"

#include <algorithm>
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
    std::int64_t now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    lastStamp_ = std::max(now, lastStamp_ + 1);
    return lastStamp_;
}

}  // namespace ludo::devserver

/*
 * Plays a recorded trace back through the broker session's interface. FromTrace reads the whole
 * text at once into messages_, sorted by time, and Pump later moves the cursor next_ along it,
 * handing over what has fallen due. Nothing goes out until the subscription is made and a message
 * callback is set. Each message is compressed again before delivery, and its routing key is built
 * from the table key that was set on the session.
 */
#include "client/ReplaySession.h"

#include <algorithm>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "wire/CompressAndDecomperassion.h"

namespace {

// An absent member, one that is not a string and a value that is not an object all give an empty
// string, so callers need no check of their own.
std::string StringMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return {};
    }
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsString() ? found->value.GetString() : std::string();
}

// The pointer leads into the caller's document and is good only while that document lives.
const rapidjson::Value* ObjectMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsObject() ? &found->value : nullptr;
}

std::string Write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::shared_ptr<ReplaySession> ReplaySession::FromTrace(std::string_view text, std::string& error) {
    auto session = std::make_shared<ReplaySession>();
    // Negative until the first message line is seen, whose time then becomes zero on the replay's
    // clock.
    double first = -1;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // When the text does not end in a newline, the last line takes all that is left and the
        // view becomes empty, which ends the loop. Blank lines are counted too, so that an error
        // names the line an editor shows.
        const std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        rapidjson::Document document;
        document.Parse(line.data(), line.size());
        if (document.HasParseError() || !document.IsObject()) {
            error = "line " + std::to_string(lineNumber) + " of the trace is not a JSON object";
            return nullptr;
        }
        const std::string kind = StringMember(document, "kind");
        // A game of the hand history names its player on its first line.
        if (kind == "game" && session->playerId_.empty()) {
            session->playerId_ = StringMember(document, "playerId");
            continue;
        }
        const rapidjson::Value* body = ObjectMember(document, "body");
        if (body == nullptr) {
            continue;
        }
        // Only needed while the player is unknown; later requests fall through to the check below
        // and are skipped there.
        if (kind == "request" && session->playerId_.empty()) {
            session->playerId_ = StringMember(*body, "playerId");
            continue;
        }
        if (kind != "message") {
            continue;
        }
        const auto t = document.FindMember("t");
        const double at = t != document.MemberEnd() && t->value.IsNumber() ? t->value.GetDouble() : 0;
        if (first < 0) {
            first = at;
        }
        if (session->tableId_.empty()) {
            if (const rapidjson::Value* packet = ObjectMember(*body, "responsePacket")) {
                session->tableId_ = StringMember(*packet, "tableId");
            }
        }
        // A line written out of order is delivered at once after the one before it.
        const double previous = session->messages_.empty() ? 0 : session->messages_.back().at;
        // Recorded times of 10, 12.5 and 12 are kept as 0, 2.5 and 2.5. Pump stops at the first
        // message that is not yet due, so it relies on this order.
        session->messages_.push_back({std::max(previous, at - first), Write(*body)});
    }
    if (session->messages_.empty()) {
        error = "the trace holds no message line";
        return nullptr;
    }
    return session;
}

std::shared_ptr<ReplaySession> ReplaySession::Idle(std::string tableId) {
    auto session = std::make_shared<ReplaySession>();
    session->tableId_ = std::move(tableId);
    return session;
}

std::string ReplaySession::LaunchJson() const {
    rapidjson::Document launch(rapidjson::kObjectType);
    auto& a = launch.GetAllocator();
    launch.AddMember("tableId", rapidjson::Value(tableId_.c_str(), a), a);
    launch.AddMember("playerId", rapidjson::Value(playerId_.c_str(), a), a);
    // A secret of its own: the replay's player key is bound nowhere, but it is never empty.
    launch.AddMember("secretKey", "replay", a);
    launch.AddMember("gameType", "Turn", a);
    return Write(launch);
}

void ReplaySession::Connect(std::function<void()> connect) {
    if (connect) {
        connect();
    }
}

// Completes before it returns: the handler runs inside this call, with subscribed_ already set.
void ReplaySession::SubscribeQueue(Subscribed onSubscribed) {
    subscribed_ = true;
    if (onSubscribed) {
        onSubscribed(true, {});
    }
}

void ReplaySession::Pump(double now) {
    if (!subscribed_ || !callback_) {
        return;
    }
    // The clock starts at the first call that finds both the subscription and the callback. If
    // that call comes at 40, a message kept at 2.5 is due at 42.5.
    if (!started_) {
        started_ = true;
        start_ = now;
    }
    // Built on each call, so a table key set since the last one takes effect.
    const std::string routingKey = "BroadCast_Public_" + tableKey_;
    // The trace's times have milliseconds; a due message is not held back by a rounding error.
    while (next_ < messages_.size() && messages_[next_].at <= now - start_ + 1e-6) {
        auto body = CompressAndDecomperassion::Compress(messages_[next_].json);
        // Moved on before the callback runs, so a callback that calls Pump again does not get the
        // same message twice. A message that fails to compress is passed over and still counts as
        // delivered.
        ++next_;
        if (body.ok) {
            callback_(std::move(body.bytes), routingKey);
        }
    }
}

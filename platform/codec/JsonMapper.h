#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/codec/JsonReadStatus.h"
#include "platform/codec/JsonRecordInfo.h"

namespace ludo {

// Reads and writes records from their declared field lists (see JsonField and JsonRecordInfo).
//
// Reading: a record is a JSON object; each present member sets its field, unknown members are ignored
// (but must be valid JSON), a present array replaces the list whole, int64 fields take the full 64-bit
// range exactly. A member that is null keeps its default, so a nested record that has a default instance
// is present after every read. A record list element that is null or not an object becomes a default
// record (so lists never hold nulls); the latter is reported as an issue. Integer fields accept an
// integral number written with a fraction or exponent ("30.0") when it is exact; float fields take the
// float nearest the number (so every float the writer writes reads back as itself); string fields accept a
// number and take its text.
//
// A member that is present but does not fit its field (the wrong JSON type, an integer outside the
// field's range, a fraction for an integer) keeps its default, is named in JsonReadStatus::issues, and
// the read goes on: the record stays usable and the read succeeds. One message from the server with an
// odd member must not cost the client the whole message. A list of numbers with one such element keeps
// its default list whole. Only a text that is no JSON object, or that breaks a limit below (size,
// nesting depth, elements of one list), fails the read (JsonReadStatus::error, no record).
//
// Writing: every field in declaration order, with empty strings, zeros and false written out; a record
// pointer or optional list that is absent is written as null; strings with invalid UTF-8 are written
// with U+FFFD in place of the bad sequences; float fields are written in their shortest exact form.
//
// Reading uses a per-thread parser, so it is safe on any thread and costs no allocation once warm.
class JsonMapper {
  public:
    static constexpr std::size_t kMaxTextSize = 16u << 20;
    static constexpr std::size_t kMaxDepth = 64;
    static constexpr std::size_t kMaxListElements = 10000;

    // Reads `json` into `record`, a default-constructed record described by `info`. Nested records that
    // the record already holds, and the records of its default lists, are filled in place rather than
    // made anew (they are its own defaults), so a read costs one allocation per record only where a list
    // grows or an absent record needs one.
    static JsonReadStatus Read(std::string_view json, const JsonRecordInfo& info, void* record);
    // Same, for a text whose buffer is known to have at least 64 readable bytes after its end (such as
    // a std::string with spare capacity); saves one copy.
    static JsonReadStatus ReadPadded(std::string_view json, std::size_t capacity, const JsonRecordInfo& info,
                                     void* record);

    static std::string Write(const JsonRecordInfo& info, const void* record);

    // A new record of type R read from `json`, or null when the text could not be read. The status, if
    // asked for, says why and lists the members that kept their defaults.
    template <class R>
    static std::shared_ptr<R> Parse(std::string_view json, JsonReadStatus* status = nullptr) {
        auto record = std::make_shared<R>();
        JsonReadStatus result = Read(json, R::JsonInfo(), record.get());
        bool ok = result.ok();
        if (status != nullptr) {
            *status = std::move(result);
        }
        return ok ? record : nullptr;
    }

    // Like Parse, for a std::string that the caller lets the reader use in place (its spare capacity is
    // checked; without enough of it the text is copied).
    template <class R>
    static std::shared_ptr<R> ParseString(const std::string& json, JsonReadStatus* status = nullptr) {
        auto record = std::make_shared<R>();
        JsonReadStatus result = ReadPadded(json, json.capacity(), R::JsonInfo(), record.get());
        bool ok = result.ok();
        if (status != nullptr) {
            *status = std::move(result);
        }
        return ok ? record : nullptr;
    }

    template <class R>
    static std::string Serialize(const R& record) {
        return Write(R::JsonInfo(), &record);
    }
};

}  // namespace ludo

/*
 * Turns JSON text into records and records back into JSON text, guided by JsonRecordInfo tables
 * that name the members, give their kinds and hand out untyped pointers to them. A read bounds the
 * size, makes sure of padding, picks a parser, checks the root and then lets one Reader walk the
 * text in a single forward pass, storing values as it meets them. A problem with one value becomes
 * an issue and the walk goes on, while broken JSON or an exceeded limit sets the status error and
 * unwinds through false returns, leaving what was already stored in place. Writing recurses over
 * the same tables and sends each member to a rapidjson writer. Buffers and parsers for smaller
 * texts are kept per thread, so reads on different threads share no state.
 */
#include "platform/codec/JsonMapper.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/codec/Utf8.h"

namespace ludo {
namespace {

namespace od = simdjson::ondemand;

// Marks a Path step as a named member rather than a list element. As the largest size_t it cannot
// be mistaken for a real position in a list.
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
// Documents above this size are read with a parser of their own, so that one large text does not leave
// its buffers behind in the per-thread parser.
constexpr std::size_t kLargeText = 1u << 20;

// The member being read, kept on the stack and turned into text only when an issue names it.
struct Path {
    // Points into the stack frame of an enclosing call, so a Path must not be kept after that call
    // returns. Null at the outermost step.
    const Path* parent;
    // Empty for a list element, which is shown by its index instead.
    std::string_view name;
    std::size_t index;
};

// Steps are linked from the innermost outwards, so they are collected first and then printed in
// reverse. The chain "b" under index 2 under "a" comes out as "a[2].b": the dot goes only before a
// name that has text in front of it, and an index attaches directly.
std::string PathText(const Path* path) {
    std::vector<const Path*> steps;
    for (const Path* p = path; p != nullptr; p = p->parent) {
        steps.push_back(p);
    }
    std::string text;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if ((*it)->index != kNoIndex) {
            text += '[';
            text += std::to_string((*it)->index);
            text += ']';
        } else {
            if (!text.empty()) {
                text += '.';
            }
            text += (*it)->name;
        }
    }
    // A null path has no steps and leaves the text empty; a message still needs something to call
    // that place.
    return text.empty() ? std::string("(top level)") : text;
}

std::string InvalidJson(simdjson::error_code error) {
    return std::string("invalid JSON: ") + simdjson::error_message(error);
}

// The article is part of each text because the results are placed straight after "got " in
// messages.
const char* TypeName(od::json_type type) {
    switch (type) {
        case od::json_type::array:
            return "an array";
        case od::json_type::object:
            return "an object";
        case od::json_type::number:
            return "a number";
        case od::json_type::string:
            return "a string";
        case od::json_type::boolean:
            return "a boolean";
        case od::json_type::null:
            return "null";
    }
    // Reached only by a value that no case names. Leaving out a default label lets a compiler
    // point at the switch when the enum grows.
    return "an unknown value";
}

// Walks one document and fills the record for it. It remembers which record lists it has already
// read, so a Reader must serve a single document; ReadDocument makes a new one for each. Values
// have to be taken in text order, because simdjson's on-demand interface moves forward through the
// text as they are read.
class Reader {
  public:
    explicit Reader(JsonReadStatus& status) : status_(status) {}

    // Every function below returns false only for an error that ends the whole read.
    bool ReadObject(od::object object, const JsonRecordInfo& info, void* record, const Path* path,
                    std::size_t depth) {
        // The top-level object is depth 1 and each nested value adds one, so an object at exactly
        // kMaxDepth is still read. The bound keeps the recursion, and with it the stack, finite
        // for any input.
        if (depth > JsonMapper::kMaxDepth) {
            return TooDeep();
        }
        // Where the next member search begins. It is local to this object, so reading a nested
        // object does not disturb the search in the outer one.
        std::size_t hint = 0;
        for (auto entry : object) {
            od::field field;
            if (auto error = std::move(entry).get(field)) {
                return Fatal(error);
            }
            // A key without escapes matches a member name as it stands in the text; only a key that
            // matches none is unescaped (and so checked) and looked up again.
            const JsonField* member = FindRaw(info, field.key(), hint);
            if (member == nullptr) {
                std::string_view key;
                if (auto error = field.unescaped_key().get(key)) {
                    return Fatal(error);
                }
                member = Find(info, key, hint);
            }
            od::value& value = field.value();
            if (member == nullptr) {
                if (!Skip(value, depth + 1)) {
                    return false;
                }
                continue;
            }
            Path here{path, member->name, kNoIndex};
            // A repeated key arrives at the same member again, so for plain values the later valid
            // one replaces the earlier. Members whose key never appears are not touched and keep
            // what the record held before the read.
            if (!ReadMember(*member, value, member->member(record), &here, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // Walks a value that no field takes, so that it is validated as JSON and its depth is bounded.
    bool Skip(od::value& value, std::size_t depth) {
        if (depth > JsonMapper::kMaxDepth) {
            return TooDeep();
        }
        od::json_type type;
        // The type is judged from the value's first character and nothing is consumed, so the
        // getters below still have to check the whole value.
        if (auto error = value.type().get(type)) {
            return Fatal(error);
        }
        switch (type) {
            case od::json_type::object: {
                od::object object;
                if (auto error = value.get_object().get(object)) {
                    return Fatal(error);
                }
                for (auto entry : object) {
                    od::field field;
                    std::string_view key;
                    if (auto error = std::move(entry).get(field)) {
                        return Fatal(error);
                    }
                    // The unescaped key is not used; asking for it is what checks the escapes
                    // inside it.
                    if (auto error = field.unescaped_key().get(key)) {
                        return Fatal(error);
                    }
                    od::value& child = field.value();
                    if (!Skip(child, depth + 1)) {
                        return false;
                    }
                }
                return true;
            }
            case od::json_type::array: {
                od::array array;
                if (auto error = value.get_array().get(array)) {
                    return Fatal(error);
                }
                for (auto entry : array) {
                    od::value child;
                    if (auto error = std::move(entry).get(child)) {
                        return Fatal(error);
                    }
                    if (!Skip(child, depth + 1)) {
                        return false;
                    }
                }
                return true;
            }
            case od::json_type::number: {
                auto error = value.get_double().error();
                // A number reported as out of range is accepted here, because no member has to
                // hold it. Other number errors mean malformed text and end the read.
                return error == simdjson::SUCCESS || error == simdjson::NUMBER_OUT_OF_RANGE || Fatal(error);
            }
            case od::json_type::string: {
                std::string_view text;
                // Decoding the string checks its escapes; the decoded text itself is dropped.
                auto error = value.get_string().get(text);
                return !error || Fatal(error);
            }
            case od::json_type::boolean: {
                bool flag;
                auto error = value.get_bool().get(flag);
                return !error || Fatal(error);
            }
            case od::json_type::null: {
                bool isNull = false;
                auto error = value.is_null().get(isNull);
                // A value that merely begins like null can answer false without an error. It is
                // reported as a bad atom, so only a real null passes.
                return (!error && isNull) || Fatal(error ? error : simdjson::N_ATOM_ERROR);
            }
        }
        return Fatal(simdjson::INCORRECT_TYPE);
    }

  private:
    // The first field that `matches`. Members usually arrive in declaration order, so the search starts
    // after the last match.
    template <class Match>
    static const JsonField* FindFrom(const JsonRecordInfo& info, std::size_t& hint, Match matches) {
        const std::size_t count = info.fields.size();
        for (std::size_t n = 0; n < count; ++n) {
            // The search runs round the table once. With 5 fields and a hint of 3 the order is 3,
            // 4, 0, 1, 2. The hint is at most count and n is below count, so i stays below twice
            // count and one subtraction is enough.
            std::size_t i = hint + n;
            if (i >= count) {
                i -= count;
            }
            if (matches(info.fields[i])) {
                // After a match on the last field the hint equals count, which the wrap above
                // turns into 0 on the next search. A search that finds nothing leaves the hint
                // where it was, so unknown keys do not spoil the order.
                hint = i + 1;
                return &info.fields[i];
            }
        }
        return nullptr;
    }

    static const JsonField* Find(const JsonRecordInfo& info, std::string_view key, std::size_t& hint) {
        return FindFrom(info, hint, [key](const JsonField& field) { return field.name == key; });
    }

    // Whether the key whose text starts at `raw` is the field's name, read as it stands. The reader's
    // text has padding behind it, so the sixteen bytes at `raw` can always be loaded.
    static bool KeyIs(const char* raw, const JsonField& field) {
        const std::size_t size = field.name.size();
        // Tests for the closing quote at the one place where it must be. When the key is shorter
        // than the name, a quote found here belongs to later text, but then the key's own closing
        // quote lies among the bytes compared below, and as no name contains a quote the
        // comparison fails.
        if (raw[size] != '"') {
            return false;
        }
        // The masks below keep the low bytes of a word, which are the first characters only on a
        // little-endian machine. Elsewhere a plain byte comparison gives the same answer.
        if constexpr (std::endian::native != std::endian::little) {
            return std::memcmp(raw, field.name.data(), size) == 0;
        }
        std::uint64_t word[2];
        std::memcpy(word, raw, sizeof word);
        // For a size of 3 the mask is (1 << 24) - 1, which keeps the first three characters and
        // clears what follows the key. The head words must therefore hold zeros past the end of
        // the name. A size of 8 cannot take this path, since shifting a 64-bit value by 64 is
        // undefined.
        if (size < 8) {
            return (word[0] & ((std::uint64_t{1} << (8 * size)) - 1)) == field.head[0];
        }
        if (word[0] != field.head[0]) {
            return false;
        }
        // The same masking for the second word: a size of 11 keeps 3 bytes of it. At a size of
        // exactly 8 the mask is 0, so head[1] has to be 0 for the name to match.
        if (size < 16) {
            return (word[1] & ((std::uint64_t{1} << (8 * (size - 8))) - 1)) == field.head[1];
        }
        // The two words settle the first 16 characters and memcmp the rest, so a 20-character name
        // leaves 4 to compare and a 16-character name leaves none.
        return word[1] == field.head[1] && std::memcmp(raw + 16, field.name.data() + 16, size - 16) == 0;
    }

    // Find for a key as it stands between its quotes. Member names hold no quote or backslash, so a
    // name matches exactly the keys that need no unescaping and read as that name.
    static const JsonField* FindRaw(const JsonRecordInfo& info, od::raw_json_string key, std::size_t& hint) {
        const char* raw = key.raw();
        return FindFrom(info, hint, [raw](const JsonField& field) { return KeyIs(raw, field); });
    }

    // Looks at the value's type and hands it to the reader for the field's kind. The casts trust
    // that `member` really has the type that field.kind stands for; nothing here can check it, so
    // the table and the record must be changed together.
    bool ReadMember(const JsonField& field, od::value& value, void* member, const Path* path,
                    std::size_t depth) {
        od::json_type type;
        if (auto error = value.type().get(type)) {
            return Fatal(error);
        }
        // A null leaves the member as it is, whatever its kind. Skip still runs to check that the
        // text really is null and to move past it.
        if (type == od::json_type::null) {
            return Skip(value, depth);
        }
        switch (field.kind) {
            case JsonKind::Int32:
                return ReadInteger(value, type, path, depth, *static_cast<std::int32_t*>(member));
            case JsonKind::Int64:
                return ReadInteger(value, type, path, depth, *static_cast<std::int64_t*>(member));
            case JsonKind::Float32:
                return ReadFloat(value, type, path, depth, *static_cast<float*>(member));
            case JsonKind::Float64:
                return ReadFloat(value, type, path, depth, *static_cast<double*>(member));
            case JsonKind::Bool:
                return ReadBool(value, type, path, depth, *static_cast<bool*>(member));
            case JsonKind::String:
                return ReadString(value, type, path, depth, *static_cast<std::string*>(member));
            case JsonKind::Record:
                return ReadRecord(value, type, field.nested(), member, path, depth);
            case JsonKind::RecordList:
                return ReadRecordList(value, type, field.nested(), member, path, depth);
            case JsonKind::Int32List:
                return ReadList<std::int32_t>(value, type, path, depth,
                                              *static_cast<std::vector<std::int32_t>*>(member));
            case JsonKind::Float32List:
                return ReadList<float>(value, type, path, depth, *static_cast<std::vector<float>*>(member));
            case JsonKind::OptionalInt32List:
                return ReadList<std::int32_t>(
                    value, type, path, depth,
                    *static_cast<std::optional<std::vector<std::int32_t>>*>(member));
        }
        return Fatal(simdjson::INCORRECT_TYPE);
    }

    // Notes the mismatch, then walks the value so the read can go on behind it. The result is true
    // when the value is valid JSON, which means the member keeps its old value and its neighbours
    // are still read. The caller must not have consumed the value yet.
    bool Mistyped(od::value& value, od::json_type type, const Path* path, std::size_t depth,
                  const char* expected) {
        Issue(path, std::string("expected ") + expected + ", got " + TypeName(type));
        return Skip(value, depth);
    }

    // Tries int64 first, which covers ordinary integers without loss, and falls back to a double
    // for other spellings. Once the value is known to be a number, a refused one adds an issue,
    // leaves `out` alone and still returns true.
    template <class Int>
    bool ReadInteger(od::value& value, od::json_type type, const Path* path, std::size_t depth, Int& out) {
        if (type != od::json_type::number) {
            return Mistyped(value, type, path, depth, "an integer");
        }
        constexpr auto lo = std::numeric_limits<Int>::min();
        constexpr auto hi = std::numeric_limits<Int>::max();
        std::int64_t whole = 0;
        auto error = value.get_int64().get(whole);
        if (!error) {
            // The comparison is made in 64 bits before narrowing. For an Int32 member 3000000000
            // fits `whole` but exceeds 2147483647, so it is reported and not stored. For Int64
            // neither test can be true.
            if (whole < lo || whole > hi) {
                Issue(path, "integer " + std::to_string(whole) + " is out of range");
            } else {
                out = static_cast<Int>(whole);
            }
            return true;
        }
        // Only these two errors mean that the number may be valid in another notation; any other
        // one ends the read.
        if (error != simdjson::INCORRECT_TYPE && error != simdjson::NUMBER_OUT_OF_RANGE) {
            return Fatal(error);
        }
        // Not a plain integer: a fraction, an exponent or too large for int64. An exact integral value
        // written as a floating number is still taken.
        double number = 0;
        error = value.get_double().get(number);
        if (error == simdjson::NUMBER_OUT_OF_RANGE) {
            Issue(path, "number is out of range");
            return true;
        }
        if (error) {
            return Fatal(error);
        }
        // Beyond this size neighbouring doubles are two or more apart, so a double no longer tells
        // which integer was written. It also matters for Int64, whose maximum rounds up to 2^63
        // when converted to double and would be too loose a bound by itself.
        constexpr double kExact = 9007199254740992.0;  // 2^53
        // "1.2e1" becomes 12.0, equals its truncation and is stored as 12, while "1.5" truncates
        // to 1 and is reported.
        if (std::trunc(number) != number || std::fabs(number) > kExact || number < static_cast<double>(lo) ||
            number > static_cast<double>(hi)) {
            Issue(path, "expected an integer in range, got " + std::string(TrimmedToken(value)));
            return true;
        }
        out = static_cast<Int>(number);
        return true;
    }

    template <class Float>
    bool ReadFloat(od::value& value, od::json_type type, const Path* path, std::size_t depth, Float& out) {
        if (type != od::json_type::number) {
            return Mistyped(value, type, path, depth, "a number");
        }
        double number = 0;
        auto error = value.get_double().get(number);
        // The text is a number but fits no double, so this costs only the one member and not the
        // whole read.
        if (error == simdjson::NUMBER_OUT_OF_RANGE) {
            Issue(path, "number is out of range");
            return true;
        }
        if (error) {
            return Fatal(error);
        }
        if constexpr (std::is_same_v<Float, float>) {
            return ReadFloat32(value, number, path, out);
        } else {
            out = number;
            return true;
        }
    }

    // A float member takes the float nearest the written number, read from its text. Rounding the
    // double instead rounds twice, and a number close to the middle between two floats lands on the
    // wrong one: "7.038531e-26", the text the writer gives its float, would read back as the float
    // beside it. The largest float reads as itself, although its text ("3.4028235e+38") lies above it.
    bool ReadFloat32(od::value& value, double number, const Path* path, float& out) {
        const std::string_view token = TrimmedToken(value);
        const char* end = token.data() + token.size();
        float nearest = 0;
        const auto parsed = std::from_chars(token.data(), end, nearest);
        // The whole token has to be used up; a parse that stopped early would store a number other
        // than the one written.
        if (parsed.ec == std::errc() && parsed.ptr == end) {
            out = nearest;
            return true;
        }
        // Too large or too small for a float: too small reads as zero.
        const float rounded = static_cast<float>(number);
        // For example, 1e39 is a normal double but becomes infinity as a float, so it is reported
        // and the member keeps its value.
        if (std::isinf(rounded)) {
            Issue(path, "number is out of range");
            return true;
        }
        out = rounded;
        return true;
    }

    bool ReadBool(od::value& value, od::json_type type, const Path* path, std::size_t depth, bool& out) {
        if (type != od::json_type::boolean) {
            return Mistyped(value, type, path, depth, "a boolean");
        }
        auto error = value.get_bool().get(out);
        return !error || Fatal(error);
    }

    bool ReadString(od::value& value, od::json_type type, const Path* path, std::size_t depth,
                    std::string& out) {
        if (type == od::json_type::number) {
            // A number in a text field keeps its written form, as the service's own reader does.
            std::string_view token = TrimmedToken(value);
            // The parse serves only to check the number's syntax and its result is dropped. A
            // written 1.50 is therefore stored as "1.50", and a number too large for a double is
            // kept as text too.
            auto error = value.get_double().error();
            if (error && error != simdjson::NUMBER_OUT_OF_RANGE) {
                return Fatal(error);
            }
            out.assign(token);
            return true;
        }
        if (type != od::json_type::string) {
            return Mistyped(value, type, path, depth, "a string");
        }
        std::string_view text;
        if (auto error = value.get_string().get(text)) {
            return Fatal(error);
        }
        // The view points into the parser's own string storage, which the next document reuses, so
        // the text has to be copied into the member.
        out.assign(text);
        return true;
    }

    bool ReadRecord(od::value& value, od::json_type type, const JsonRecordInfo& info, void* member,
                    const Path* path, std::size_t depth) {
        if (type != od::json_type::object) {
            return Mistyped(value, type, path, depth, "an object");
        }
        od::object object;
        if (auto error = value.get_object().get(object)) {
            return Fatal(error);
        }
        // recordFor is asked for only once the object is open, so a null or a mistyped value never
        // gets that far. The depth is passed on unchanged because ReadObject already counted this
        // level when it called ReadMember.
        return ReadObject(object, info, info.recordFor(member), path, depth);
    }

    bool ReadRecordList(od::value& value, od::json_type type, const JsonRecordInfo& info, void* member,
                        const Path* path, std::size_t depth) {
        // Tested before FirstRead, so a mistyped value does not use up the list's first read.
        if (type != od::json_type::array) {
            return Mistyped(value, type, path, depth, "an array");
        }
        od::array array;
        if (auto error = value.get_array().get(array)) {
            return Fatal(error);
        }
        // The records that a list holds before its first read (the four default chairs of a table) are
        // the record's own defaults, like its nested records: they are filled in place instead of being
        // dropped for new ones. A list read again (a repeated key) starts empty, as it always did.
        if (!FirstRead(member)) {
            info.clearList(member, 4);
        }
        std::size_t size = 0;
        const bool ok = ForEachElement(
            array, path,
            [&](od::value& element, od::json_type elementType, const Path* here, std::size_t index) {
                // The default record there on a first read; past its end (and after clearList) a new one.
                void* record = info.recordAt(member, index);
                // Set before the element is looked at, so a null or mistyped element still counts.
                // It holds its place with the record that recordAt gave, and later elements keep
                // their positions.
                size = index + 1;
                if (elementType == od::json_type::object) {
                    od::object object;
                    if (auto error = element.get_object().get(object)) {
                        return Fatal(error);
                    }
                    return ReadObject(object, info, record, here, depth + 1);
                }
                if (elementType == od::json_type::null) {
                    return Skip(element, depth + 1);
                }
                return Mistyped(element, elementType, here, depth + 1, "an object");
            });
        if (!ok) {
            return false;
        }
        // Drops defaults that the text did not reach: with four default records and two elements,
        // the first two are filled and the list is cut to 2. An empty array leaves size at 0 and
        // so empties the list. A fatal error returns above and skips this step.
        info.truncateList(member, size);
        return true;
    }

    // True the first time a list member is read; past the few that are remembered, false.
    bool FirstRead(const void* list) {
        for (std::size_t i = 0; i < listsRead_; ++i) {
            if (readLists_[i] == list) {
                return false;
            }
        }
        // With the table full, a ninth distinct list counts as read before, so ReadRecordList
        // clears its defaults instead of filling them in place.
        if (listsRead_ == readLists_.size()) {
            return false;
        }
        readLists_[listsRead_++] = list;
        return true;
    }

    // Calls `read(element, type, path, index)` on each element of `array` in turn, stopping at the first
    // false; a list longer than the limit ends the read.
    template <class Read>
    bool ForEachElement(od::array array, const Path* path, Read&& read) {
        std::size_t index = 0;
        for (auto entry : array) {
            od::value element;
            if (auto error = std::move(entry).get(element)) {
                return Fatal(error);
            }
            // Checked before the element is handed on, so a list of exactly kMaxListElements
            // passes and the next element ends the read. An empty array never calls `read` and
            // succeeds.
            if (index == JsonMapper::kMaxListElements) {
                return TooLong(path);
            }
            // Linked to this frame, so `read` may use the path only during its call.
            Path here{path, {}, index};
            od::json_type type;
            if (auto error = element.type().get(type)) {
                return Fatal(error);
            }
            if (!read(element, type, &here, index)) {
                return false;
            }
            ++index;
        }
        return true;
    }

    // A list of numbers is taken only when every element fits; otherwise `out` (a std::vector<T> or an
    // optional one) keeps its default.
    template <class T, class Out>
    bool ReadList(od::value& value, od::json_type type, const Path* path, std::size_t depth, Out& out) {
        if (type != od::json_type::array) {
            return Mistyped(value, type, path, depth, "an array");
        }
        od::array array;
        if (auto error = value.get_array().get(array)) {
            return Fatal(error);
        }
        const std::size_t issuesBefore = status_.issues.size();
        // Collected apart from `out`, so a fatal error halfway through leaves the member as it
        // was.
        std::vector<T> list;
        const bool ok = ForEachElement(
            array, path, [&](od::value& element, od::json_type elementType, const Path* here, std::size_t) {
                T item{};
                bool read = false;
                if constexpr (std::is_integral_v<T>) {
                    // A null element gets no special treatment here, unlike a null member: it goes
                    // on as a value that is not a number and is handled as mistyped.
                    read = ReadInteger(element, elementType, here, depth + 1, item);
                } else {
                    read = ReadFloat(element, elementType, here, depth + 1, item);
                }
                if (!read) {
                    return false;
                }
                list.push_back(item);
                return true;
            });
        if (!ok) {
            return false;
        }
        if (status_.issues.size() == issuesBefore) {
            // For an optional list this also sets the optional, so [] yields a present but empty
            // list, which stays distinct from one that was null or missing.
            out = std::move(list);
        }
        return true;
    }

    static std::string_view TrimmedToken(od::value& value) {
        // The raw token runs up to the start of the next one and can carry the white space between
        // them: in "12 ," it is "12 " with the blank. The four characters removed are all the
        // white space that JSON allows.
        std::string_view token = value.raw_json_token();
        while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                                  token.back() == '\r')) {
            token.remove_suffix(1);
        }
        return token;
    }

    void Issue(const Path* path, std::string text) {
        // A hostile text could make every element an issue; a few hundred say enough.
        if (status_.issues.size() < 256) {
            status_.issues.push_back(PathText(path) + ": " + text);
        }
    }

    // Stores the reason and returns false, so that a caller can end with `return Fatal(error)` and
    // the callers above pass the false on.
    bool Fatal(simdjson::error_code error) {
        status_.error = InvalidJson(error);
        return false;
    }

    bool TooDeep() {
        status_.error = "JSON nested deeper than " + std::to_string(JsonMapper::kMaxDepth) + " levels";
        return false;
    }

    bool TooLong(const Path* path) {
        status_.error = PathText(path) + ": list longer than " +
                        std::to_string(JsonMapper::kMaxListElements) + " elements";
        return false;
    }

    JsonReadStatus& status_;
    // Addresses of the record lists read so far, used for comparison only and never followed. The
    // first listsRead_ entries are in use.
    std::array<const void*, 8> readLists_{};
    std::size_t listsRead_ = 0;
};

// The document refers to both `parser` and `text` while it is read, so neither may be changed or
// reused until this returns. The parser must hold no other document that is still in use.
JsonReadStatus ReadDocument(od::parser& parser, simdjson::padded_string_view text, const JsonRecordInfo& info,
                            void* record) {
    JsonReadStatus status;
    od::document document;
    // Indexing covers the whole text and checks its UTF-8 before any member is read, so a failure
    // here leaves the record untouched.
    if (auto error = parser.iterate(text).get(document)) {
        status.error = InvalidJson(error);
        return status;
    }
    od::json_type type;
    if (auto error = document.type().get(type)) {
        status.error = InvalidJson(error);
        return status;
    }
    if (type != od::json_type::object) {
        // The type is guessed from the first character; a scalar is checked so that "nope" is called
        // what it is rather than a null.
        simdjson::error_code error = simdjson::SUCCESS;
        if (type == od::json_type::null) {
            bool isNull = false;
            error = document.is_null().get(isNull);
            if (!error && !isNull) {
                error = simdjson::N_ATOM_ERROR;
            }
        } else if (type == od::json_type::boolean) {
            error = document.get_bool().error();
        } else if (type == od::json_type::number) {
            error = document.get_double().error();
        }
        // A well-formed scalar such as 12 gives "expected a JSON object, got a number"; a
        // malformed one gives the parser's own error.
        status.error =
            error ? InvalidJson(error) : std::string("expected a JSON object, got ") + TypeName(type);
        return status;
    }
    od::object object;
    if (auto error = document.get_object().get(object)) {
        status.error = InvalidJson(error);
        return status;
    }
    Reader reader(status);
    // The path is null because the root has no name, so issue paths begin with the member's name.
    if (!reader.ReadObject(object, info, record, nullptr, 1)) {
        return status;
    }
    // Past the last token the document has no current location; anything else is trailing content.
    const char* location = nullptr;
    // This works only after the object has been read to its end. For "{} 1" a location is still
    // found, at the 1, and the error is set although the record has been filled by then.
    if (!document.current_location().get(location)) {
        status.error = "invalid JSON: content after the top-level object";
    }
    return status;
}

JsonReadStatus ReadWithParser(simdjson::padded_string_view text, const JsonRecordInfo& info, void* record) {
    if (text.size() > kLargeText) {
        od::parser parser;
        return ReadDocument(parser, text, info, record);
    }
    // Keeps its buffers from one call to the next and needs no lock. A read started on the same
    // thread from inside another one would take the same parser and invalidate the outer document,
    // so the record tables' functions must not do that.
    thread_local od::parser parser;
    return ReadDocument(parser, text, info, record);
}

JsonReadStatus TooLarge(std::size_t size) {
    JsonReadStatus status;
    status.error = "JSON text of " + std::to_string(size) + " bytes is over the limit of " +
                   std::to_string(JsonMapper::kMaxTextSize);
    return status;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

template <class Float>
void WriteFloat(Writer& writer, Float number) {
    // JSON has no spelling for NaN or infinity. The null written instead leaves the member at its
    // prior value when it is read back.
    if (!std::isfinite(number)) {
        writer.Null();
        return;
    }
    char buffer[48];
    // Without a precision, to_chars gives the shortest text that reads back as the same value of
    // this type, so a float 0.1 is written as "0.1" and not with the digits of its double. That
    // takes at most 24 characters even for a double; two bytes are held back for the ".0" below.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 2, number);
    std::size_t length = static_cast<std::size_t>(result.ptr - buffer);
    // Keep the text a floating number, as the service's writer does ("0.0", "12.0").
    if (std::memchr(buffer, '.', length) == nullptr && std::memchr(buffer, 'e', length) == nullptr) {
        // The value 12 arrives as "12" and leaves as "12.0", while "1e+20" already has an exponent
        // and stays as it is.
        buffer[length++] = '.';
        buffer[length++] = '0';
    }
    // RawValue adds the separator but copies the text without checking it, so the buffer must hold
    // a complete JSON number.
    writer.RawValue(buffer, length, rapidjson::kNumberType);
}

void WriteString(Writer& writer, const std::string& text) {
    // Valid text is written straight from the member, and only text that fails the check pays for
    // a repaired copy. The length is passed along, so a NUL character inside the text does not end
    // it.
    if (Utf8::IsValid(text)) {
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        return;
    }
    std::string repaired = Utf8::Repair(text);
    writer.String(repaired.data(), static_cast<rapidjson::SizeType>(repaired.size()));
}

// Declared ahead because records nest: WriteRecord calls WriteMember, which comes back here
// through WriteRecordOrNull.
void WriteRecord(Writer& writer, const JsonRecordInfo& info, const void* record);

void WriteRecordOrNull(Writer& writer, const JsonRecordInfo& info, const void* record) {
    if (record == nullptr) {
        writer.Null();
    } else {
        WriteRecord(writer, info, record);
    }
}

// WriteList picks between the two overloads by element type, so floats in a list follow the same
// rules as single ones.
void WriteItem(Writer& writer, std::int32_t item) {
    writer.Int(item);
}
void WriteItem(Writer& writer, float item) {
    WriteFloat(writer, item);
}

template <class T>
void WriteList(Writer& writer, const std::vector<T>& list) {
    writer.StartArray();
    for (T item : list) {
        WriteItem(writer, item);
    }
    writer.EndArray();
}

// The counterpart of ReadMember, with the same trust in field.kind for its casts. WriteRecord has
// already written the key, so each case must write exactly one value. A new kind needs a case in
// both functions.
void WriteMember(Writer& writer, const JsonField& field, const void* member) {
    switch (field.kind) {
        case JsonKind::Int32:
            writer.Int(*static_cast<const std::int32_t*>(member));
            return;
        case JsonKind::Int64:
            writer.Int64(*static_cast<const std::int64_t*>(member));
            return;
        case JsonKind::Float32:
            WriteFloat(writer, *static_cast<const float*>(member));
            return;
        case JsonKind::Float64:
            WriteFloat(writer, *static_cast<const double*>(member));
            return;
        case JsonKind::Bool:
            writer.Bool(*static_cast<const bool*>(member));
            return;
        case JsonKind::String:
            WriteString(writer, *static_cast<const std::string*>(member));
            return;
        case JsonKind::Record: {
            const JsonRecordInfo& info = field.nested();
            WriteRecordOrNull(writer, info, info.getRecord(member));
            return;
        }
        case JsonKind::RecordList: {
            const JsonRecordInfo& info = field.nested();
            writer.StartArray();
            const std::size_t size = info.listSize(member);
            for (std::size_t i = 0; i < size; ++i) {
                // An absent record is written as null instead of being left out, so the elements
                // after it keep their index.
                WriteRecordOrNull(writer, info, info.listAt(member, i));
            }
            writer.EndArray();
            return;
        }
        case JsonKind::Int32List:
            WriteList(writer, *static_cast<const std::vector<std::int32_t>*>(member));
            return;
        case JsonKind::Float32List:
            WriteList(writer, *static_cast<const std::vector<float>*>(member));
            return;
        case JsonKind::OptionalInt32List: {
            const auto& list = *static_cast<const std::optional<std::vector<std::int32_t>>*>(member);
            // An unset list becomes null and a set but empty one becomes [], the same distinction
            // that reading makes.
            if (list) {
                WriteList(writer, *list);
            } else {
                writer.Null();
            }
            return;
        }
    }
}

void WriteRecord(Writer& writer, const JsonRecordInfo& info, const void* record) {
    writer.StartObject();
    // Members are written in table order, with none left out for holding a default. Text written
    // here and read back therefore meets the Reader's search hint at the first try.
    for (const JsonField& field : info.fields) {
        writer.Key(field.name.data(), static_cast<rapidjson::SizeType>(field.name.size()));
        WriteMember(writer, field, field.Member(record));
    }
    writer.EndObject();
}

}  // namespace

JsonReadStatus JsonMapper::Read(std::string_view json, const JsonRecordInfo& info, void* record) {
    // Tested before anything is allocated or copied, so an oversized text costs only the message.
    if (json.size() > kMaxTextSize) {
        return TooLarge(json.size());
    }
    // The reader needs readable padding behind the text; a per-thread buffer saves an allocation.
    thread_local std::vector<char> padded;
    const std::size_t needed = json.size() + simdjson::SIMDJSON_PADDING;
    if (json.size() > kLargeText) {
        // Freed when this block ends, so the per-thread buffer never grows past kLargeText plus
        // the padding. Nothing refers to it afterwards, because string members take copies.
        std::vector<char> own(needed);
        std::memcpy(own.data(), json.data(), json.size());
        return ReadWithParser(simdjson::padded_string_view(own.data(), json.size(), own.size()), info,
                              record);
    }
    if (padded.size() < needed) {
        padded.resize(needed);
    }
    // The buffer only grows, so the end of a longer earlier text may still follow this one. The
    // length passed on is json.size(), which makes those bytes mere padding to the parser.
    std::memcpy(padded.data(), json.data(), json.size());
    return ReadWithParser(simdjson::padded_string_view(padded.data(), json.size(), padded.size()), info,
                          record);
}

// Reads in place without a copy. `capacity` counts the readable bytes from json.data() on, the
// text included, and the caller vouches for it; the memory must stay unchanged until the call
// returns.
JsonReadStatus JsonMapper::ReadPadded(std::string_view json, std::size_t capacity, const JsonRecordInfo& info,
                                      void* record) {
    if (json.size() > kMaxTextSize) {
        return TooLarge(json.size());
    }
    // Too little room behind the text is no error: Read makes a padded copy. A text of 100 bytes
    // needs a capacity of at least 100 plus SIMDJSON_PADDING to avoid that.
    if (capacity < json.size() + simdjson::SIMDJSON_PADDING) {
        return Read(json, info, record);
    }
    return ReadWithParser(simdjson::padded_string_view(json.data(), json.size(), capacity), info, record);
}

std::string JsonMapper::Write(const JsonRecordInfo& info, const void* record) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    // The record goes straight to its members without the null check that nested records get, so
    // it must not be null.
    WriteRecord(writer, info, record);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace ludo

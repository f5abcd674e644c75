#include "platform/codec/Utf8.h"

#include <simdjson.h>
#include <utf8.h>

#include <iterator>

namespace ludo {

bool Utf8::IsValid(std::string_view text) {
    // simdjson's validator is vectorised and many times faster than a byte-wise check.
    return simdjson::validate_utf8(text.data(), text.size());
}

std::string Utf8::Repair(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size() + 8);
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired), 0xFFFD);
    return repaired;
}

void Utf8::RepairInPlace(std::string& text) {
    if (!IsValid(text)) {
        text = Repair(text);
    }
}

}  // namespace ludo

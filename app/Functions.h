#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/codec/JsonMapper.h"

namespace TzCommon {

// Shared helpers of the app. The JSON operations turn any record into text and back by its declared
// field list (see ludo::JsonMapper for the rules).
class Functions {
  public:
    // The JSON text of a record: every member in declaration order.
    template <class T>
    static std::string ToJsonString(const T& pObj) {
        return ludo::JsonMapper::Serialize(pObj);
    }
    // A null record is written as the JSON null.
    template <class T>
    static std::string ToJsonString(const std::shared_ptr<T>& pObj) {
        return pObj ? ludo::JsonMapper::Serialize(*pObj) : std::string("null");
    }

    // A new record of type T filled from `pJson`, or null when the text is not a JSON object; `status`
    // says why, and lists members that were present but kept their defaults.
    template <class T>
    static std::shared_ptr<T> ToObj_FromJson(std::string_view pJson, ludo::JsonReadStatus* status = nullptr) {
        return ludo::JsonMapper::Parse<T>(pJson, status);
    }
};

}  // namespace TzCommon

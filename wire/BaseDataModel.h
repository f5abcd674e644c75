#pragma once

#include <memory>
#include <string_view>

#include "platform/codec/JsonMapper.h"

// Base of the records that the web lobby hands over as JSON (the account record and the web view's
// message envelope). It has no fields; its one operation reads a record of a given type from JSON.
class BaseDataModel {
  public:
    // A new record of type T read from `pJson`, or null when the text is not a JSON object (see
    // ludo::JsonMapper for the reading rules and ludo::JsonReadStatus for what `status` reports).
    template <class T>
    static std::shared_ptr<T> ToObj_FromJson(std::string_view pJson, ludo::JsonReadStatus* status = nullptr) {
        return ludo::JsonMapper::Parse<T>(pJson, status);
    }
};

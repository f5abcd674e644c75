#pragma once

#include <string>

#include "platform/codec/JsonRecordInfo.h"
#include "wire/BaseDataModel.h"

// The envelope of every message from the web page: the action's name and its payload, which for some
// actions is itself a JSON text carried as one string.
class CommonWebViewResponse : public BaseDataModel {
  public:
    std::string type;
    std::string message;

    static const ludo::JsonRecordInfo& JsonInfo();
};

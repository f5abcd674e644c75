#pragma once

#include <memory>
#include <string>

#include "platform/codec/JsonRecordInfo.h"

// The answer of the REST call that asks whether the player is still being matched to a table.
struct Root_RestApi {
    struct ResponsePacket {
        bool stillMatching = false;
        std::string tableId;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct Root {
        bool success = false;
        std::string message;
        // Absent until an answer brings one.
        std::shared_ptr<ResponsePacket> responsePacket;

        static const ludo::JsonRecordInfo& JsonInfo();
    };
};

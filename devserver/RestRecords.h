#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devserver/VersionInfo.h"
#include "platform/codec/JsonRecordInfo.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"

namespace ludo::devserver {

// The bodies of the reference server's REST side that the client's records do not cover.
struct RestRecords {
    // POST /dev/launch
    struct LaunchRequest {
        std::string templateId;
        std::string name;

        static const JsonRecordInfo& JsonInfo();
    };

    // What the web lobby would hand the client: the account record and the launch record.
    struct LaunchAnswer {
        std::shared_ptr<RequestResponseModel::LoginResponse> user;
        std::shared_ptr<GameManagerRecords::GameInfo_Response> launch;

        static const JsonRecordInfo& JsonInfo();
    };

    // POST /api/v2/updateSetting, and its answer's packet.
    struct SettingsChange {
        bool music = false;
        bool sound = false;
        bool vibration = false;

        static const JsonRecordInfo& JsonInfo();
    };

    struct SettingsAnswer {
        bool success = false;
        std::string message;
        std::shared_ptr<SettingsChange> responsePacket = std::make_shared<SettingsChange>();

        static const JsonRecordInfo& JsonInfo();
    };

    // GET /api/v1/versions
    struct VersionAnswer {
        std::int32_t errorCode = 0;
        bool success = true;
        std::string message;
        std::shared_ptr<VersionInfo> responsePacket = std::make_shared<VersionInfo>();

        static const JsonRecordInfo& JsonInfo();
    };
};

}  // namespace ludo::devserver

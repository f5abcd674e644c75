#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/GameMode.h"
#include "devserver/PoolTemplate.h"
#include "devserver/VersionInfo.h"
#include "platform/codec/JsonRecordInfo.h"

namespace ludo::devserver {

// The server's settings file (--templates): the pool templates and the versions that the REST side
// hands out. Without a file the server runs with a built-in set.
//
//   {"templates": [{"templateId": "classic-4", "limit": "NoLimit", "playerCount": 4, "betAmount": 10,
//                   "feeAmount": 1, "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [70, 30],
//                   "limitValue": 0, "turnTime": 15}, ...],
//    "versions": {"versionCode": "1.0", "apkVersionCode": "1.0", "newApkUrl": "", "newZipUrl": ""}}
struct ServerSettings {
    std::vector<std::shared_ptr<PoolTemplate>> templates;
    std::shared_ptr<VersionInfo> versions = std::make_shared<VersionInfo>();

    static const JsonRecordInfo& JsonInfo();

    // Reads and checks a settings text; on failure the result is empty and `error` says why.
    static std::optional<ServerSettings> Parse(std::string_view json, std::string& error);
    static std::optional<ServerSettings> Load(const std::string& path, std::string& error);
    static ServerSettings Defaults();

    // The template of that id, or null.
    std::shared_ptr<const PoolTemplate> Find(std::string_view templateId) const;
    // Checks one template; empty when it is sound.
    static std::string Check(const PoolTemplate& poolTemplate);
};

}  // namespace ludo::devserver

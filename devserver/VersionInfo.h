#pragma once

#include <string>

#include "platform/codec/JsonRecordInfo.h"

namespace ludo::devserver {

// What "/api/v1/versions" tells the client: the current web content and package versions and where
// to download them.
struct VersionInfo {
    std::string versionCode = "1.0";
    std::string apkVersionCode = "1.0";
    std::string newApkUrl;
    std::string newZipUrl;
    std::string host;

    static const JsonRecordInfo& JsonInfo();
};

}  // namespace ludo::devserver

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/codec/JsonRecordInfo.h"
#include "platform/engine/Behaviour.h"

// Holds the REST server's answer about the current versions for the start-up scripts, and the rules they
// share for reading version numbers and for which download addresses may be fetched.
class VersionManager : public ludo::Behaviour {
  public:
    struct ResponsePacket {
        std::string versionCode = "0.0";
        std::string apkVersionCode = "0.0";
        std::string newApkUrl;
        std::string newZipUrl;
        std::string host;
        // Digests the server may publish beside the files (lower-case hexadecimal SHA-256); when
        // present, a downloaded file must match them.
        std::string newApkSha256;
        std::string newZipSha256;

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    struct Root {
        std::int32_t errorCode = -1;
        bool success = false;
        std::string message;
        std::shared_ptr<ResponsePacket> responsePacket = std::make_shared<ResponsePacket>();

        static const ludo::JsonRecordInfo& JsonInfo();
    };

    // The one version manager; set when it is created and cleared when it goes.
    static VersionManager* Instance;

    std::shared_ptr<Root> data = std::make_shared<Root>();

    VersionManager();
    ~VersionManager() override;

    // Whether the package version `version` is newer than the installed one, by the dotted comparison.
    bool ApkUpdate(const std::string& version) const;

    // A version text read as a decimal number ("1.10" is 1.1), the way the start-up compares versions.
    static std::optional<float> ReadSingle(const std::string& text);
    static std::optional<double> ReadDouble(const std::string& text);
};

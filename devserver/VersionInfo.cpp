/*
 * Tells the JSON codec which VersionInfo member goes under which key.
 */
#include "devserver/VersionInfo.h"

namespace ludo::devserver {

const JsonRecordInfo& VersionInfo::JsonInfo() {
    using R = VersionInfo;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::versionCode>("versionCode"),
        JsonField::Of<&R::apkVersionCode>("apkVersionCode"),
        JsonField::Of<&R::newApkUrl>("newApkUrl"),
        JsonField::Of<&R::newZipUrl>("newZipUrl"),
        JsonField::Of<&R::host>("host"),
    };
    // Built on the first call and kept, so the returned reference stays good while the program
    // runs.
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("VersionInfo", fields);
    return info;
}

}  // namespace ludo::devserver

/*
 * Describes the REST bodies to the JSON mapper: in each JsonInfo() a field table ties members to
 * their JSON keys, and the record info built from it is handed out by reference. The keys are
 * strings of their own, so renaming a C++ member leaves the wire format alone, while a new member
 * stays out of the JSON until it gets an entry.
 */
#include "devserver/RestRecords.h"

namespace ludo::devserver {

const JsonRecordInfo& RestRecords::LaunchRequest::JsonInfo() {
    using R = LaunchRequest;
    // Static storage, so that the table outlives the call that builds the record info from it.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::templateId>("templateId"),
        JsonField::Of<&R::name>("name"),
    };
    // Built on the first call and shared by later ones; threads that arrive meanwhile wait for it.
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RestRecords::LaunchRequest", fields);
    return info;
}

const JsonRecordInfo& RestRecords::LaunchAnswer::JsonInfo() {
    using R = LaunchAnswer;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::user>("user"),
        JsonField::Of<&R::launch>("launch"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RestRecords::LaunchAnswer", fields);
    return info;
}

const JsonRecordInfo& RestRecords::SettingsChange::JsonInfo() {
    using R = SettingsChange;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::music>("music"),
        JsonField::Of<&R::sound>("sound"),
        JsonField::Of<&R::vibration>("vibration"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RestRecords::SettingsChange", fields);
    return info;
}

const JsonRecordInfo& RestRecords::SettingsAnswer::JsonInfo() {
    using R = SettingsAnswer;
    // responsePacket is itself a SettingsChange, so the answer nests the same three keys that the
    // request carries.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::success>("success"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::responsePacket>("responsePacket"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RestRecords::SettingsAnswer", fields);
    return info;
}

const JsonRecordInfo& RestRecords::VersionAnswer::JsonInfo() {
    using R = VersionAnswer;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::errorCode>("errorCode"),
        JsonField::Of<&R::success>("success"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::responsePacket>("responsePacket"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("RestRecords::VersionAnswer", fields);
    return info;
}

}  // namespace ludo::devserver

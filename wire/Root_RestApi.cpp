#include "wire/Root_RestApi.h"

using ludo::JsonField;
using ludo::JsonRecordInfo;

const JsonRecordInfo& Root_RestApi::ResponsePacket::JsonInfo() {
    using R = ResponsePacket;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::stillMatching>("stillMatching"),
        JsonField::Of<&R::tableId>("tableId"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("Root_RestApi::ResponsePacket", fields);
    return info;
}

const JsonRecordInfo& Root_RestApi::Root::JsonInfo() {
    using R = Root;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::success>("success"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::responsePacket>("responsePacket"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("Root_RestApi::Root", fields);
    return info;
}

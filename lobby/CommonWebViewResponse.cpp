/*
 * Describes the web message's two JSON members, type and message, in a record description built on
 * the first call and shared afterwards.
 */
#include "lobby/CommonWebViewResponse.h"

#include "platform/codec/JsonField.h"

const ludo::JsonRecordInfo& CommonWebViewResponse::JsonInfo() {
    using R = CommonWebViewResponse;
    static constexpr ludo::JsonField fields[] = {
        ludo::JsonField::Of<&R::type>("type"),
        ludo::JsonField::Of<&R::message>("message"),
    };
    static const ludo::JsonRecordInfo info = ludo::JsonRecordInfo::Of<R>("CommonWebViewResponse", fields);
    return info;
}

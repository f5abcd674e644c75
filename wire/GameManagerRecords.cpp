/*
 * Describes the launch and payment records to the JSON mapper, one table per record, each row
 * pairing a struct member with its JSON key. A member added to a struct takes part in the mapping
 * only once it has a row here. The functions share one pattern: a constexpr table, then a static
 * JsonRecordInfo made from it and returned by reference.
 */
#include "wire/GameManagerRecords.h"

using ludo::JsonField;
using ludo::JsonRecordInfo;

const JsonRecordInfo& GameManagerRecords::Server::JsonInfo() {
    using R = Server;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::https>("https"),     JsonField::Of<&R::wss>("wss"),
        JsonField::Of<&R::domain>("domain"),   JsonField::Of<&R::port>("port"),
        JsonField::Of<&R::service>("service"),
    };
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("GameManagerRecords::Server", fields);
    return info;
}

const JsonRecordInfo& GameManagerRecords::Mq::JsonInfo() {
    using R = Mq;
    // The quoted strings are the keys in the JSON text. Renaming a member leaves them alone, while
    // changing a string, even an odd one such as "webProt", changes which key is read.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::host>("host"),           JsonField::Of<&R::amqpPort>("amqpPort"),
        JsonField::Of<&R::webProt>("webProt"),     JsonField::Of<&R::virtualHost>("virtualHost"),
        JsonField::Of<&R::userName>("userName"),   JsonField::Of<&R::password>("password"),
        JsonField::Of<&R::exchange>("exchange"),   JsonField::Of<&R::pingUrl>("pingUrl"),
        JsonField::Of<&R::sslEnable>("sslEnable"), JsonField::Of<&R::exchangeType>("exchangeType"),
    };
    // The record's name is a plain string that the compiler does not check against R, so renaming
    // the struct means changing it by hand.
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("GameManagerRecords::Mq", fields);
    return info;
}

const JsonRecordInfo& GameManagerRecords::Currency::JsonInfo() {
    using R = Currency;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::currencySymbol>("currencySymbol"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("GameManagerRecords::Currency", fields);
    return info;
}

const JsonRecordInfo& GameManagerRecords::Authorization::JsonInfo() {
    using R = Authorization;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::accessToken>("accessToken"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("GameManagerRecords::Authorization", fields);
    return info;
}

const JsonRecordInfo& GameManagerRecords::GameInfo_Response::JsonInfo() {
    using R = GameInfo_Response;
    // The first four rows are nested objects, each with a JsonInfo of its own for its keys; the
    // others are plain strings.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::server>("server"),         JsonField::Of<&R::mq>("mq"),
        JsonField::Of<&R::currency>("currency"),     JsonField::Of<&R::authorization>("authorization"),
        JsonField::Of<&R::clientId>("clientId"),     JsonField::Of<&R::tableType>("tableType"),
        JsonField::Of<&R::templateId>("templateId"), JsonField::Of<&R::tableId>("tableId"),
        JsonField::Of<&R::playerId>("playerId"),     JsonField::Of<&R::secretKey>("secretKey"),
        JsonField::Of<&R::gameType>("gameType"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("GameManagerRecords::GameInfo_Response", fields);
    return info;
}

const JsonRecordInfo& GameManagerRecords::TransactionData::JsonInfo() {
    using R = TransactionData;
    // This record stands apart from the launch record: GameInfo_Response has no member of its
    // type.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::paymentTransactionRefId>("paymentTransactionRefId"),
        JsonField::Of<&R::intentUrl>("intentUrl"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("GameManagerRecords::TransactionData", fields);
    return info;
}

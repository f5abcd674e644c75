/*
 * Describes the JSON form of the sign-in and wallet bodies, one table per record, that ties each
 * key to a struct member. Every JsonInfo keeps its table and the JsonRecordInfo made from it as
 * function statics: the first call builds the info, and later calls return the same object. The
 * quoted keys are what clients see, so a member can be renamed freely but a key cannot. A member
 * added to a struct needs an entry in its table too.
 */
#include "devserver/WalletRecords.h"

namespace ludo::devserver {

const JsonRecordInfo& WalletRecords::SignInRequest::JsonInfo() {
    using R = SignInRequest;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::name>("name"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::SignInRequest", fields);
    return info;
}

const JsonRecordInfo& WalletRecords::SignInAnswer::JsonInfo() {
    using R = SignInAnswer;
    // Unlike the responsePacket of the wallet answers, user starts out null, so a refused sign-in
    // can carry no account record.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::success>("success"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::user>("user"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::SignInAnswer", fields);
    return info;
}

const JsonRecordInfo& WalletRecords::HistoryLine::JsonInfo() {
    using R = HistoryLine;
    // The entries read across, two to a row. Nothing is converted here: 1250 paise in the store
    // must already be 12.5 in amount or balance.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::at>("at"),           JsonField::Of<&R::kind>("kind"),
        JsonField::Of<&R::amount>("amount"),   JsonField::Of<&R::balance>("balance"),
        JsonField::Of<&R::tableId>("tableId"), JsonField::Of<&R::text>("text"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::HistoryLine", fields);
    return info;
}

const JsonRecordInfo& WalletRecords::Wallet::JsonInfo() {
    using R = Wallet;
    // The balance and history answers share this table; for the balance, history is simply an
    // empty list.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::playerId>("playerId"),
        JsonField::Of<&R::balance>("balance"),
        JsonField::Of<&R::history>("history"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::Wallet", fields);
    return info;
}

const JsonRecordInfo& WalletRecords::WalletAnswer::JsonInfo() {
    using R = WalletAnswer;
    // A fresh answer already holds a default Wallet, so one that only sets success and message
    // still has a packet, with balance 0.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::success>("success"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::responsePacket>("responsePacket"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::WalletAnswer", fields);
    return info;
}

const JsonRecordInfo& WalletRecords::AddCashRequest::JsonInfo() {
    using R = AddCashRequest;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::amount>("amount"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::AddCashRequest", fields);
    return info;
}

const JsonRecordInfo& WalletRecords::Payment::JsonInfo() {
    using R = Payment;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::reference>("reference"),
        JsonField::Of<&R::amount>("amount"),
        JsonField::Of<&R::state>("state"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::Payment", fields);
    return info;
}

const JsonRecordInfo& WalletRecords::PaymentAnswer::JsonInfo() {
    using R = PaymentAnswer;
    // The keys match those of WalletAnswer but responsePacket is a Payment here, so a reader must
    // know which request it answers.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::success>("success"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::responsePacket>("responsePacket"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::PaymentAnswer", fields);
    return info;
}

const JsonRecordInfo& WalletRecords::PayRequest::JsonInfo() {
    using R = PayRequest;
    // The key is the one Payment uses, so a reference from addCash goes back unchanged.
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::reference>("reference"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("WalletRecords::PayRequest", fields);
    return info;
}

}  // namespace ludo::devserver

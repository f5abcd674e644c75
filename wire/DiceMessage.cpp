/*
 * Reads a game message from JSON by the field table in JsonInfo, and tells from an action's name
 * whether it bears on the dice. A message that Read returns has both its responsePacket and its
 * tableModel, so callers can dereference them untested.
 */
#include "wire/DiceMessage.h"

#include "platform/codec/JsonMapper.h"

using ludo::JsonField;
using ludo::JsonRecordInfo;

bool DiceMessage::Concerns(std::string_view action) {
    return action == "GameStart" || action == "DiceRolled" || action == "Result";
}

std::shared_ptr<DiceMessage> DiceMessage::Read(std::string_view text) {
    auto message = ludo::JsonMapper::Parse<DiceMessage>(text);
    if (!message || !message->responsePacket || !message->responsePacket->tableModel) {
        return nullptr;
    }
    return message;
}

const JsonRecordInfo& DiceMessage::JsonInfo() {
    using R = DiceMessage;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::action>("action"),
        JsonField::Of<&R::responsePacket>("responsePacket"),
        JsonField::Of<&R::diceCommitment>("diceCommitment"),
        JsonField::Of<&R::diceSeed>("diceSeed"),
        JsonField::Of<&R::rollNumber>("rollNumber"),
        JsonField::Of<&R::rollChairId>("rollChairId"),
    };
    // Built once, on the first call; the returned reference stays valid afterwards.
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("DiceMessage", fields);
    return info;
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/codec/JsonRecordInfo.h"
#include "wire/RequestResponseModel.h"

// What a game message says about the fair dice: the records the client knows, and the members a server
// that offers the dice check adds. "GameStart" carries `diceCommitment` (the hex SHA-256 of the secret
// seed), "DiceRolled" the roll's number `rollNumber` and its chair `rollChairId`, and "Result" reveals
// the seed in `diceSeed`. A server that sends none of them leaves these members empty.
struct DiceMessage {
    std::string action;
    std::shared_ptr<RequestResponseModel::TableDetailResponse> responsePacket =
        std::make_shared<RequestResponseModel::TableDetailResponse>();
    std::string diceCommitment;
    std::string diceSeed;
    std::int64_t rollNumber = 0;
    std::int32_t rollChairId = -1;

    // The three actions that carry the dice.
    static bool Concerns(std::string_view action);
    // `text` read as a game message, or null when it is none.
    static std::shared_ptr<DiceMessage> Read(std::string_view text);

    static const ludo::JsonRecordInfo& JsonInfo();
};

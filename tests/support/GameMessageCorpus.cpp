#include "tests/support/GameMessageCorpus.h"

#include <array>
#include <cstdio>
#include <vector>

namespace ludo {

std::string GameMessageCorpus::Guid(unsigned seed) {
    unsigned long long a = 0x9e3779b97f4a7c15ULL * (seed + 1);
    char text[40];
    std::snprintf(text, sizeof text, "%08llx-%04llx-4%03llx-a%03llx-%012llx", a >> 32, (a >> 16) & 0xffff,
                  (a >> 4) & 0xfff, (a >> 8) & 0xfff, (a * 31) & 0xffffffffffffULL);
    return text;
}

std::string GameMessageCorpus::Avatar(unsigned seed) {
    return "https://cdn.quorvel-games.example/avatars/" + std::to_string(5100231 + 37 * seed) + ".png";
}

std::shared_ptr<GameMessageCorpus::Model::Response> GameMessageCorpus::Envelope(const std::string& action,
                                                                                std::int64_t timeStamp,
                                                                                std::int64_t et,
                                                                                const std::string& tableId) {
    auto r = std::make_shared<Model::Response>();
    r->errorCode = 0;
    r->success = true;
    r->timeStamp = timeStamp;
    r->action = action;
    r->et = et;
    r->responsePacket->tableId = tableId;
    r->responsePacket->templateId = Guid(11);
    return r;
}

void GameMessageCorpus::FillTable(Model::TableModel& table, const char* status, bool strategy) {
    table.diceNumber = 5;
    table.roundCompleted = 14;
    table.completedTimeInSeconds = 412.5f;
    table.gameSessionId = "LD-20261230-" + Guid(3).substr(0, 8);
    table.gamePoolPrize = 360;
    table.tableStatus = status;
    auto& config = *table.tableConfig;
    config.turnTime = 15;
    config.playerCount = 4;
    config.totalNumberOfWinners = 2;
    config.limitValue = strategy ? 24 : 30;
    config.betAmount = 100;
    config.feeAmount = 10;
    config.limit = strategy ? "StrategyMode" : "TurnLimit";
    config.everyWinnerWinningPercentage = {70, 30};
    table.customTimer->counter = 10;
    table.tableTurnTimer->counter = 15;
    table.tableTurnTimer->countDown = 11;
    for (int i = 0; i < 4; ++i) {
        auto& chair = *table.chairs[static_cast<std::size_t>(i)];
        chair.index = i;
        chair.countScore = 37 + 11 * i;
        chair.autoPlayCount = i == 2 ? 1 : 0;
        chair.playerStatus = i == 1 ? "DiceTurn" : "TokenPlayed";
        chair.playerModel->playerId = Guid(100 + static_cast<unsigned>(i));
        chair.playerModel->avatar = Avatar(200 + static_cast<unsigned>(i));
        chair.playerModel->userName = kNames[i][0];
        chair.playerModel->playerName = kNames[i][1];
        for (int t = 0; t < 4; ++t) {
            auto token = std::make_shared<Model::TokenList>();
            token->tokenIndex = t;
            token->tokenPosition = (t * 13 + i * 7) % 58 - 1;
            token->tokenScore = token->tokenPosition + 1;
            chair.tokenList.push_back(token);
        }
        if (strategy) {
            std::vector<std::int32_t> dice;
            for (int d = 0; d < 60; ++d) {
                dice.push_back((d * 5 + i * 3) % 6 + 1);
            }
            chair.preDefinedStrategyDiceMoves = dice;
        }
    }
    table.firstToActChairId = 0;
    table.lastToActChairId = 3;
}

void GameMessageCorpus::FillTemplate(Model::Template& table) {
    table.playerCount = 4;
    table.betAmount = 100;
    table.feeAmount = 10;
}

void GameMessageCorpus::AddTokenMovements(Model::TableModel& table) {
    for (const auto& [chair, token, from, to] :
         {std::array<int, 4>{1, 2, 17, 22}, std::array<int, 4>{3, 0, 35, -1}}) {
        auto move = std::make_shared<Model::TokenMovement>();
        move->chairIndex = chair;
        move->tokenIndex = token;
        move->tokenLastPosition = from;
        move->tokenPosition = to;
        move->tokenScore = to + 1;
        table.tokenMovements.push_back(move);
    }
}

}  // namespace ludo

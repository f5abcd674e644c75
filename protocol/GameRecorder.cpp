#include "protocol/GameRecorder.h"

#include <chrono>
#include <cstdio>

#include "app/GameManager.h"
#include "platform/Log.h"
#include "protocol/HandHistory.h"

namespace {

using Model = RequestResponseModel;

HandHistory::Dice DiceRecordOf(const DiceCheck::Verdict& verdict) {
    HandHistory::Dice dice;
    switch (verdict.outcome) {
        case DiceCheck::Outcome::NotOffered:
            dice.outcome = "none";
            break;
        case DiceCheck::Outcome::Verified:
            dice.outcome = "verified";
            break;
        case DiceCheck::Outcome::Mismatch:
            dice.outcome = "mismatch";
            break;
        case DiceCheck::Outcome::Incomplete:
            dice.outcome = "incomplete";
            break;
    }
    dice.reason = verdict.reason;
    dice.commitment = verdict.commitment;
    dice.seed = verdict.seed;
    dice.rollsChecked = verdict.rollsChecked;
    dice.rollsMissing = verdict.rollsMissing;
    return dice;
}

}  // namespace

std::string GameRecorder::MessageLine(double at, const std::string& text) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", at);
    // A line break can stand in a JSON text only as white space; a trace line must not hold one.
    std::string body = text;
    for (char& c : body) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return std::string("{\"t\":") + time + ",\"kind\":\"message\",\"body\":" + body + "}\n";
}

void GameRecorder::Begin(double now) {
    journal_.clear();
    start_ = now;
    open_ = true;
    finished_ = false;
    truncated_ = false;
    moves_ = 0;
    played_ = false;
}

void GameRecorder::Take(const std::string& action, const std::string& text, double now,
                        const Model::Response& state) {
    // After a result, the next message (a new round's waiting, a new game's start) opens a new journal.
    if (!open_ || finished_) {
        Begin(now);
    }
    // The table detail names the mode that a start may leave out.
    if (DiceMessage::Concerns(action) || action == "TableDetail") {
        if (auto message = DiceMessage::Read(text)) {
            dice_.Take(*message);
        }
    }
    if (action == "TokenPlayed") {
        ++moves_;
    }
    played_ = played_ || action == "GameStart" || action == "DiceRolled" || action == "TokenPlayed";
    std::string line = MessageLine(now - start_, text);
    // The result always goes in, so that a game cut short still replays to its end.
    if (journal_.size() + line.size() > kMaxJournalBytes && action != "Result") {
        truncated_ = true;
    } else {
        journal_ += line;
    }
    if (action == "Result") {
        finished_ = true;
        // A result without any play before it is one already kept: delivered again, or the answer to the
        // table detail a reconnect asks for.
        if (!historyFolder.empty() && played_) {
            Store(state);
        }
    }
}

void GameRecorder::Store(const Model::Response& state) {
    HandHistory::Game game;
    game.endedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    if (const GameManager* root = GameManager::Instance; root != nullptr && root->gameInfo_responnse) {
        game.playerId = root->gameInfo_responnse->playerId;
    }
    game.moves = moves_;
    game.truncated = truncated_;
    *game.dice = DiceRecordOf(dice_.Check());
    if (const auto& packet = state.responsePacket) {
        game.tableId = packet->tableId;
        game.templateId = packet->templateId;
        if (const auto& table = packet->tableModel) {
            game.gameSessionId = table->gameSessionId;
            game.gamePoolPrize = table->gamePoolPrize;
            if (const auto& config = table->tableConfig) {
                game.mode = config->limit;
                game.playerCount = config->playerCount;
                game.betAmount = config->betAmount;
                game.feeAmount = config->feeAmount;
            }
            for (const auto& chair : table->chairs) {
                if (chair && chair->playerModel && !chair->playerModel->playerId.empty()) {
                    game.seats.push_back(std::make_shared<Model::PlayerModel>(*chair->playerModel));
                }
            }
            for (const auto& entry : table->winnerPlayerList) {
                if (entry) {
                    game.standing.push_back(std::make_shared<Model::WinnerPlayerList>(*entry));
                }
            }
        }
    }
    std::string error;
    if (HandHistory(historyFolder).Store(game, journal_, &error)) {
        lastStored_ = game.id;
    } else {
        ludo::Log::Warning("The game could not be kept in the hand history: " + error);
    }
}

/*
 * Follows a game through its JSON messages: OnMessage parses one, chooses a case by its action,
 * gathers the lines to show in a local list and hands them to the printer last. The move count and
 * the finished flag are guarded by lock_, so another thread can poll Moves and Finished while
 * messages arrive. The printer is called without the lock held.
 */
#include "client/GameProgress.h"

#include <algorithm>
#include <vector>

#include "app/Functions.h"
#include "wire/RequestResponseModel.h"

namespace {

using Model = RequestResponseModel;

// Falls back from the player name to the user name and then to the chair's index, so the result is
// never empty.
std::string NameOf(const Model::Chair& chair) {
    if (chair.playerModel) {
        if (!chair.playerModel->playerName.empty())
            return chair.playerModel->playerName;
        if (!chair.playerModel->userName.empty())
            return chair.playerModel->userName;
    }
    return "chair " + std::to_string(chair.index);
}

const Model::Chair* ChairWithIndex(const Model::TableModel& table, int index) {
    for (const auto& chair : table.chairs) {
        if (chair && chair->index == index)
            return chair.get();
    }
    return nullptr;
}

// The statuses are the outer loop, so a chair about to roll wins over one about to move, wherever
// they sit: with chair 0 in "TokenTurn" and chair 2 in "DiceTurn" the result is chair 2. Null when
// no chair has either status.
const Model::Chair* ChairInTurn(const Model::TableModel& table) {
    for (const char* status : {"DiceTurn", "TokenTurn"}) {
        for (const auto& chair : table.chairs) {
            if (chair && chair->playerStatus == status)
                return chair.get();
        }
    }
    return nullptr;
}

}  // namespace

bool GameProgress::Finished() const {
    std::lock_guard lock(lock_);
    return finished_;
}

int GameProgress::Moves() const {
    std::lock_guard lock(lock_);
    return moves_;
}

void GameProgress::OnMessage(const std::string& json) {
    auto message = TzCommon::Functions::ToObj_FromJson<Model::Response>(json);
    // The cases below read the table without checking it again. A message that has none is ignored
    // whatever its action, so even a "Result" without a table leaves finished_ as it was.
    if (!message || !message->responsePacket || !message->responsePacket->tableModel) {
        return;
    }
    const Model::TableDetailResponse& packet = *message->responsePacket;
    const Model::TableModel& table = *packet.tableModel;
    const std::string& action = message->action;
    std::vector<std::string> lines;
    if (action == "GameStart") {
        std::string names;
        for (const auto& chair : table.chairs) {
            if (chair && chair->playerStatus != "None")
                names += (names.empty() ? "" : ", ") + NameOf(*chair);
        }
        lines.push_back("game started: " + names);
    } else if (action == "DiceRolled") {
        const Model::Chair* chair = ChairInTurn(table);
        lines.push_back((chair ? NameOf(*chair) : std::string("someone")) + " rolled " +
                        std::to_string(table.diceNumber));
    } else if (action == "TokenPlayed") {
        {
            // Counts the message, not its movements: one "TokenPlayed" with three movements adds
            // one to moves_ and prints three lines.
            std::lock_guard lock(lock_);
            ++moves_;
        }
        for (const auto& move : table.tokenMovements) {
            if (!move)
                continue;
            const Model::Chair* chair = ChairWithIndex(table, move->chairIndex);
            lines.push_back((chair ? NameOf(*chair) : "chair " + std::to_string(move->chairIndex)) +
                            " moved token " + std::to_string(move->tokenIndex) + " from " +
                            std::to_string(move->tokenLastPosition) + " to " +
                            std::to_string(move->tokenPosition));
        }
    } else if (action == "InfoMessage" && packet.whoLeftGameChairId >= 0) {
        // A negative id means that nobody left, and such a message prints nothing.
        const Model::Chair* chair = ChairWithIndex(table, packet.whoLeftGameChairId);
        lines.push_back((chair ? NameOf(*chair) : "chair " + std::to_string(packet.whoLeftGameChairId)) +
                        " is knocked out");
    } else if (action == "Result") {
        auto winners = table.winnerPlayerList;
        // The comparator dereferences both of its arguments, so the null entries have to go before
        // the sort. The list is a copy, and the parsed message keeps its own order.
        std::erase(winners, nullptr);
        std::stable_sort(winners.begin(), winners.end(), [](const auto& a, const auto& b) {
            return a->winningPosition < b->winningPosition;
        });
        lines.push_back("final standing:");
        for (const auto& w : winners) {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.2f", w->winningAmount);
            lines.push_back("  " + std::to_string(w->winningPosition) + ". " +
                            (w->playerName.empty() ? w->userName : w->playerName) + "  score " +
                            w->countScore + "  won " + amount);
        }
        // The lock ends with this block, before the printing below, so a poller may see Finished
        // turn true shortly before the standing is printed.
        std::lock_guard lock(lock_);
        finished_ = true;
    }
    // Runs on the thread that delivered the message. With the lock released, a printer may itself
    // call Moves or Finished without blocking on it.
    for (const auto& line : lines)
        printer_(line);
}

/*
 * Routes one merged message to what the player sees. Dispatch first lets HandleFailure consume
 * failures and exits, then feeds the silence watchdog, and at last picks the info notice, the
 * lobby actions or the table's events; TableEvent passes on what it does not handle to GameEvent.
 * Awaited handlers run one after another, while WaitingForGame and the recovery methods are plain
 * calls that start the board's and the screen's routines on the owner. The paths share the seat
 * and game flags of GameManager::Instance, which Dispatch has checked for null, and the owner's
 * back-button flag.
 */
#include "protocol/GameEventDispatcher.h"

#include <charconv>
#include <utility>

#include "app/GameManager.h"
#include "platform/Log.h"
#include "platform/engine/Guarded.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GameScreenView.h"

namespace {

using Model = RequestResponseModel;

void DebugLog(const char* text) {
    if (GameManager::Debugging()) {
        ludo::Log::Info(text);
    }
}

GameManager::GameInfo_Response* Launch() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameInfo_responnse.get() : nullptr;
}

Model::TableModel* TableOf(const Model::Response& message) {
    return message.responsePacket ? message.responsePacket->tableModel.get() : nullptr;
}

// Nothing counts as ours while the launch record is missing. LobbyAction writes the record's table
// id on GetTableDetails, and from then on messages with that id pass.
bool OurTable(const Model::Response& message) {
    const auto* launch = Launch();
    return launch != nullptr && message.responsePacket && message.responsePacket->tableId == launch->tableId;
}

// The amount as plain decimal text: shortest form, no trailing zeros, no currency sign.
std::string PrizeText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsLobbyAction(const std::string& action) {
    return action == "MatchingTime" || action == "PoolCountUpdate" || action == "JoinTemplatePool" ||
           action == "GetTableDetails" || action == "UnJoinTemplatePool" || action == "Unauthorised Access";
}

// Actions the screen never acts on.
bool IsIgnored(const std::string& action) {
    return action == "WalletDetail" || action == "SendMessage" || action == "MessageReceived" ||
           action == "RollDice";
}

}  // namespace

ludo::Routine GameEventDispatcher::Dispatch(State message) {
    if (GameManager::Instance == nullptr || !message || !message->responsePacket) {
        co_return;
    }
    // Locked once for the whole routine: the shared pointers keep board and screen alive across
    // the waits, and either may be null, which the handlers check.
    const Parts parts{owner_.gamePlay.lock(), owner_.playerJoining.lock()};
    const std::string action = message->action;
    // Decided before the first wait: the paths that change the launch table end right after.
    const bool ours = OurTable(*message);
    if (HandleFailure(*message, ours)) {
        co_return;
    }
    // Only traffic of our own table proves that table alive, so other tables' messages and those
    // HandleFailure took leave the timer as it is.
    if (ours) {
        ResetSilenceWatchdog(*message);
    }
    // Tested before the error code, so our table's notice is shown even with a nonzero code.
    // Another table's InfoMessage falls through and ends without effect, as the last branch needs
    // ours too.
    if (action == "InfoMessage" && ours) {
        co_await InfoMessage(message, parts);
    } else if (message->errorCode != 0) {
        co_return;
    } else if (IsLobbyAction(action)) {
        co_await LobbyAction(message, parts);
    } else if (!IsIgnored(action) && ours && !owner_.IsDestroyed()) {
        co_await TableEvent(message, parts);
    }
}

// The order of the tests decides. LeaveTable is consumed even when it succeeded, though only our
// table's makes the client leave. Code 2 alerts whatever the success flag says. A success with
// another code, say 5, returns false here and is dropped by Dispatch unless it is our InfoMessage.
bool GameEventDispatcher::HandleFailure(const Response& message, bool ours) {
    // Runs when the player answers, after this call has returned, so it captures nothing of the
    // message, and Guarded ties it to the owner.
    const auto disconnectOnOk = ludo::Guarded(&owner_, [this](bool ok) {
        if (ok) {
            owner_.DisconnectApp();
        }
    });
    if (message.action == "LeaveTable") {
        if (ours) {
            owner_.DisconnectApp();
        }
        return true;
    }
    if (message.errorCode == 2) {
        view_.AlertWithOk(message.message, disconnectOnOk);
        return true;
    }
    if (message.success) {
        return false;
    }
    const std::string& text = message.message;
    if (text == "Unauthorised Access") {
        view_.AlertWithOk(text, ludo::Guarded(&owner_, [this](bool ok) {
                              if (ok) {
                                  owner_.UnAuthorizedApp();
                              }
                          }));
    } else if (text == "Invalid table selection.") {
        // The answer is ignored: closing this alert disconnects either way, while the other alerts
        // here act only on OK.
        view_.AlertWithOk(text, ludo::Guarded(&owner_, [this](bool) { owner_.DisconnectApp(); }));
    } else if (text == "You are already on this table.") {
        view_.HideAlert();
    } else {
        view_.AlertWithOk(text, disconnectOnOk);
    }
    return true;
}

// A table with a custom timer gets its counter plus 20, so a counter of 15 gives 35; without one
// the value is 60. Nothing is set when the request component is missing.
void GameEventDispatcher::ResetSilenceWatchdog(const Response& message) {
    GamePlayRequest* sender = owner_.Request();
    if (sender == nullptr) {
        return;
    }
    const auto* table = TableOf(message);
    if (table != nullptr && table->customTimer) {
        sender->Update_Time(static_cast<float>(table->customTimer->counter) + 20);
    } else {
        sender->Update_Time(60);
    }
}

ludo::Routine GameEventDispatcher::InfoMessage(State message, Parts parts) {
    if (owner_.services.ShowNotice) {
        co_await owner_.services.ShowNotice(message->responsePacket->messageModel);
    }
    if (parts.board) {
        co_await parts.board->KnowOut(message);
    }
    // Only the server's own title, typographic apostrophe included, means the game ended level. The
    // state is read again: other messages may have been merged while the notice ran.
    const auto& packet = message->responsePacket;
    if (packet && packet->messageModel && packet->messageModel->messageTitle == "It\u2019s a tie!") {
        owner_.AskTableDetail();
    }
}

// These run without the our-table test, since a pool message may come before the launch record
// knows its table. Only messages with success set and a zero error code get here.
ludo::Routine GameEventDispatcher::LobbyAction(State message, Parts parts) {
    const std::string& action = message->action;
    const auto& packet = message->responsePacket;
    if (action == "MatchingTime") {
        DebugLog("MatchingTime");
    } else if (action == "PoolCountUpdate") {
        owner_.isBackBtn = true;
        DebugLog("PoolCountUpdate");
        view_.ShowMatchmaking(true);
        if (parts.screen) {
            co_await parts.screen->PoolCountUpdate(message);
        }
    } else if (action == "JoinTemplatePool") {
        owner_.isBackBtn = true;
        GameManager::Instance->template_ = packet->template_;
        DebugLog("JoinPolGame");
        view_.ShowMatchmaking(true);
        if (parts.screen) {
            co_await parts.screen->ShowTemplateData(message);
        }
    } else if (action == "GetTableDetails") {
        if (!packet->tableId.empty()) {
            if (auto* launch = Launch()) {
                // From here on OurTable accepts this table's messages, so the id is stored before
                // the channel is created and deliveries for it can come.
                launch->tableId = packet->tableId;
            }
            owner_.CreatePublicChannel();
        }
    } else if (action == "UnJoinTemplatePool") {
        const auto* launch = Launch();
        if (launch != nullptr && packet->templateId == launch->templateId) {
            owner_.UnJoinApp();
        }
    } else {
        view_.AlertWithOkAndClose(message->message, ludo::Guarded(&owner_, [this](bool ok) {
                                      if (ok) {
                                          owner_.UnAuthorizedApp();
                                      }
                                  }));
    }
}

// A table that has already finished a game is left, and the event is still handled.
ludo::Routine GameEventDispatcher::TableEvent(State message, Parts parts) {
    auto* root = GameManager::Instance;
    // A copy, because SeatTaken compares it again after waiting for ShowData, by when another
    // message may have changed the shared state's action. GameEvent also takes it by reference,
    // and it lives in this routine's frame until that wait ends.
    const std::string action = message->action;
    const auto* table = TableOf(*message);
    if (table != nullptr && table->playedGameCount > 0) {
        owner_.DisconnectApp();
    }
    if (action == "LeaveSeat") {
        root->isSeatTaken = false;
    } else if (action == "SeatTaken" || action == "TakeSeat") {
        view_.ClearOverlay();
        root->gameisStart = false;
        if (action == "SeatTaken") {
            if (parts.screen) {
                co_await parts.screen->ShowData(message);
            }
        } else {
            view_.ShowMatchmaking(true);
        }
        if (parts.board && action == "SeatTaken") {
            co_await parts.board->SeatTakenCallback(message);
        } else if (parts.board) {
            co_await parts.board->TakeSeatCallback(message);
        }
    } else if (action == "WaitingForPlayer") {
        owner_.isBackBtn = false;
        view_.ClearOverlay();
        if (parts.board) {
            co_await parts.board->WaitingForGameCallback(message);
        }
    } else if (action == "WaitingForGame") {
        WaitingForGame(message, parts);
    } else if (action == "SeatLeaved") {
        if (parts.board) {
            co_await parts.board->SeatLeavedCallback(message);
        }
        // Looked up again after the wait, since the table found at the start may have been
        // replaced meanwhile. The screen is refilled only if the table is now waiting for a
        // player.
        const auto* now = TableOf(*message);
        if (now != nullptr && now->tableStatus == "WaitingForPlayer" && parts.screen) {
            co_await parts.screen->ShowData(message);
        }
    } else if (action == "TableDetail") {
        TableDetailRecovery(message, parts);
    } else {
        co_await GameEvent(action, message, parts);
    }
}

void GameEventDispatcher::WaitingForGame(const State& message, const Parts& parts) {
    owner_.isBackBtn = false;
    view_.ClearOverlay();
    view_.ShowMatchmaking(true);
    const auto* table = TableOf(*message);
    if (parts.screen) {
        if (table != nullptr && table->customTimer) {
            parts.screen->GameStartEvent(table->customTimer->countDown, PrizeText(table->gamePoolPrize),
                                         table->showEntryFireCrackers);
        } else {
            // Without a timer the countdown starts from 15 with a prize of "0", even if the table
            // carries a pool prize.
            parts.screen->GameStartEvent(15, "0", table != nullptr && table->showEntryFireCrackers);
        }
    }
    if (parts.board) {
        parts.board->SetResultVisible(false);
        owner_.StartRoutine(parts.board->WaitingForGameCallback(message));
    }
}

// The game itself: its start, the turns and the result; any other action does nothing.
ludo::Routine GameEventDispatcher::GameEvent(const std::string& action, State message, Parts parts) {
    auto* root = GameManager::Instance;
    const auto& board = parts.board;
    if (action == "GameStart") {
        owner_.isBackBtn = false;
        view_.ClearOverlay();
        view_.SetSessionLabel(*message);
        root->gameisStart = true;
        if (board) {
            co_await board->GameStartCallback(message);
            co_await board->WaitingForGameCallback(message);
            co_await board->ShowPoolPrize(message, true);
        }
    } else if (action == "DiceTurn" || action == "DiceRolled" || action == "TokenTurn" ||
               action == "TokenPlayed") {
        owner_.isBackBtn = true;
        view_.ClearOverlay();
        if (action == "DiceTurn") {
            view_.SetSessionLabel(*message);
        }
        root->gameisStart = true;
        view_.ShowMatchmaking(false);
        if (!board) {
            co_return;
        }
        if (action == "DiceTurn") {
            co_await board->DiceTurnCallback(message);
        } else if (action == "DiceRolled") {
            co_await board->DiceRolledCallback(message);
        } else if (action == "TokenTurn") {
            co_await board->TokenTurnCallback(message);
        } else {
            co_await board->TokenPlayedCallback(message);
        }
    } else if (action == "Result") {
        owner_.isBackBtn = true;
        view_.ClearOverlay();
        view_.StopAllSound();
        root->gameisStart = false;
        root->isSeatTaken = false;
        view_.ShowMatchmaking(false);
        if (board) {
            co_await board->ResultCallback(message);
        }
    }
}

// How the whole screen is rebuilt after joining, reconnecting or coming back from the background.
void GameEventDispatcher::TableDetailRecovery(const State& message, const Parts& parts) {
    auto* root = GameManager::Instance;
    const auto* table = TableOf(*message);
    if (table == nullptr) {
        // No table in the state: show the waiting screen without clearing the overlay, and still
        // create the channel, as the other paths do at the end.
        ShowWaiting(message, parts, false);
        owner_.CreatePublicChannel();
        return;
    }
    view_.SetSessionLabel(*message);
    const std::string status = table->tableStatus;
    if (status == "None") {
        ShowWaiting(message, parts, false);
    } else if (status == "WaitingForPlayer") {
        ShowWaiting(message, parts, true);
    } else if (status == "WaitingForGame" || status == "GameRunning") {
        RecoverRunningGame(message, parts);
    } else if (status == "Turn") {
        view_.ClearOverlay();
        root->gameisStart = true;
        view_.ShowMatchmaking(false);
        if (parts.board) {
            owner_.StartRoutine(parts.board->ShowDetailTurn(message));
        }
    } else if (status == "Result") {
        view_.BlankSessionLabel();
        root->gameisStart = false;
        root->isSeatTaken = false;
        view_.ClearOverlay();
        // The state came as TableDetail; it is renamed before the routine starts, so that
        // ResultCallback receives the action a live Result message would carry.
        message->action = "Result";
        view_.StopAllSound();
        view_.ShowMatchmaking(false);
        if (parts.board) {
            owner_.StartRoutine(parts.board->ResultCallback(message));
        }
    } else if (parts.board) {
        // Any other status changes no flag or panel here; without a board it only sets the session
        // label and creates the channel.
        owner_.StartRoutine(parts.board->ControlPlayer(message, false));
    }
    owner_.CreatePublicChannel();
}

void GameEventDispatcher::RecoverRunningGame(const State& message, const Parts& parts) {
    const auto* table = TableOf(*message);
    view_.ClearOverlay();
    view_.BlankSessionLabel();
    GameManager::Instance->gameisStart = true;
    if (parts.board) {
        // Started, not awaited, as is WaitingForGameCallback below, so the second does not wait
        // for the first to finish, unlike in GameEvent.
        owner_.StartRoutine(parts.board->GameStartCallback(message));
    }
    view_.ShowMatchmaking(true);
    // The matchmaking panel, shown just above, stays only while the table has a timer and the
    // screen is missing, not all ready, or reports IsPush. With all ready and no push it is
    // hidden, and without a timer too. The caller has checked that the table exists.
    if (parts.screen && parts.screen->IsAllReady() && !parts.screen->IsPush()) {
        view_.ShowMatchmaking(false);
    } else if (table->customTimer) {
        if (parts.screen) {
            parts.screen->GameStartEvent_(table->customTimer->countDown, PrizeText(table->gamePoolPrize),
                                          table->showEntryFireCrackers);
        }
    } else {
        view_.ShowMatchmaking(false);
    }
    if (parts.board) {
        parts.board->SetResultVisible(false);
        owner_.StartRoutine(parts.board->WaitingForGameCallback(message));
    }
}

// Two cases share this. For a missing table or status None the overlay stays and the board gets
// TableDetailCallback; when waiting for a player the overlay is cleared and the board gets
// WaitingForGameCallback.
void GameEventDispatcher::ShowWaiting(const State& message, const Parts& parts, bool waitingForPlayer) {
    view_.BlankSessionLabel();
    if (waitingForPlayer) {
        view_.ClearOverlay();
    }
    view_.ShowMatchmaking(true);
    if (parts.screen) {
        parts.screen->SetEnabled(true);
        owner_.StartRoutine(parts.screen->ShowData(message));
    }
    if (parts.board) {
        owner_.StartRoutine(waitingForPlayer ? parts.board->WaitingForGameCallback(message)
                                             : parts.board->TableDetailCallback(message));
    }
}

// Called again and again by the owner's timer, so each step must bear repeating: while the status
// is Turn it hides the panel and the countdown and switches the spinner sound off every time, and
// otherwise it returns without a change.
void GameEventDispatcher::TurnStart() {
    const auto* table = TableOf(*owner_.gameData);
    if (table == nullptr || table->tableStatus != "Turn") {
        return;
    }
    view_.ShowMatchmaking(false);
    if (ludo::ViewObject* countDown = owner_.countDown_Obj.Get()) {
        countDown->SetActive(false);
    }
    if (owner_.services.Spinner_sound) {
        owner_.services.Spinner_sound(false);
    }
}

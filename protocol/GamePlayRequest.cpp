/*
 * Turns the player's actions at a table into JSON requests for the broker session. Most go through
 * SendWhileOpen, which drops them once GameManager's leaving flags are set; Standard then fills in
 * the launch ids, and Send serializes the result and passes it to GamePlayCommunication. Dice
 * rolls and token moves take one more step, SendMove, which reports a lost request. Table details
 * go through SendTableDetail, which announces the question before asking it. Update_Time arms a
 * countdown that Update runs down frame by frame; when it ends, TimeGape asks for the detail
 * repeatedly until Update_Time is called again.
 */
#include "protocol/GamePlayRequest.h"

#include <string_view>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "platform/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayCommunication.h"

namespace {

// Null while there is no GameManager or it holds no launch record. The pointer is borrowed from
// GameManager, so use it at once and fetch it again after a wait.
const GameManager::GameInfo_Response* Launch() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameInfo_responnse.get() : nullptr;
}

bool HasLaunchTable() {
    const auto* launch = Launch();
    return launch != nullptr && !launch->tableId.empty();
}

// A screen that opens again is no longer leaving.
void ClearLeaving() {
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->isClose = false;
        GameManager::Instance->isBack = false;
    }
}

}  // namespace

void GamePlayRequest::Awake() {
    isPreview = false;
    ClearLeaving();
}

void GamePlayRequest::OnEnable() {
    ClearLeaving();
}

void GamePlayRequest::OnDisable() {
    if (StopAllSound) {
        StopAllSound();
    }
    UnSubscribe_Preview();
}

void GamePlayRequest::OnApplicationQuit() {
    if (StopAllSound) {
        StopAllSound();
    }
}

// A missing GameManager counts as closed, so gated requests also stop when the root object is
// gone.
bool GamePlayRequest::IsClosed() {
    return GameManager::Instance == nullptr || GameManager::Instance->isClose ||
           GameManager::Instance->isBack;
}

// The lookup is repeated on each call until it finds the component. The result can still be null,
// so callers test it.
GamePlayCommunication* GamePlayRequest::Communication() {
    if (!communication) {
        if (auto* found = Object().GetComponent<GamePlayCommunication>()) {
            communication = ludo::MakeHandle(found);
        }
    }
    return communication.Get();
}

// Missing launch data leaves fields at their defaults instead of failing. At most one of tableId
// and templateId is filled; Target::None fills neither, but the token and client id still go in.
RequestResponseModel::GamePlayRequest GamePlayRequest::Standard(const std::string& action, Target target) {
    RequestResponseModel::GamePlayRequest request;
    request.action = action;
    if (const auto* launch = Launch()) {
        if (launch->authorization) {
            request.authorization = launch->authorization->accessToken;
        }
        request.clientId = launch->clientId;
        if (target == Target::Table) {
            request.tableId = launch->tableId;
        } else if (target == Target::Template) {
            request.templateId = launch->templateId;
        }
    }
    if (GameManager::Instance != nullptr) {
        request.uniqueToken = GameManager::Instance->Guid;
    }
    return request;
}

// The session logs a closed channel by its own words; this line says which request it cost.
GamePlayRequest::Outcome GamePlayRequest::Send(const RequestResponseModel::GamePlayRequest& request) {
    auto* sender = Communication();
    if (sender == nullptr) {
        // This is NotSent rather than Lost: SendMove answers Lost by calling the same sender, and
        // here there is none.
        return Outcome::NotSent;
    }
    if (sender->SendRequest(TzCommon::Functions::ToJsonString(request))) {
        return Outcome::Handed;
    }
    ludo::Log::Warning("The request \"" + request.action + "\" was lost: the broker session is down");
    return Outcome::Lost;
}

void GamePlayRequest::Disconnect() {
    if (auto* sender = Communication()) {
        sender->DisconnectApp();
    }
}

GamePlayRequest::Outcome GamePlayRequest::SendWhileOpen(
    const char* logText, const char* action, Target target,
    const std::function<void(RequestResponseModel::GamePlayRequest&)>& fill) {
    if (IsClosed()) {
        return Outcome::NotSent;
    }
    GameManager::DebugLog(logText);
    auto request = Standard(action, target);
    // Runs after Standard, so it can add to or replace the standard fields, and before Send
    // serializes them.
    if (fill) {
        fill(request);
    }
    return Send(request);
}

void GamePlayRequest::SendMove(const char* logText, const char* action,
                               const std::function<void(RequestResponseModel::GamePlayRequest&)>& fill) {
    // Only a request lost on a down session needs recovery. One dropped because the player is
    // leaving ends here too.
    if (SendWhileOpen(logText, action, Target::Table, fill) != Outcome::Lost) {
        return;
    }
    if (auto* sender = Communication()) {
        sender->MoveLost();
    }
}

void GamePlayRequest::SendTableDetail(const char* logText) {
    GameManager::DebugLog(logText);
    if (auto* sender = Communication()) {
        // Must come before Send, so that even a quick answer finds the client already expecting
        // it.
        sender->ExpectTableDetail();
    }
    Send(Standard("TableDetail", Target::Table));
}

void GamePlayRequest::TableDetail() {
    if (!IsClosed() && HasLaunchTable()) {
        SendTableDetail("Table Detail ...");
    }
}

ludo::Routine GamePlayRequest::TableDetail_0() {
    co_await ludo::Wait(1);
    // Checked after the wait, because the player may have begun to leave in the meantime.
    if (!IsClosed() && HasLaunchTable()) {
        SendTableDetail("Table Detail ...0");
    }
}

// The watchdog and the board's mode counter must reach the server even while the player is leaving, so
// that a table that went quiet still reports its end.
void GamePlayRequest::TableDetail_1() {
    if (HasLaunchTable()) {
        SendTableDetail("Table Detail ...1");
    }
}

void GamePlayRequest::Subscribe_Preview() {
    isPreview = true;
    Send(Standard("Subscribe", Target::Table));
}

// Sends only after Subscribe_Preview has set the flag, and clears it first, so a later OnDisable
// does not send a second one. It skips the IsClosed test, so it still goes out when the screen is
// disabled while leaving.
void GamePlayRequest::UnSubscribe_Preview() {
    const auto* launch = Launch();
    if (!isPreview || launch == nullptr || launch->clientId.empty()) {
        return;
    }
    isPreview = false;
    Send(Standard("UnSubscribe", Target::Table));
}

void GamePlayRequest::Pong() {
    SendWhileOpen("Ping Pong Game ...", "Pong", Target::Template);
}

void GamePlayRequest::JoinTemplatePool() {
    SendWhileOpen("JoinTemplatePool Game ...", "JoinTemplatePool", Target::Template);
}

void GamePlayRequest::Un_JoinTemplatePool() {
    SendWhileOpen("JoinTemplatePool Game ...", "UnJoinTemplatePool", Target::Template);
}

void GamePlayRequest::GetTableToJoin() {
    SendWhileOpen("Switch Table ...", "GetTableToJoin", Target::Template);
}

void GamePlayRequest::TakeSeat(std::int32_t id) {
    SendWhileOpen("Take Seat ...", "TakeSeat", Target::Table, [id](auto& request) { request.chairId = id; });
}

void GamePlayRequest::RollDice() {
    SendMove("Roll Dice ...", "RollDice");
}

void GamePlayRequest::WalletDetail() {
    SendWhileOpen("Wallet Detail ...", "WalletDetail", Target::None);
}

void GamePlayRequest::LeaveSeat() {
    SendWhileOpen("Leave Seat ...", "LeaveSeat", Target::Table);
}

void GamePlayRequest::SendMessage(const std::string& message) {
    if (!message.empty()) {
        // Capturing by reference works because the fill is called before SendWhileOpen returns.
        SendWhileOpen("Send Message ...", "SendMessage", Target::Table,
                      [&message](auto& request) { request.message = message; });
    }
}

void GamePlayRequest::TokenPlayed(std::int32_t id) {
    SendMove("Token Played ...", "PlayToken", [id](auto& request) { request.tokenIndex = id; });
}

void GamePlayRequest::MatchingTime() {
    if (!IsClosed()) {
        GameManager::DebugLog("Matching Time Game ...");
    }
}

void GamePlayRequest::LeaveTournament() {
    Disconnect();
}

// Leaving by request needs an id to address. For example, "LeaveTable" with an empty tableId
// disconnects directly instead. An action other than the three named here does nothing.
void GamePlayRequest::LeaveGame(const std::string& action) {
    if (IsClosed()) {
        return;
    }
    const auto* launch = Launch();
    if (action == "UnJoinTemplatePool") {
        if (launch != nullptr && !launch->templateId.empty()) {
            Un_JoinTemplatePool();
        } else {
            Disconnect();
        }
    } else if (action == "LeaveTable") {
        if (launch != nullptr && !launch->tableId.empty()) {
            SendWhileOpen("Leave Table ...", "LeaveTable", Target::Table);
        } else {
            Disconnect();
        }
    } else if (action == "NetworkError") {
        Disconnect();
    }
}

void GamePlayRequest::Update_Time(float input) {
    // Ends the repeating chain TimeGape may have started; otherwise it would go on asking
    // alongside the new countdown.
    CancelInvoke("TimeGape");
    timeLeft = input;
    isTime = true;
}

void GamePlayRequest::Update() {
    if (!isTime) {
        return;
    }
    // With an input of 10 and frames of 0.5, twenty updates bring timeLeft to 0 and the
    // twenty-first calls TimeGape. An input of zero or less fires on the next update.
    if (timeLeft > 0) {
        timeLeft -= static_cast<float>(Loop().Times().deltaTime);
    } else {
        // Cleared so that later frames do not call TimeGape again; from here its own Invoke does
        // the repeating.
        isTime = false;
        TimeGape();
    }
}

void GamePlayRequest::TimeGape() {
    // Schedules itself again with a delay of 2 before asking, under the name that Update_Time
    // cancels.
    Invoke("TimeGape", 2, [this] { TimeGape(); });
    TableDetail_1();
}

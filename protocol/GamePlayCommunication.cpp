/*
 * Binds the game screen's life cycle to the broker session and forwards the work to its helpers.
 * Awake makes the session and the default services, OnEnable hooks up the callbacks and Start
 * opens the table, so brokerInTheClear_ must be settled in Awake before the other two read it.
 * Deliveries go through OnMessage_Fun into the intake's hand-off, which the routine begun in Start
 * drains; SetGameData merges a message into gameData and Response has the dispatcher act on it.
 * Reconnecting and leaving are left to table_.
 */
#include "protocol/GamePlayCommunication.h"

#include <span>
#include <utility>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "app/ServerController.h"
#include "platform/Log.h"
#include "platform/RunObserver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "protocol/ChairRotation.h"
#include "protocol/TableStateBounds.h"
#include "protocol/TableStateMerge.h"
#include "protocol/TournamentTables.h"
#include "transport/RabbitMQSession.h"

void GamePlayCommunication::Awake() {
    if (!session) {
        session = std::make_shared<RabbitMQSession>();
        // Only the app's own session crosses the network, with the player's credentials and moves.
        brokerInTheClear_ = TableSession::BrokerInTheClear();
    }
    if (!services.MakeRequestGET) {
        // The request lives as long as this screen: a screen that is gone hears no answer.
        services.MakeRequestGET = [this](const std::string& url, const std::string& authToken,
                                         std::function<void(bool, const std::string&)> callback) {
            StartRoutine(ServerController::MakeRequestGET(url, authToken, std::move(callback)));
        };
    }
    view_.ClearOverlay();
    if (auto* root = GameManager::Instance) {
        root->gameisStart = false;
        root->isSeatTaken = false;
    }
    view_.ShowLoader(true);
    view_.ShowMatchmaking(true);
    // First run after 3, then at intervals of 1. OnDestroy cancels it by this name, so the two
    // strings must match.
    InvokeRepeating("TurnStart", 3, 1, [this] { TurnStart(); });
}

void GamePlayCommunication::OnEnable() {
    // With a broker in the clear nothing is hooked up and the connection is not marked as started;
    // Start then refuses instead of opening the table.
    if (!session || brokerInTheClear_) {
        return;
    }
    // Deliveries arrive on the broker's thread; a delivery on its way while this screen goes reaches
    // nothing once the screen is destroyed.
    session->SetMessageCallback(ludo::GuardedFromAnyThread(
        *this, Loop().Posts(),
        [this](std::vector<std::uint8_t> body, std::string routingKey) { OnMessage_Fun(body, routingKey); }));
    session->SetConnectCallback(ludo::Guarded(this, [this] { OnConnection(); }));
    session->SetConnectionStarted(true);
}

void GamePlayCommunication::OnDisable() {
    if (!session) {
        return;
    }
    // Empty callbacks replace the ones set in OnEnable, so a disabled screen hears neither
    // messages nor connects until it is enabled again.
    session->SetMessageCallback({});
    session->SetConnectCallback({});
    session->SetConnectionStarted(false);
}

void GamePlayCommunication::Start() {
    StartRoutine(FixedUpdates());
    Invoke("SetIndexing", 0.1, [this] { SetIndexing(); });
    if (auto* root = GameManager::Instance) {
        const auto& scene = Loop().Scenes().ActiveScene();
        root->sceneName_ID = scene.Name() + " : " + std::to_string(scene.BuildIndex());
    }
    if (brokerInTheClear_) {
        table_.RefuseBrokerInTheClear();
    } else {
        table_.Open();
    }
}

void GamePlayCommunication::OnDestroy() {
    if (auto* root = GameManager::Instance) {
        root->isBack = true;
    }
    CancelInvoke("TurnStart");
}

void GamePlayCommunication::OnApplicationPause(bool paused) {
    // Only the return to the foreground matters; going into pause does nothing here.
    if (!paused) {
        table_.ComeBack();
    }
}

void GamePlayCommunication::OnMessage_Fun(const std::vector<std::uint8_t>& body,
                                          const std::string& /*routingKey*/) {
    // The span only views body, which is guaranteed to live just for this call, so the hand-off
    // must copy whatever it keeps.
    intake_.HandOff().Deliver(std::span<const std::uint8_t>(body));
}

void GamePlayCommunication::DecompressValue(std::string value) {
    intake_.HandOff().Queue(std::move(value));
}

void GamePlayCommunication::RemoveDataInList(std::int32_t index) {
    intake_.HandOff().RemoveAt(index);
}

ludo::Routine GamePlayCommunication::FixedUpdates() {
    return intake_.Drain();
}

GamePlayCommunication::Intake GamePlayCommunication::ProcessMessage(const std::string& receivedJson) {
    return intake_.Process(receivedJson);
}

// Rotates the argument in place and returns the same object, not a copy.
RequestResponseModel::Response& GamePlayCommunication::GetRearrangePlayer(
    RequestResponseModel::Response& pResponse) {
    ChairRotation::Rotate(pResponse);
    return pResponse;
}

void GamePlayCommunication::SetIndexing() {
    ChairRotation::Number(*gameData);
}

// The numbers of the state are bounded as soon as the message is in it, before anything reads them. One
// fresh table detail per dice turn brings every score back in step.
bool GamePlayCommunication::SetGameData(const std::shared_ptr<RequestResponseModel::Response>& data) {
    const TableStateMerge::Result merged = TableStateMerge::Merge(gameData, data);
    TableStateBounds::Bound(*gameData);
    // Once set, the flag stays set: a later message without a join cannot clear it here.
    isGameJoin = isGameJoin || merged.gameJoined;
    if (merged.scoreDiffers) {
        Invoke("TableDetail", 0.1, [this] { AskTableDetail(); });
    }
    return merged.merged;
}

ludo::Routine GamePlayCommunication::Response(std::shared_ptr<RequestResponseModel::Response> message,
                                              bool /*isTokenTurn*/) {
    return dispatcher_.Dispatch(std::move(message));
}

void GamePlayCommunication::TurnStart() {
    dispatcher_.TurnStart();
}

// The access token is a secret: the logged copy of a request carries it blanked.
bool GamePlayCommunication::SendRequest(const std::string& json) {
    // False without a session or when the session does not take the message; the logging below
    // does not change what the caller is told.
    const bool handed = session && session->SendMessage(json);
    ludo::RunObserver* observer = ludo::RunObserver::Current();
    const bool debugging = GameManager::Debugging();
    // Parsing and writing the request again is only worth it when a log or an observer will read
    // the copy.
    if (debugging || observer != nullptr) {
        const std::string printable = PrintableRequest(json);
        if (debugging) {
            ludo::Log::Info("Request:- " + printable);
        }
        if (observer != nullptr) {
            observer->OnRequest(printable);
        }
    }
    return handed;
}

void GamePlayCommunication::MoveLost() {
    table_.RecoverWhenBack();
}

std::string GamePlayCommunication::PrintableRequest(const std::string& json) {
    // Text that does not parse yields a fixed phrase, never the raw JSON, which could still hold
    // the token.
    auto record = TzCommon::Functions::ToObj_FromJson<RequestResponseModel::GamePlayRequest>(json);
    if (!record) {
        return "(not a request record)";
    }
    record->authorization.clear();
    return TzCommon::Functions::ToJsonString(record);
}

// Both sides must know: the intake's ordering that a table detail is coming, and table_ that one
// was asked for.
void GamePlayCommunication::ExpectTableDetail() {
    intake_.Ordering().ExpectTableDetail();
    table_.TableDetailAsked();
}

// Found on first use and kept as a handle. While the component is missing the result is null and
// the next call looks again, so callers must check it, as AskTableDetail does.
GamePlayRequest* GamePlayCommunication::Request() {
    if (!request) {
        if (auto* found = Object().GetComponent<GamePlayRequest>()) {
            request = ludo::MakeHandle(found);
        }
    }
    return request.Get();
}

void GamePlayCommunication::AskTableDetail() {
    if (GamePlayRequest* sender = Request()) {
        sender->TableDetail();
    }
}

ludo::Routine GamePlayCommunication::FinalSub() {
    return table_.FinalSub();
}

void GamePlayCommunication::CreatePublicChannel() {
    table_.CreatePublicChannel();
}

void GamePlayCommunication::GetTableDetails() {
    table_.GetTableDetails();
}

void GamePlayCommunication::OnConnection() {
    table_.OnConnection();
}

void GamePlayCommunication::TableNot_Reconnect() {
    table_.TableNot_Reconnect();
}

// The four exits differ only in the two flags passed to Leave: this one and UnJoinApp pass true
// and false, UnAuthorizedApp sets the second as well, and DisconnectAppWithReConnect clears both.
void GamePlayCommunication::DisconnectApp() {
    table_.Leave(true, false);
}

void GamePlayCommunication::UnJoinApp() {
    table_.Leave(true, false);
}

void GamePlayCommunication::UnAuthorizedApp() {
    table_.Leave(true, true);
}

void GamePlayCommunication::DisconnectAppWithReConnect() {
    table_.Leave(false, false);
}

void GamePlayCommunication::JoinTournamentRoundWithTableID() {
    table_.JoinTournamentRoundWithTableID();
}

void GamePlayCommunication::ShowRound() {
    if (ludo::TextLabel* label = round_Text.Get()) {
        TournamentTables::ShowRound(round, *label);
    }
}

bool GamePlayCommunication::CheckIamExit(const RequestResponseModel::TournamentDetail& tournamentDetail) {
    return TournamentTables::CheckIamExit(tournamentDetail, round);
}

void GamePlayCommunication::GetTableID(const RequestResponseModel::TournamentDetail& tournamentDetail) {
    // Without a game manager or a launch record there is no record to hand over, so the call does
    // nothing.
    if (GameManager* root = GameManager::Instance; root != nullptr && root->gameInfo_responnse) {
        TournamentTables::GetTableID(tournamentDetail, *root->gameInfo_responnse);
    }
}

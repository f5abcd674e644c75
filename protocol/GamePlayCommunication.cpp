#include "protocol/GamePlayCommunication.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <utility>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "app/ServerController.h"
#include "app/TzConstants.h"
#include "platform/Log.h"
#include "platform/RunObserver.h"
#include "platform/codec/JsonMapper.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "transport/RabbitMQSession.h"
#include "wire/CompressAndDecomperassion.h"
#include "wire/Root_RestApi.h"

namespace {

using Model = RequestResponseModel;

// The line is put together only when it is written.
template <class... Parts>
void DebugLog(const Parts&... parts) {
    if (GameManager::Debugging()) {
        std::string text;
        (text += ... += parts);
        ludo::Log::Info(text);
    }
}

GameManager::GameInfo_Response* Launch() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameInfo_responnse.get() : nullptr;
}

// Neither missing nor empty and longer than two characters: shorter ids are placeholders of the lobby.
bool Usable(const std::string& id) {
    return id.size() > 2;
}

bool LaunchTableUsable() {
    const auto* launch = Launch();
    return launch != nullptr && Usable(launch->tableId);
}

Model::TableModel* TableOf(const Model::Response& message) {
    return message.responsePacket ? message.responsePacket->tableModel.get() : nullptr;
}

// The amount as plain decimal text: shortest form, no trailing zeros, no currency sign.
std::string PrizeText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void SetVisible(const ludo::Handle<ludo::ViewObject>& object, bool visible) {
    if (auto* target = object.Get()) {
        target->SetActive(visible);
    }
}

bool IsPlainNull(const ludo::JsonReadStatus& status) {
    return status.error == "expected a JSON object, got null";
}

}  // namespace

void GamePlayCommunication::Awake() {
    if (!session) {
        session = std::make_shared<RabbitMQSession>();
        // Only the app's own session crosses the network, with the player's credentials and moves.
        const auto* launch = Launch();
        brokerInTheClear_ = TzConstants::HostDeatils::SecureOnly() && launch != nullptr && launch->mq &&
                            !launch->mq->sslEnable;
    }
    if (!services.MakeRequestGET) {
        // The request lives as long as this screen: a screen that is gone hears no answer.
        services.MakeRequestGET = [this](const std::string& url, const std::string& authToken,
                                         std::function<void(bool, const std::string&)> callback) {
            StartRoutine(ServerController::MakeRequestGET(url, authToken, std::move(callback)));
        };
    }
    ClearOverlay();
    if (auto* root = GameManager::Instance) {
        root->gameisStart = false;
        root->isSeatTaken = false;
    }
    ShowLoader(true);
    ShowMatchmaking(true);
    InvokeRepeating("TurnStart", 3, 1, [this] { TurnStart(); });
}

void GamePlayCommunication::OnEnable() {
    if (!session || brokerInTheClear_) {
        return;
    }
    // The delivery thread may still be inside the callback while this object goes; the weak reference
    // keeps the object alive for that one call and refuses calls after it. That reference may then be
    // the last one, and the object must not be destroyed on the delivery thread, so the main loop takes
    // it over and lets go of it there.
    std::weak_ptr<ludo::Component> self = weak_from_this();
    ludo::PostQueue* mainLoop = &Loop().Posts();
    session->SetMessageCallback([self, mainLoop](std::vector<std::uint8_t> body, std::string routingKey) {
        auto alive = self.lock();
        if (!alive) {
            return;
        }
        static_cast<GamePlayCommunication*>(alive.get())->OnMessage_Fun(body, routingKey);
        mainLoop->Post([held = std::move(alive)] {});
    });
    session->SetConnectCallback(Guarded([this] { OnConnection(); }));
    session->SetConnectionStarted(true);
}

void GamePlayCommunication::OnDisable() {
    if (!session) {
        return;
    }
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
        RefuseBrokerInTheClear();
    } else if (session) {
        session->Connect(Guarded([this] { StartRoutine(FinalSub()); }));
    }
}

// The failure path of a launch that cannot be used: the alert, and OK takes the player back.
void GamePlayCommunication::RefuseBrokerInTheClear() {
    ludo::Log::Error("[RabbitMQ] The launch record's broker connection has no TLS; it is not opened");
    if (auto* root = GameManager::Instance) {
        SetVisible(root->alert_Obj, true);
    }
    if (services.ShowMessage) {
        services.ShowMessage("ALERT!", "The connection to this table is not secure.\nThe game cannot start.",
                             [self = ludo::MakeHandle(this)](bool ok) {
                                 if (ok && self) {
                                     self->DisconnectApp();
                                 }
                             });
    }
}

void GamePlayCommunication::OnDestroy() {
    if (auto* root = GameManager::Instance) {
        root->isBack = true;
    }
    CancelInvoke("TurnStart");
}

void GamePlayCommunication::OnApplicationPause(bool paused) {
    if (paused) {
        return;
    }
    if (auto screen = playerJoining.lock()) {
        const bool wasVisible = screen->IsVisible();
        screen->SetVisible(true);
        if (screen->IsAllReady()) {
            screen->SetPush(true);
            screen->SetVisible(wasVisible);
        }
    }
    if (!isGameJoin) {
        if (auto* sender = Request()) {
            sender->MatchingTime();
        }
    }
    if (LaunchTableUsable()) {
        AskTableDetail();
    }
}

void GamePlayCommunication::OnMessage_Fun(const std::vector<std::uint8_t>& body,
                                          const std::string& /*routingKey*/) {
    auto decompressed = CompressAndDecomperassion::Decompress(std::span<const std::uint8_t>(body));
    if (!decompressed.ok) {
        // Whether debug lines are written is main-loop state, so the reason goes to the drain.
        std::lock_guard lock(queueLock);
        undecodedBodies_.push_back(std::move(decompressed.error));
        return;
    }
    DecompressValue(std::move(decompressed.text));
}

void GamePlayCommunication::DecompressValue(std::string value) {
    if (value.size() < 6) {
        return;
    }
    std::lock_guard lock(queueLock);
    receivedJsons.push_back(std::move(value));
}

void GamePlayCommunication::RemoveDataInList(std::int32_t index) {
    std::lock_guard lock(queueLock);
    if (index >= 0 && static_cast<std::size_t>(index) < receivedJsons.size()) {
        receivedJsons.erase(receivedJsons.begin() + index);
    }
}

// A text that cannot be read or merged is skipped and the rest of its batch is still processed in
// order; the batch then asks once for the table detail, which brings the state back in step.
ludo::Routine GamePlayCommunication::FixedUpdates() {
    while (true) {
        co_await ludo::Wait(0.05);
        std::vector<std::string> batch;
        std::vector<std::string> undecoded;
        {
            std::lock_guard lock(queueLock);
            batch.swap(receivedJsons);
            undecoded.swap(undecodedBodies_);
        }
        for (const auto& reason : undecoded) {
            DebugLog("A game message was dropped: ", reason);
        }
        bool failed = false;
        for (const auto& text : batch) {
            const Intake result = ProcessMessage(text);
            failed = failed || result == Intake::Failed;
            if (result == Intake::Accepted) {
                if (ludo::RunObserver* observer = ludo::RunObserver::Current()) {
                    observer->OnMessage(text);
                }
            }
            if (onIntake) {
                onIntake(text, result);
            }
        }
        const auto* launch = Launch();
        if (failed && launch != nullptr && !launch->tableId.empty()) {
            AskTableDetail();
        }
    }
}

GamePlayCommunication::Intake GamePlayCommunication::ProcessMessage(const std::string& receivedJson) {
    // Every message passes here: its text is copied into a log line only when the line is written.
    DebugLog("GAMEPLAY:- ", receivedJson);
    ludo::JsonReadStatus status;
    // Delivered bodies keep the spare room the inflater leaves behind the text, so the reader can work on
    // the text where it is instead of copying it first.
    auto data = ludo::JsonMapper::ParseString<Model::Response>(receivedJson, &status);
    if (!data) {
        if (IsPlainNull(status)) {
            return Intake::Dropped;
        }
        DebugLog(status.error);
        return Intake::Failed;
    }
    if (IsDestroyed() || Object().IsDestroyQueued()) {
        return Intake::Dropped;
    }
    if (data->action == "Ping") {
        auto* root = GameManager::Instance;
        if (root != nullptr && !root->isClose && !root->isBack) {
            if (auto* sender = Request()) {
                sender->Pong();
            }
        }
        return Intake::Ping;
    }
    // One stamp far ahead (a server fault, a forged publish) would make every later message stale for
    // good. The table detail the client asked for therefore counts whatever its stamp, and the ordering
    // goes on from there.
    const std::int64_t stamp = data->timeStamp;
    const bool ourTableDetail = data->action == "TableDetail" && OurTable(*data);
    if (!(ourTableDetail && tableDetailExpected_) && stamp != 0 && stamp <= oldTimeStamp) {
        return Intake::Dropped;
    }
    if (ourTableDetail) {
        tableDetailExpected_ = false;
    }
    oldTimeStamp = stamp;
    GetRearrangePlayer(*data);
    if (!SetGameData(*data)) {
        DebugLog("A \"", data->action, "\" message lacks a part its merge needs");
        return Intake::Failed;
    }
    if (dispatchMessages) {
        StartRoutine(Response(gameData, false));
    }
    return Intake::Accepted;
}

Model::Response& GamePlayCommunication::GetRearrangePlayer(Model::Response& pResponse) {
    auto* table = TableOf(pResponse);
    const auto* launch = Launch();
    if (table == nullptr || launch == nullptr || table->chairs.size() < 4) {
        return pResponse;
    }
    std::int32_t k = 0;
    for (std::size_t position = 0; position < 4; ++position) {
        const auto& chair = table->chairs[position];
        if (!chair || !chair->playerModel) {
            return pResponse;
        }
        if (chair->playerModel->playerId == launch->playerId) {
            k = chair->index;
            break;
        }
    }
    if (k < 0 || k > 3) {
        return pResponse;
    }
    // In place, as this runs for every message; only the four seats stay.
    auto& chairs = table->chairs;
    std::rotate(chairs.begin(), chairs.begin() + k, chairs.begin() + 4);
    chairs.resize(4);
    return pResponse;
}

void GamePlayCommunication::SetIndexing() {
    auto* table = TableOf(gameData);
    if (table == nullptr) {
        return;
    }
    for (std::size_t position = 0; position < 4 && position < table->chairs.size(); ++position) {
        if (table->chairs[position]) {
            table->chairs[position]->index = static_cast<std::int32_t>(position);
        }
    }
}

bool GamePlayCommunication::MergeChairs(const Model::Response& data, ChairFields fields) {
    auto* stored = TableOf(gameData);
    const auto* incoming = TableOf(data);
    if (stored == nullptr || incoming == nullptr) {
        return false;
    }
    bool scoreDiffers = false;
    for (const auto& chair : stored->chairs) {
        if (!chair) {
            continue;
        }
        std::shared_ptr<Model::Chair> partner;
        for (const auto& candidate : incoming->chairs) {
            if (candidate && candidate->index == chair->index) {
                partner = candidate;
                break;
            }
        }
        if (!partner) {
            continue;
        }
        if (fields.playerStatus) {
            chair->playerStatus = partner->playerStatus;
        }
        if (fields.tokenList) {
            chair->tokenList = partner->tokenList;
        }
        if (fields.turnCounters) {
            chair->autoPlayCount = partner->autoPlayCount;
            chair->preDefinedStrategyDiceMoves = partner->preDefinedStrategyDiceMoves;
        }
        if (fields.countScore) {
            chair->countScore = partner->countScore;
        }
        if (fields.scoreCheck && partner->countScore != chair->countScore) {
            scoreDiffers = true;
        }
    }
    // One fresh table detail per message is enough to bring every score back in step.
    if (scoreDiffers) {
        Invoke("TableDetail", 0.1, [this] { AskTableDetail(); });
    }
    return true;
}

bool GamePlayCommunication::SetGameData(const Model::Response& data) {
    const std::string& action = data.action;
    if (action == "TableDetail") {
        gameData = data;
        auto* table = TableOf(gameData);
        if (table == nullptr || !table->tableTurnTimer || !table->tableConfig) {
            return false;
        }
        if (table->tableTurnTimer->countDown == 0) {
            table->tableTurnTimer->countDown = table->tableConfig->turnTime;
        }
        return true;
    }

    auto* storedPacket = gameData.responsePacket.get();
    const auto* packet = data.responsePacket.get();
    auto* stored = TableOf(gameData);
    const auto* table = TableOf(data);
    if (storedPacket == nullptr || packet == nullptr || stored == nullptr || table == nullptr) {
        return false;
    }
    // The envelope and the packet's message, which every action brings.
    const auto envelope = [&] {
        gameData.action = data.action;
        gameData.errorCode = data.errorCode;
        gameData.success = data.success;
        gameData.message = data.message;
        gameData.timeStamp = data.timeStamp;
        gameData.et = data.et;
        storedPacket->message = packet->message;
    };
    const auto messageAndTable = [&] {
        envelope();
        storedPacket->tableId = packet->tableId;
    };

    if (action == "InfoMessage") {
        messageAndTable();
        storedPacket->messageModel = packet->messageModel;
        storedPacket->whoLeftGameChairId = packet->whoLeftGameChairId;
    } else if (action == "PoolCountUpdate") {
        envelope();
        storedPacket->template_ = packet->template_;
        storedPacket->poolPlayerCount = packet->poolPlayerCount;
    } else if (action == "MatchingTime") {
        envelope();
        storedPacket->template_ = packet->template_;
        storedPacket->matchingTime = packet->matchingTime;
    } else if (action == "JoinTemplatePool") {
        envelope();
        storedPacket->template_ = packet->template_;
    } else if (action == "UnJoinTemplatePool") {
        envelope();
        storedPacket->templateId = packet->templateId;
    } else if (action == "GetTableDetails") {
        messageAndTable();
    } else if (action == "WaitingForPlayer" || action == "WaitingForGame") {
        messageAndTable();
        stored->customTimer = table->customTimer;
        stored->tableStatus = table->tableStatus;
        if (action == "WaitingForGame") {
            stored->gamePoolPrize = table->gamePoolPrize;
            stored->showEntryFireCrackers = table->showEntryFireCrackers;
        }
    } else if (action == "GameStart") {
        isGameJoin = true;
        messageAndTable();
        stored->customTimer = table->customTimer;
        stored->tableStatus = table->tableStatus;
        stored->gamePoolPrize = table->gamePoolPrize;
    } else if (action == "DiceTurn" || action == "TokenTurn") {
        isGameJoin = true;
        messageAndTable();
        if (!stored->tableConfig || !table->tableConfig) {
            return false;
        }
        stored->tableConfig->limitValue = table->tableConfig->limitValue;
        const bool diceTurn = action == "DiceTurn";
        if (!MergeChairs(data, {.playerStatus = true,
                                .tokenList = diceTurn,
                                .turnCounters = true,
                                .scoreCheck = diceTurn})) {
            return false;
        }
        stored->tableStatus = table->tableStatus;
        stored->tableTurnTimer = table->tableTurnTimer;
        stored->roundCompleted = table->roundCompleted;
        stored->completedTimeInSeconds = table->completedTimeInSeconds;
        stored->firstToActChairId = table->firstToActChairId;
        stored->lastToActChairId = table->lastToActChairId;
    } else if (action == "DiceRolled") {
        isGameJoin = true;
        messageAndTable();
        if (!MergeChairs(data, {.playerStatus = true})) {
            return false;
        }
        stored->tableStatus = table->tableStatus;
        stored->diceNumber = table->diceNumber;
    } else if (action == "TokenPlayed") {
        isGameJoin = true;
        messageAndTable();
        if (!MergeChairs(data, {.countScore = true})) {
            return false;
        }
        stored->tableStatus = table->tableStatus;
        stored->tokenMovements = table->tokenMovements;
    } else if (action == "SeatLeaved") {
        messageAndTable();
        if (!MergeChairs(data, {.playerStatus = true})) {
            return false;
        }
        stored->tableStatus = table->tableStatus;
    } else if (action == "Result") {
        messageAndTable();
        stored->tableStatus = table->tableStatus;
        stored->winnerPlayerList = table->winnerPlayerList;
    } else if (action == "LeaveTable") {
        messageAndTable();
    } else {
        messageAndTable();
        storedPacket->messageSenderId = packet->messageSenderId;
        storedPacket->messageSenderName = packet->messageSenderName;
        storedPacket->template_ = packet->template_;
        stored->tableStatus = table->tableStatus;
        stored->diceNumber = table->diceNumber;
        stored->roundCompleted = table->roundCompleted;
        stored->completedTimeInSeconds = table->completedTimeInSeconds;
        stored->playedGameCount = table->playedGameCount;
        stored->gamePoolPrize = table->gamePoolPrize;
        stored->showEntryFireCrackers = table->showEntryFireCrackers;
        stored->customTimer = table->customTimer;
        stored->tableTurnTimer = table->tableTurnTimer;
        stored->winnerPlayerList = table->winnerPlayerList;
        stored->tokenMovements = table->tokenMovements;
    }
    return true;
}

ludo::Routine GamePlayCommunication::Response(Model::Response& message, bool /*isTokenTurn*/) {
    auto* root = GameManager::Instance;
    if (root == nullptr || !message.responsePacket) {
        co_return;
    }
    auto board = gamePlay.lock();
    auto screen = playerJoining.lock();
    const std::string action = message.action;
    // Decided before the first wait: the paths that change the launch table end right after.
    const bool ours = OurTable(message);
    const auto disconnectOnOk = [this](bool ok) {
        if (ok) {
            DisconnectApp();
        }
    };

    if (action == "LeaveTable") {
        if (ours) {
            DisconnectApp();
        }
        co_return;
    }
    if (message.errorCode == 2) {
        AlertWithOk(message.message, disconnectOnOk);
        co_return;
    }
    if (!message.success) {
        const std::string text = message.message;
        if (text == "Unauthorised Access") {
            AlertWithOk(text, [this](bool ok) {
                if (ok) {
                    UnAuthorizedApp();
                }
            });
        } else if (text == "Invalid table selection.") {
            AlertWithOk(text, [this](bool) { DisconnectApp(); });
        } else if (text == "You are already on this table.") {
            SetVisible(root->alert_Obj, false);
        } else {
            AlertWithOk(text, disconnectOnOk);
        }
        co_return;
    }

    auto* table = TableOf(message);
    if (ours) {
        if (auto* sender = Request()) {
            if (table != nullptr && table->customTimer) {
                sender->Update_Time(static_cast<float>(table->customTimer->counter) + 20);
            } else {
                sender->Update_Time(60);
            }
        }
    }

    if (action == "InfoMessage" && ours) {
        if (services.ShowNotice) {
            co_await services.ShowNotice(message.responsePacket->messageModel);
        }
        if (board) {
            co_await board->KnowOut(message);
        }
        // Only the server's own title, typographic apostrophe included, means the game ended level. The
        // state is read again: other messages may have been merged while the notice ran.
        const auto& packet = message.responsePacket;
        if (packet && packet->messageModel && packet->messageModel->messageTitle == "It\u2019s a tie!") {
            AskTableDetail();
        }
        co_return;
    }
    if (message.errorCode != 0) {
        co_return;
    }
    if (action == "MatchingTime") {
        DebugLog("MatchingTime");
        co_return;
    }
    if (action == "PoolCountUpdate") {
        isBackBtn = true;
        DebugLog("PoolCountUpdate");
        ShowMatchmaking(true);
        if (screen) {
            co_await screen->PoolCountUpdate(message);
        }
        co_return;
    }
    if (action == "JoinTemplatePool") {
        isBackBtn = true;
        root->template_ = message.responsePacket->template_;
        DebugLog("JoinPolGame");
        ShowMatchmaking(true);
        if (screen) {
            co_await screen->ShowTemplateData(message);
        }
        co_return;
    }
    if (action == "GetTableDetails") {
        if (!message.responsePacket->tableId.empty()) {
            if (auto* launch = Launch()) {
                launch->tableId = message.responsePacket->tableId;
            }
            CreatePublicChannel();
        }
        co_return;
    }
    if (action == "UnJoinTemplatePool") {
        const auto* launch = Launch();
        if (launch != nullptr && message.responsePacket->templateId == launch->templateId) {
            UnJoinApp();
        }
        co_return;
    }
    if (action == "Unauthorised Access") {
        SetVisible(root->alert_Obj, true);
        if (services.ShowMessage) {
            services.ShowMessage("ALERT!", message.message, [self = ludo::MakeHandle(this)](bool ok) {
                if (ok && self) {
                    self->UnAuthorizedApp();
                }
            });
        }
        co_return;
    }
    if (action == "WalletDetail" || action == "SendMessage" || action == "MessageReceived" ||
        action == "RollDice" || !ours || IsDestroyed()) {
        co_return;
    }

    if (table != nullptr && table->playedGameCount > 0) {
        DisconnectApp();
    }
    if (action == "LeaveSeat") {
        root->isSeatTaken = false;
    } else if (action == "SeatTaken") {
        ClearOverlay();
        root->gameisStart = false;
        if (screen) {
            co_await screen->ShowData(message);
        }
        if (board) {
            co_await board->SeatTakenCallback(message);
        }
    } else if (action == "TakeSeat") {
        ClearOverlay();
        root->gameisStart = false;
        ShowMatchmaking(true);
        if (board) {
            co_await board->TakeSeatCallback(message);
        }
    } else if (action == "WaitingForPlayer") {
        isBackBtn = false;
        ClearOverlay();
        if (board) {
            co_await board->WaitingForGameCallback(message);
        }
    } else if (action == "WaitingForGame") {
        isBackBtn = false;
        ClearOverlay();
        ShowMatchmaking(true);
        if (screen) {
            if (table != nullptr && table->customTimer) {
                screen->GameStartEvent(table->customTimer->countDown, PrizeText(table->gamePoolPrize),
                                       table->showEntryFireCrackers);
            } else {
                screen->GameStartEvent(15, "0", table != nullptr && table->showEntryFireCrackers);
            }
        }
        if (board) {
            board->SetResultVisible(false);
            StartRoutine(board->WaitingForGameCallback(message));
        }
    } else if (action == "GameStart") {
        isBackBtn = false;
        ClearOverlay();
        SetSessionLabel(message);
        root->gameisStart = true;
        if (board) {
            co_await board->GameStartCallback(message);
            co_await board->WaitingForGameCallback(message);
            co_await board->ShowPoolPrize(message, true);
        }
    } else if (action == "DiceTurn" || action == "DiceRolled" || action == "TokenTurn" ||
               action == "TokenPlayed") {
        isBackBtn = true;
        ClearOverlay();
        if (action == "DiceTurn") {
            SetSessionLabel(message);
        }
        root->gameisStart = true;
        ShowMatchmaking(false);
        if (board) {
            if (action == "DiceTurn") {
                co_await board->DiceTurnCallback(message);
            } else if (action == "DiceRolled") {
                co_await board->DiceRolledCallback(message);
            } else if (action == "TokenTurn") {
                co_await board->TokenTurnCallback(message);
            } else {
                co_await board->TokenPlayedCallback(message);
            }
        }
    } else if (action == "SeatLeaved") {
        if (board) {
            co_await board->SeatLeavedCallback(message);
        }
        const auto* now = TableOf(message);
        if (now != nullptr && now->tableStatus == "WaitingForPlayer" && screen) {
            co_await screen->ShowData(message);
        }
    } else if (action == "Result") {
        isBackBtn = true;
        ClearOverlay();
        StopAllSound();
        root->gameisStart = false;
        root->isSeatTaken = false;
        ShowMatchmaking(false);
        if (board) {
            co_await board->ResultCallback(message);
        }
    } else if (action == "TableDetail") {
        TableDetailRecovery(message, board, screen);
    }
}

// How the whole screen is rebuilt after joining, reconnecting or coming back from the background.
void GamePlayCommunication::TableDetailRecovery(Model::Response& message,
                                                const std::shared_ptr<GamePlayEvents>& board,
                                                const std::shared_ptr<MatchmakingScreen>& screen) {
    auto* root = GameManager::Instance;
    const auto showWaiting = [&](bool waitingForPlayer) {
        BlankSessionLabel();
        if (waitingForPlayer) {
            ClearOverlay();
        }
        ShowMatchmaking(true);
        if (screen) {
            screen->SetEnabled(true);
            StartRoutine(screen->ShowData(message));
        }
        if (board) {
            StartRoutine(waitingForPlayer ? board->WaitingForGameCallback(message)
                                          : board->TableDetailCallback(message));
        }
    };
    auto* table = TableOf(message);
    if (table == nullptr) {
        showWaiting(false);
        CreatePublicChannel();
        return;
    }
    SetSessionLabel(message);
    const std::string status = table->tableStatus;
    if (status == "None") {
        showWaiting(false);
    } else if (status == "WaitingForPlayer") {
        showWaiting(true);
    } else if (status == "WaitingForGame" || status == "GameRunning") {
        ClearOverlay();
        BlankSessionLabel();
        root->gameisStart = true;
        if (board) {
            StartRoutine(board->GameStartCallback(message));
        }
        ShowMatchmaking(true);
        if (screen && screen->IsAllReady() && !screen->IsPush()) {
            ShowMatchmaking(false);
        } else if (table->customTimer) {
            if (screen) {
                screen->GameStartEvent_(table->customTimer->countDown, PrizeText(table->gamePoolPrize),
                                        table->showEntryFireCrackers);
            }
        } else {
            ShowMatchmaking(false);
        }
        if (board) {
            board->SetResultVisible(false);
            StartRoutine(board->WaitingForGameCallback(message));
        }
    } else if (status == "Turn") {
        ClearOverlay();
        root->gameisStart = true;
        ShowMatchmaking(false);
        if (board) {
            StartRoutine(board->ShowDetailTurn(message));
        }
    } else if (status == "Result") {
        BlankSessionLabel();
        root->gameisStart = false;
        root->isSeatTaken = false;
        ClearOverlay();
        message.action = "Result";
        StopAllSound();
        ShowMatchmaking(false);
        if (board) {
            StartRoutine(board->ResultCallback(message));
        }
    } else if (board) {
        StartRoutine(board->ControlPlayer(message, false));
    }
    CreatePublicChannel();
}

void GamePlayCommunication::TurnStart() {
    const auto* table = TableOf(gameData);
    if (table == nullptr || table->tableStatus != "Turn") {
        return;
    }
    ShowMatchmaking(false);
    SetVisible(countDown_Obj, false);
    if (services.Spinner_sound) {
        services.Spinner_sound(false);
    }
}

bool GamePlayCommunication::OurTable(const Model::Response& message) const {
    const auto* launch = Launch();
    return launch != nullptr && message.responsePacket && message.responsePacket->tableId == launch->tableId;
}

void GamePlayCommunication::AlertWithOk(const std::string& text, GameScreenServices::AlertAction action) {
    if (auto* root = GameManager::Instance) {
        SetVisible(root->alert_Obj, true);
    }
    if (services.ShowMessage_WithOk) {
        auto self = ludo::MakeHandle(this);
        services.ShowMessage_WithOk("ALERT!", text, [self, action = std::move(action)](bool ok) {
            if (self && action) {
                action(ok);
            }
        });
    }
}

void GamePlayCommunication::ClearOverlay() {
    if (services.DestoryScreenShot) {
        services.DestoryScreenShot();
    }
}

void GamePlayCommunication::SetSessionLabel(const Model::Response& message) {
    const auto* table = TableOf(message);
    const std::string id = table != nullptr ? table->gameSessionId : std::string();
    if (auto* label = sessionID_Text.Get()) {
        label->text = id;
    }
    if (auto* root = GameManager::Instance) {
        root->sessionId = id;
    }
}

void GamePlayCommunication::BlankSessionLabel() {
    if (auto* label = sessionID_Text.Get()) {
        label->text.clear();
    }
    if (auto* root = GameManager::Instance) {
        root->sessionId.clear();
    }
}

void GamePlayCommunication::ShowMatchmaking(bool visible) {
    if (auto screen = playerJoining.lock()) {
        screen->SetVisible(visible);
    }
}

void GamePlayCommunication::ShowLoader(bool visible) {
    if (auto* root = GameManager::Instance) {
        SetVisible(root->Loader_Obj, visible);
    }
}

void GamePlayCommunication::StopAllSound() {
    if (services.StopAllSound) {
        services.StopAllSound();
    }
}

void GamePlayCommunication::AskTableDetail() {
    if (auto* sender = Request()) {
        sender->TableDetail();
    }
}

GamePlayRequest* GamePlayCommunication::Request() {
    if (!request) {
        if (auto* found = Object().GetComponent<GamePlayRequest>()) {
            request = ludo::MakeHandle(found);
        }
    }
    return request.Get();
}

std::function<void()> GamePlayCommunication::Guarded(std::function<void()> call) {
    return ludo::Guarded(this, std::move(call));
}

void GamePlayCommunication::ExpectTableDetail() {
    tableDetailExpected_ = true;
}

// The access token is a secret: the logged copy of a request carries it blanked.
bool GamePlayCommunication::SendRequest(const std::string& json) {
    if (session) {
        session->SendMessage(json);
    }
    ludo::RunObserver* observer = ludo::RunObserver::Current();
    const bool debugging = GameManager::Debugging();
    if (debugging || observer != nullptr) {
        const std::string printable = PrintableRequest(json);
        if (debugging) {
            ludo::Log::Info("Request:- " + printable);
        }
        if (observer != nullptr) {
            observer->OnRequest(printable);
        }
    }
    return true;
}

std::string GamePlayCommunication::PrintableRequest(const std::string& json) {
    auto record = TzCommon::Functions::ToObj_FromJson<Model::GamePlayRequest>(json);
    if (!record) {
        return "(not a request record)";
    }
    record->authorization.clear();
    return TzCommon::Functions::ToJsonString(record);
}

ludo::Routine GamePlayCommunication::FinalSub() {
    co_await ludo::Wait(0.1);
    const auto* launch = Launch();
    if (launch != nullptr && Usable(launch->tableId) && session) {
        session->SetPlayerRoutingKey(launch->secretKey);
        session->SetTableRoutingKey(launch->tableId);
        session->SubscribeQueue(Guarded([this] {
            AskTableDetail();
            ShowLoader(false);
        }));
    } else if (launch != nullptr && Usable(launch->templateId) && session) {
        session->SetPlayerRoutingKey(launch->secretKey);
        session->SubscribeQueue(Guarded([this] {
            if (auto* sender = Request()) {
                sender->JoinTemplatePool();
            }
            ShowLoader(false);
        }));
    } else if (launch == nullptr || (!Usable(launch->tableId) && !Usable(launch->templateId))) {
        if (auto* root = GameManager::Instance) {
            SetVisible(root->alert_Obj, true);
        }
        if (services.ShowMessage) {
            services.ShowMessage("ALERT!", "Tournament ID, Table ID,\nTemplate ID are not found?",
                                 [self = ludo::MakeHandle(this)](bool ok) {
                                     if (ok && self) {
                                         self->DisconnectApp();
                                     }
                                 });
        }
    }
}

void GamePlayCommunication::StartTableDetail_0() {
    if (auto* sender = Request()) {
        sender->StartRoutine(sender->TableDetail_0());
    }
}

void GamePlayCommunication::CreatePublicChannel() {
    const auto* launch = Launch();
    if (launch == nullptr || !session) {
        return;
    }
    session->SetTableRoutingKey(launch->tableId);
    if (session->PublicChannelIsConnected()) {
        return;
    }
    session->SubscribeQueue(Guarded([this] {
        CancelInvoke("GetTableDetails");
        StartTableDetail_0();
    }));
    CancelInvoke("GetTableDetails");
    Invoke("GetTableDetails", 10, [this] { GetTableDetails(); });
    ludo::Log::Warning("Table Join");
}

void GamePlayCommunication::GetTableDetails() {
    StartTableDetail_0();
}

void GamePlayCommunication::OnConnection() {
    if (!LaunchTableUsable()) {
        TableNot_Reconnect();
    } else {
        StartTableDetail_0();
    }
}

void GamePlayCommunication::EndMatchingWait() {
    DebugLog("Subscription Complete...");
    if (LaunchTableUsable()) {
        AskTableDetail();
    }
    ShowLoader(false);
}

void GamePlayCommunication::TableNot_Reconnect() {
    if (!services.MakeRequestGET) {
        return;
    }
    const std::string host = services.Host ? services.Host() : std::string();
    const std::string auth =
        GameManager::Instance != nullptr ? GameManager::Instance->authHeader : std::string();
    services.MakeRequestGET(host + "/api/v2/ludo/amIStillMatching", auth,
                            [self = ludo::MakeHandle(this)](bool ok, const std::string& text) {
                                if (auto* owner = self.Get()) {
                                    owner->StillMatchingAnswer(ok, text);
                                }
                            });
}

void GamePlayCommunication::StillMatchingAnswer(bool ok, const std::string& text) {
    if (!ok) {
        EndMatchingWait();
        ReturnToLobby();
        return;
    }
    auto answer = TzCommon::Functions::ToObj_FromJson<Root_RestApi::Root>(text);
    if (!answer || !answer->responsePacket) {
        return;
    }
    if (!answer->success || answer->responsePacket->stillMatching) {
        EndMatchingWait();
        return;
    }
    const std::string& tableId = answer->responsePacket->tableId;
    if (tableId.empty()) {
        EndMatchingWait();
        ReturnToLobby();
        return;
    }
    auto* launch = Launch();
    if (launch == nullptr) {
        return;
    }
    launch->tableId = tableId;
    if (Usable(tableId) && session) {
        session->SetTableRoutingKey(tableId);
        session->SubscribeQueue(Guarded([this] {
            AskTableDetail();
            ShowLoader(false);
        }));
    }
}

void GamePlayCommunication::LeaveTable(bool dropLaunch, bool clearPreferences) {
    if (auto* root = GameManager::Instance) {
        if (dropLaunch) {
            root->gameInfo_responnse.reset();
        }
        root->gameisStart = false;
        root->isSeatTaken = false;
        root->isBack = true;
    }
    if (clearPreferences && services.ClearPreferences) {
        services.ClearPreferences();
    }
    ReturnToLobby();
}

void GamePlayCommunication::ReturnToLobby() {
    if (!IsDestroyed() && services.ReferashPage) {
        services.ReferashPage(ClosingLoader_Obj);
    }
}

void GamePlayCommunication::DisconnectApp() {
    LeaveTable(true, false);
}
void GamePlayCommunication::UnJoinApp() {
    LeaveTable(true, false);
}
void GamePlayCommunication::UnAuthorizedApp() {
    LeaveTable(true, true);
}
void GamePlayCommunication::DisconnectAppWithReConnect() {
    LeaveTable(false, false);
}

void GamePlayCommunication::JoinTournamentRoundWithTableID() {
    const auto* launch = Launch();
    if (launch == nullptr || launch->tableId.empty()) {
        return;
    }
    ShowRound();
    if (session && session->GetTableRoutingKey() != launch->tableId) {
        session->SetTableRoutingKey(launch->tableId);
        session->SubscribeQueue(Guarded([this] { AskTableDetail(); }));
    }
    ShowLoader(false);
    SetVisible(spinner, false);
}

void GamePlayCommunication::ShowRound() {
    auto* label = round_Text.Get();
    if (label == nullptr) {
        return;
    }
    if (round == 2) {
        label->text = "<#FBC02D>Match 1</color> / Final Match";
        label->Object().SetActive(true);
    } else if (round == 1) {
        label->text = "Match 1 / <#FBC02D>Final Match";
        label->Object().SetActive(true);
    } else {
        label->Object().SetActive(false);
    }
}

namespace {

bool SeatedAt(const Model::RoundTable& table, const std::string& playerId) {
    for (const auto& player : table.tablePlayers) {
        if (player && player->playerId == playerId) {
            return true;
        }
    }
    return false;
}

bool SeatedInStage(const Model::Round* stage, const std::string& playerId) {
    if (stage == nullptr) {
        return false;
    }
    for (const auto& table : stage->roundTables) {
        if (table && SeatedAt(*table, playerId)) {
            return true;
        }
    }
    return false;
}

std::string LocalPlayerId() {
    auto* root = GameManager::Instance;
    return root != nullptr && root->tempLoginResponse ? root->tempLoginResponse->playerId : std::string();
}

}  // namespace

bool GamePlayCommunication::CheckIamExit(const Model::TournamentDetail& tournamentDetail) {
    const auto& rounds = tournamentDetail.rounds;
    round = static_cast<std::int32_t>(rounds.size());
    const std::string me = LocalPlayerId();
    switch (rounds.size()) {
        case 0:
            return true;
        case 1:
            return SeatedInStage(rounds[0].get(), me);
        case 2:
            return SeatedInStage(rounds[1].get(), me);
        default:
            return false;
    }
}

void GamePlayCommunication::GetTableID(const Model::TournamentDetail& tournamentDetail) {
    auto* launch = Launch();
    if (launch == nullptr) {
        return;
    }
    launch->tableId.clear();
    const std::string me = LocalPlayerId();
    for (const auto& stage : tournamentDetail.rounds) {
        if (!stage) {
            continue;
        }
        for (const auto& table : stage->roundTables) {
            if (table && SeatedAt(*table, me)) {
                launch->tableId = table->tableId;
            }
        }
    }
}

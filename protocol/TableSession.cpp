#include "protocol/TableSession.h"

#include <utility>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "app/TzConstants.h"
#include "platform/Log.h"
#include "platform/engine/Guarded.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GameScreenView.h"
#include "wire/Root_RestApi.h"

namespace {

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

}  // namespace

bool TableSession::BrokerInTheClear() {
    const auto* launch = Launch();
    return TzConstants::HostDeatils::SecureOnly() && launch != nullptr && launch->mq &&
           !launch->mq->sslEnable;
}

void TableSession::RefuseBrokerInTheClear() {
    ludo::Log::Error("[RabbitMQ] The launch record's broker connection has no TLS; it is not opened");
    view_.AlertWithOkAndClose("The connection to this table is not secure.\nThe game cannot start.",
                              ludo::Guarded(&owner_, [this](bool ok) { DisconnectOnOk(ok); }));
}

void TableSession::Open() {
    if (owner_.session) {
        owner_.session->Connect(ludo::Guarded(&owner_, [this] { owner_.StartRoutine(FinalSub()); }));
    }
}

ludo::Routine TableSession::FinalSub() {
    co_await ludo::Wait(0.1);
    const auto* launch = Launch();
    const auto& session = owner_.session;
    if (launch != nullptr && Usable(launch->tableId) && session) {
        session->SetPlayerRoutingKey(launch->secretKey);
        session->SetTableRoutingKey(launch->tableId);
        SubscribeForTableDetail();
    } else if (launch != nullptr && Usable(launch->templateId) && session) {
        session->SetPlayerRoutingKey(launch->secretKey);
        session->SubscribeQueue(ludo::Guarded(&owner_, [this](bool ok, const std::string& error) {
            if (!ok) {
                SubscribeFailed("the pool", error);
                return;
            }
            subscribed_ = true;
            if (GamePlayRequest* sender = owner_.Request()) {
                sender->JoinTemplatePool();
            }
            view_.ShowLoader(false);
        }));
    } else if (launch == nullptr || (!Usable(launch->tableId) && !Usable(launch->templateId))) {
        view_.AlertWithOkAndClose("Tournament ID, Table ID,\nTemplate ID are not found?",
                                  ludo::Guarded(&owner_, [this](bool ok) { DisconnectOnOk(ok); }));
    }
}

void TableSession::SubscribeForTableDetail() {
    owner_.session->SubscribeQueue(ludo::Guarded(&owner_, [this](bool ok, const std::string& error) {
        if (!ok) {
            SubscribeFailed("the table", error);
            return;
        }
        subscribed_ = true;
        owner_.AskTableDetail();
        view_.ShowLoader(false);
    }));
}

// The session has said why; the player goes on waiting behind the loader. A subscription lost to a
// session that went down is made again when it is back. One refused while the session stays up waits
// for the session's next reconnect or the next caller; a table player is taken back to the lobby if his
// table stays silent meanwhile.
void TableSession::SubscribeFailed(const std::string& what, const std::string& error) {
    ludo::Log::Warning("The subscription for " + what + " failed: " + error);
    if (owner_.session && !owner_.session->IsConnected()) {
        RecoverWhenBack();
    } else {
        TableDetailAsked();
    }
}

void TableSession::RecoverWhenBack() {
    if (recovering_) {
        return;
    }
    recovering_ = true;
    owner_.InvokeRepeating("RecoverWhenBack", kBackPoll, kBackPoll, [this] {
        if (owner_.session && owner_.session->IsConnected()) {
            ludo::Log::Info("The broker session is back: the table is asked where the game stands");
            OnConnection();
        }
    });
}

void TableSession::StartTableDetail_0() {
    if (GamePlayRequest* sender = owner_.Request()) {
        sender->StartRoutine(sender->TableDetail_0());
    }
}

// The dispatcher calls this after every table detail, so the table key stays bound after
// resubscriptions; a subscription that does not complete still leads to a table detail 10 s later.
void TableSession::CreatePublicChannel() {
    const auto* launch = Launch();
    const auto& session = owner_.session;
    if (launch == nullptr || !session) {
        return;
    }
    session->SetTableRoutingKey(launch->tableId);
    if (session->PublicChannelIsConnected()) {
        return;
    }
    session->SubscribeQueue(ludo::Guarded(&owner_, [this](bool ok, const std::string& error) {
        if (!ok) {
            // The fallback below still asks for the table detail.
            ludo::Log::Warning("The subscription for the assigned table failed: " + error);
            return;
        }
        owner_.CancelInvoke("GetTableDetails");
        StartTableDetail_0();
    }));
    owner_.CancelInvoke("GetTableDetails");
    owner_.Invoke("GetTableDetails", 10, [this] { GetTableDetails(); });
    ludo::Log::Warning("Table Join");
}

void TableSession::GetTableDetails() {
    StartTableDetail_0();
}

// A connection that comes back before the first subscription has completed (the broker was down when
// the screen opened) still has to make it: the player has joined nothing yet. Whoever hears first that
// the session is back, its callback or the watch for a lost request, recovers; the other does not.
void TableSession::OnConnection() {
    if (recovering_) {
        recovering_ = false;
        owner_.CancelInvoke("RecoverWhenBack");
    }
    const auto* launch = Launch();
    const bool joinable = launch != nullptr && (Usable(launch->tableId) || Usable(launch->templateId));
    if (!subscribed_ && joinable) {
        owner_.StartRoutine(FinalSub());
        return;
    }
    if (!LaunchTableUsable()) {
        TableNot_Reconnect();
    } else {
        StartTableDetail_0();
    }
}

void TableSession::EndMatchingWait() {
    GameManager::DebugLog("Subscription Complete...");
    if (LaunchTableUsable()) {
        owner_.AskTableDetail();
    }
    view_.ShowLoader(false);
}

void TableSession::TableNot_Reconnect() {
    const auto& services = owner_.services;
    if (!services.MakeRequestGET) {
        return;
    }
    const std::string host = services.Host ? services.Host() : std::string();
    const std::string auth =
        GameManager::Instance != nullptr ? GameManager::Instance->authHeader : std::string();
    services.MakeRequestGET(
        host + "/api/v2/ludo/amIStillMatching", auth,
        ludo::Guarded(&owner_, [this](bool ok, const std::string& text) { StillMatchingAnswer(ok, text); }));
}

// An answer that cannot be read says as little as a failed call, and is taken as one: the player would
// otherwise wait behind the loader for good.
void TableSession::StillMatchingAnswer(bool ok, const std::string& text) {
    auto answer = ok ? TzCommon::Functions::ToObj_FromJson<Root_RestApi::Root>(text) : nullptr;
    if (!answer || !answer->responsePacket) {
        if (ok) {
            ludo::Log::Warning("The answer to \"am I still matching\" cannot be read: back to the lobby");
        }
        EndMatchingWait();
        ReturnToLobby();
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
    if (Usable(tableId) && owner_.session) {
        owner_.session->SetTableRoutingKey(tableId);
        SubscribeForTableDetail();
    }
}

void TableSession::ComeBack() {
    if (auto screen = owner_.playerJoining.lock()) {
        const bool wasVisible = screen->IsVisible();
        screen->SetVisible(true);
        if (screen->IsAllReady()) {
            screen->SetPush(true);
            screen->SetVisible(wasVisible);
        }
    }
    if (!owner_.isGameJoin) {
        if (GamePlayRequest* sender = owner_.Request()) {
            sender->MatchingTime();
        }
    }
    if (LaunchTableUsable()) {
        owner_.AskTableDetail();
    }
}

void TableSession::JoinTournamentRoundWithTableID() {
    const auto* launch = Launch();
    if (launch == nullptr || launch->tableId.empty()) {
        return;
    }
    owner_.ShowRound();
    const auto& session = owner_.session;
    if (session && session->GetTableRoutingKey() != launch->tableId) {
        session->SetTableRoutingKey(launch->tableId);
        session->SubscribeQueue(ludo::Guarded(&owner_, [this](bool ok, const std::string& error) {
            if (!ok) {
                SubscribeFailed("the stage's table", error);
                return;
            }
            owner_.AskTableDetail();
        }));
    }
    view_.ShowLoader(false);
    if (ludo::ViewObject* spinner = owner_.spinner.Get()) {
        spinner->SetActive(false);
    }
}

void TableSession::Leave(bool dropLaunch, bool clearPreferences) {
    if (auto* root = GameManager::Instance) {
        if (dropLaunch) {
            root->gameInfo_responnse.reset();
        }
        root->gameisStart = false;
        root->isSeatTaken = false;
        root->isBack = true;
    }
    if (clearPreferences && owner_.services.ClearPreferences) {
        owner_.services.ClearPreferences();
    }
    ReturnToLobby();
}

// Only while the communication object still exists: the return unloads its scene.
void TableSession::ReturnToLobby() {
    if (!owner_.IsDestroyed() && owner_.services.ReferashPage) {
        owner_.services.ReferashPage(owner_.ClosingLoader_Obj);
    }
}

void TableSession::DisconnectOnOk(bool ok) {
    if (ok) {
        owner_.DisconnectApp();
    }
}

void TableSession::TableDetailAsked() {
    if (awaitingAnswer_) {
        return;
    }
    awaitingAnswer_ = true;
    owner_.Invoke("NoAnswer", kAnswerTimeout, [this] { NoAnswer(); });
}

void TableSession::TableAnswered() {
    if (awaitingAnswer_) {
        awaitingAnswer_ = false;
        owner_.CancelInvoke("NoAnswer");
    }
}

// While the session is down its own recovery is under way and the network popup says so: the wait
// starts again. A player who is leaving is not stopped.
void TableSession::NoAnswer() {
    awaitingAnswer_ = false;
    const GameManager* root = GameManager::Instance;
    if (root == nullptr || root->isBack || root->isClose || !LaunchTableUsable()) {
        return;
    }
    if (!owner_.session || !owner_.session->IsConnected()) {
        TableDetailAsked();
        return;
    }
    ludo::Log::Warning("The table has not answered for " + std::to_string(static_cast<int>(kAnswerTimeout)) +
                       " s: leaving it");
    view_.AlertWithOk(kNoAnswerText, ludo::Guarded(&owner_, [this](bool ok) { DisconnectOnOk(ok); }));
}

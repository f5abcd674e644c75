#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayEvents.h"
#include "protocol/GamePlayRequest.h"
#include "protocol/GameScreenServices.h"
#include "protocol/MatchmakingScreen.h"
#include "transport/BrokerSession.h"
#include "wire/RequestResponseModel.h"

// The game screen's link to its table. It takes the bodies the broker delivers, orders them, rotates the
// chairs so that the local player's comes first and merges each message into the one table state
// `gameData`; it dispatches every accepted message to the board and the screens; and it runs the life
// of the link: opening, subscribing the routing keys, recovering after the network or the app comes
// back, and the exits to the web lobby.
class GamePlayCommunication : public ludo::Behaviour {
  public:
    // The board controller (GamePlay) and the matchmaking screen (PlayerJoining), wired by the scene.
    std::weak_ptr<GamePlayEvents> gamePlay;
    // The request sender; found on the same object when not wired.
    ludo::Handle<GamePlayRequest> request;
    RequestResponseModel::Response gameData;
    ludo::Handle<ludo::TextLabel> sessionID_Text;
    std::weak_ptr<MatchmakingScreen> playerJoining;
    ludo::Handle<ludo::ViewObject> countDown_Obj;
    ludo::Handle<ludo::ViewObject> MessageBox_Obj;
    ludo::Handle<ludo::ViewObject> ClosingLoader_Obj;
    std::vector<std::string> receivedJsons;
    std::mutex queueLock;
    std::int64_t oldTimeStamp = 0;
    bool isGameJoin = false;
    bool isBackBtn = true;
    // The object of the start count-down overlay (Spinner).
    ludo::Handle<ludo::ViewObject> spinner;
    ludo::Handle<ludo::TextLabel> round_Text;
    std::int32_t round = 0;

    // The broker session (the application's RabbitMQClient when not wired) and the other parts of the
    // app this screen calls.
    std::shared_ptr<BrokerSession> session;
    GameScreenServices services;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // What the intake made of one text. `Failed`: it could not be read or merged, and the drain then
    // asks for a fresh table detail.
    enum class Intake { Accepted, Dropped, Ping, Failed };
    // A tool that watches the intake alone turns dispatch off and hears of every text the drain took,
    // in order, right after its processing.
    bool dispatchMessages = true;
    std::function<void(const std::string& text, Intake result)> onIntake;

    // Intake. OnMessage_Fun and DecompressValue run on the broker's delivery thread.
    void OnMessage_Fun(const std::vector<std::uint8_t>& body, const std::string& routingKey);
    void DecompressValue(std::string value);
    ludo::Routine FixedUpdates();
    Intake ProcessMessage(const std::string& receivedJson);
    RequestResponseModel::Response& GetRearrangePlayer(RequestResponseModel::Response& pResponse);
    // False when a part of the message or of the state that the action's merge needs is missing.
    bool SetGameData(const RequestResponseModel::Response& data);
    void SetIndexing();
    void RemoveDataInList(std::int32_t index);

    // Dispatch of one accepted message; `message` is always `gameData`.
    ludo::Routine Response(RequestResponseModel::Response& message, bool isTokenTurn);
    void TurnStart();

    // Requests go out through the broker session.
    bool SendRequest(const std::string& json);
    // The request text as it may be shown in logs and traces: the access token blanked.
    static std::string PrintableRequest(const std::string& json);
    // The client is asking for the table detail: the next "TableDetail" for our table is accepted
    // whatever its stamp.
    void ExpectTableDetail();

    // Table lifecycle.
    ludo::Routine FinalSub();
    void CreatePublicChannel();
    void GetTableDetails();
    void OnConnection();
    void TableNot_Reconnect();
    void DisconnectApp();
    void UnJoinApp();
    void UnAuthorizedApp();
    void DisconnectAppWithReConnect();
    void JoinTournamentRoundWithTableID();
    void ShowRound();
    bool CheckIamExit(const RequestResponseModel::TournamentDetail& tournamentDetail);
    void GetTableID(const RequestResponseModel::TournamentDetail& tournamentDetail);

  private:
    // Why bodies that could not be inflated were dropped, guarded by queueLock like receivedJsons: the
    // delivery thread hands the reasons over and the drain logs them.
    std::vector<std::string> undecodedBodies_;
    bool tableDetailExpected_ = false;
    // The launch record asks the app's broker connection to go without TLS where that is not allowed.
    bool brokerInTheClear_ = false;

    // Which chair fields an action brings; `scoreCheck` compares the scores instead of taking them.
    struct ChairFields {
        bool playerStatus = false;
        bool tokenList = false;
        bool turnCounters = false;
        bool countScore = false;
        bool scoreCheck = false;
    };
    bool MergeChairs(const RequestResponseModel::Response& data, ChairFields fields);
    void TableDetailRecovery(RequestResponseModel::Response& message,
                             const std::shared_ptr<GamePlayEvents>& board,
                             const std::shared_ptr<MatchmakingScreen>& screen);
    void StartTableDetail_0();
    void RefuseBrokerInTheClear();
    bool OurTable(const RequestResponseModel::Response& message) const;
    void AlertWithOk(const std::string& text, GameScreenServices::AlertAction action);
    void ClearOverlay();
    void SetSessionLabel(const RequestResponseModel::Response& message);
    void BlankSessionLabel();
    void ShowMatchmaking(bool visible);
    void ShowLoader(bool visible);
    void StopAllSound();
    void LeaveTable(bool dropLaunch, bool clearPreferences);
    void ReturnToLobby();
    void EndMatchingWait();
    // The answer of the server's "am I still matching" question after a reconnect.
    void StillMatchingAnswer(bool ok, const std::string& text);
    void AskTableDetail();
    GamePlayRequest* Request();
    // A callback for later that does nothing once this object is gone.
    std::function<void()> Guarded(std::function<void()> call);
};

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
#include "protocol/GameEventDispatcher.h"
#include "protocol/GamePlayEvents.h"
#include "protocol/GamePlayRequest.h"
#include "protocol/GameRecorder.h"
#include "protocol/GameScreenServices.h"
#include "protocol/GameScreenView.h"
#include "protocol/MatchmakingScreen.h"
#include "protocol/MessageIntake.h"
#include "protocol/TableSession.h"
#include "transport/BrokerSession.h"
#include "wire/RequestResponseModel.h"

// The game screen's link to its table. It takes the bodies the broker delivers, orders them, rotates the
// chairs so that the local player's comes first and merges each message into the one table state
// `gameData`; it dispatches every accepted message to the board and the screens; and it runs the life
// of the link: opening, subscribing the routing keys, recovering after the network or the app comes
// back, and the exits to the web lobby.
//
// This object holds the state those parts share and the operations the rest of the app calls; each
// part is a class of its own: the intake (MessageIntake), the merge (TableStateMerge), the dispatcher
// (GameEventDispatcher), the link to the table (TableSession) and the tournament operations
// (TournamentTables).
class GamePlayCommunication : public ludo::Behaviour {
  public:
    // The board controller (GamePlay) and the matchmaking screen (PlayerJoining), wired by the scene.
    std::weak_ptr<GamePlayEvents> gamePlay;
    // The request sender; found on the same object when not wired.
    ludo::Handle<GamePlayRequest> request;
    // The one table state. A message's dispatch holds the state it was merged into; a "TableDetail"
    // puts a new state in its place.
    std::shared_ptr<RequestResponseModel::Response> gameData =
        std::make_shared<RequestResponseModel::Response>();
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
    // The dice check and the hand history's journal of the game at this table.
    GameRecorder recorder;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    using Intake = MessageIntake::Result;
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
    bool SetGameData(const std::shared_ptr<RequestResponseModel::Response>& data);
    void SetIndexing();
    void RemoveDataInList(std::int32_t index);

    // Dispatch of one accepted message: `message` is `gameData` as the message was merged into it.
    ludo::Routine Response(std::shared_ptr<RequestResponseModel::Response> message, bool isTokenTurn);
    void TurnStart();

    // Requests go out through the broker session; false when the request could not be handed to an
    // open channel and is lost.
    bool SendRequest(const std::string& json);
    // A move of the player was lost on a session that was down: once the session is back, the table is
    // asked where the game stands.
    void MoveLost();
    // The request text as it may be shown in logs and traces: the access token blanked.
    static std::string PrintableRequest(const std::string& json);
    // The client is asking for the table detail: the next "TableDetail" for our table is accepted
    // whatever its stamp, and a table that stays silent for long after it is given up.
    void ExpectTableDetail();
    // The request sender of this screen, or null.
    GamePlayRequest* Request();
    // GamePlayRequest::TableDetail, when there is a sender.
    void AskTableDetail();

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
    // The launch record asks the app's broker connection to go without TLS where that is not allowed.
    bool brokerInTheClear_ = false;
    GameScreenView view_{*this};
    TableSession table_{*this, view_};
    MessageIntake intake_{*this, table_};
    GameEventDispatcher dispatcher_{*this, view_};
};

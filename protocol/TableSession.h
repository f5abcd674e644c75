#pragma once

#include <string>

#include "platform/engine/Routine.h"

class GamePlayCommunication;
class GameScreenView;

// The life of the game screen's link to one table: connecting and the first subscription, keeping the
// table's routing key bound, recovering when the connection or the app comes back, a pool player's
// question whether the server still matches him, the move to a tournament stage's table, and the ways
// out to the web lobby, also the one for a table that has gone silent.
class TableSession {
  public:
    // A table that has said nothing for this long since the client asked for its detail, while the
    // session was up, is given up: the server no longer plays it.
    static constexpr double kAnswerTimeout = 30;
    static constexpr const char* kNoAnswerText =
        "The table is not responding. You will be taken back to the lobby.";
    // How often a session that went down is looked at, while a lost request or subscription waits for
    // it to come back.
    static constexpr double kBackPoll = 0.5;

    TableSession(GamePlayCommunication& owner, GameScreenView& view) : owner_(owner), view_(view) {}

    // Whether the launch record asks for a broker connection without TLS where that is not allowed.
    static bool BrokerInTheClear();
    // Connects the broker session; the first subscription follows.
    void Open();
    // The failure path of a launch whose broker connection would go in the clear: the alert, and OK
    // takes the player back; the connection is never opened.
    void RefuseBrokerInTheClear();
    ludo::Routine FinalSub();
    void CreatePublicChannel();
    void GetTableDetails();
    void OnConnection();
    void TableNot_Reconnect();
    // The app has come back from the background.
    void ComeBack();
    // The client has asked for the table detail; the table has sent a message that was taken.
    void TableDetailAsked();
    void TableAnswered();
    // Something the player needs was lost while the session was down: once it is back, the link recovers
    // as when the connection returns, once, however much was lost.
    void RecoverWhenBack();
    void JoinTournamentRoundWithTableID();

    // The exits: `dropLaunch` forgets the launch records, `clearPreferences` wipes the stored ones.
    void Leave(bool dropLaunch, bool clearPreferences);

  private:
    // Subscribes the current keys; when that has worked, asks for the table detail and hides the loader.
    void SubscribeForTableDetail();
    void StartTableDetail_0();
    void SubscribeFailed(const std::string& what, const std::string& error);
    void EndMatchingWait();
    // The answer of the server's "am I still matching" question after a reconnect.
    void StillMatchingAnswer(bool ok, const std::string& text);
    void ReturnToLobby();
    void NoAnswer();
    // The answer of an alert whose OK leaves the table.
    void DisconnectOnOk(bool ok);

    GamePlayCommunication& owner_;
    GameScreenView& view_;
    // The first subscription after the start has completed.
    bool subscribed_ = false;
    bool awaitingAnswer_ = false;
    // A lost request or subscription waits for the session to come back.
    bool recovering_ = false;
};

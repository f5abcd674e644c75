#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "protocol/TableRequests.h"
#include "wire/RequestResponseModel.h"

class GamePlayCommunication;

// Builds every request of the player at a table from the launch records and hands it to the
// communication object on the same screen object. It also keeps the silence watchdog, which asks for
// the table detail when the table has been quiet for longer than the server's counter allows. A request
// never changes the client's state; the server's next message does.
class GamePlayRequest : public ludo::Behaviour, public TableRequests {
  public:
    bool isPreview = false;
    float timeLeft = 300;
    bool isTime = false;

    // The sender; found on the same object when not wired.
    ludo::Handle<GamePlayCommunication> communication;
    // TzSoundManager::StopAllSound.
    std::function<void()> StopAllSound;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void Update() override;

    void TableDetail();
    ludo::Routine TableDetail_0();
    void TableDetail_1() override;
    void Subscribe_Preview();
    void UnSubscribe_Preview();
    void Pong();
    void JoinTemplatePool();
    void Un_JoinTemplatePool();
    void GetTableToJoin();
    void TakeSeat(std::int32_t id);
    void RollDice();
    void WalletDetail();
    void LeaveSeat();
    void SendMessage(const std::string& message);
    void TokenPlayed(std::int32_t id);
    void MatchingTime();
    void LeaveTournament();
    void LeaveGame(const std::string& action) override;

    void Update_Time(float input);
    void TimeGape();

  private:
    enum class Target { Table, Template, None };
    // What became of a request: not sent because the player is leaving, handed to the session, or lost
    // on a session that was down.
    enum class Outcome { NotSent, Handed, Lost };

    static bool IsClosed();
    // The standard request for `action` addressed to the launch table or template.
    static RequestResponseModel::GamePlayRequest Standard(const std::string& action, Target target);
    Outcome Send(const RequestResponseModel::GamePlayRequest& request);
    // Unless the player is leaving: logs `logText` (debug), completes the standard request with `fill`
    // and sends it.
    Outcome SendWhileOpen(const char* logText, const char* action, Target target,
                          const std::function<void(RequestResponseModel::GamePlayRequest&)>& fill = {});
    // A move of the player: a lost one leaves him waiting for an answer that never comes, so the table
    // is asked where the game stands once the session is back.
    void SendMove(const char* logText, const char* action,
                  const std::function<void(RequestResponseModel::GamePlayRequest&)>& fill = {});
    void SendTableDetail(const char* logText);
    void Disconnect();
    GamePlayCommunication* Communication();
};

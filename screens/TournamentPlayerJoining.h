#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayCommunication.h"
#include "screens/PlayerJoining.h"
#include "screens/TournamentPlayerJoiningCell.h"
#include "wire/RequestResponseModel.h"

// The overlay of a four-player knock-out tournament while the player waits: the bracket of Match 1
// (two tables of two) and the Final Match, a pool count and wait timer as in the pool screen, a short
// 3-2-1-0 count-down panel before a stage, and a Back button. The server decides the bracket and every
// status; this screen maps tables to slots and shows the texts of each status.
class TournamentPlayerJoining : public ludo::Behaviour {
  public:
    using TournamentDetail = RequestResponseModel::TournamentDetail;

    ludo::Handle<ludo::Button> back_Btn;
    // Match 1, first and second table, and the Final Match: two slots each.
    std::vector<ludo::Handle<TournamentPlayerJoiningCell>> chairs_01;
    std::vector<ludo::Handle<TournamentPlayerJoiningCell>> chairs_02;
    std::vector<ludo::Handle<TournamentPlayerJoiningCell>> chairs_1;
    std::int32_t time = 3;
    ludo::Handle<ludo::TextLabel> slider_Text;
    ludo::Handle<ludo::Image> slider_Img;
    ludo::Handle<ludo::ViewObject> waiting_Obj;
    ludo::Handle<ludo::ViewObject> countDown_Obj;
    std::vector<ludo::Handle<ludo::ViewObject>> round_00_Objs;
    std::vector<ludo::Handle<ludo::ViewObject>> round_01_Objs;
    ludo::Handle<ludo::TextLabel> timer_text;
    ludo::Handle<ludo::TextLabel> playerCount_Text;
    bool isTimeStart = false;
    float countdownTime = 60;
    std::int64_t kickedTimeStamp = RequestResponseModel::kInt64Min;
    ludo::Handle<GamePlayCommunication> communication;
    // The device's UTC clock; tests put their own in its place.
    std::function<PlayerJoining::UtcClock::time_point()> utcNow = [] {
        return PlayerJoining::UtcClock::now();
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The player's own slot only, before any bracket is known.
    void ShowData();
    void ShowData(const std::shared_ptr<TournamentDetail>& tournamentDetail, bool isRoundCreate);
    void ShowData_Round(const std::shared_ptr<TournamentDetail>& tournamentDetail);
    void TournamentStart(const std::shared_ptr<TournamentDetail>& tournamentDetail);
    void ShowRoundData(const std::shared_ptr<TournamentDetail>& tournamentDetail);
    ludo::Routine ShowTemplateData(RequestResponseModel::Response message);
    ludo::Routine PoolCountUpdate(RequestResponseModel::Response message);
    void StartTime(std::int64_t kickedTimeStamp, std::int64_t currentTimeStamp);
    static std::string FormatTime(float seconds);
    void showCountDownPanel();

    // Makes `screen` the tournament lobby, laid out for a 1080 x 1920 portrait screen: "waiting_Obj"
    // with the bracket slots "chairs_01_0", "chairs_01_1", "chairs_02_0", "chairs_02_1", "chairs_1_0",
    // "chairs_1_1", "round_00_Obj", "round_01_Heading" and "round_01_Notice" (the two round_01 entries),
    // "timer_text", "playerCount_Text", "back_Btn", and the count-down panel "countDown_Obj" with its
    // dialog and "slider_Text" and "slider_Img". Match 1 winners move up to the final slots.
    static TournamentPlayerJoining& Build(ludo::ViewObject& screen);

  private:
    void FillBracket(const TournamentDetail& tournamentDetail);
    void TakeStages(const TournamentDetail& tournamentDetail);
    void FinalTexts(const TournamentDetail& tournamentDetail);
    GamePlayCommunication* Communication();
    void Back();
};

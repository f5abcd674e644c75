#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "board/topology/BoardTopology.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Vector.h"
#include "platform/engine/ViewObject.h"
#include "wire/RequestResponseModel.h"

class GamePlayRequest;
class Waypoint;

namespace Quorvel::Tournament_Ludo {
class Token;
}

// One of the four player places around the board: who sits there, the score, the lives, the knocked-out
// mark, the first or last mover label, the seat's dice and turn timer, and for the local player the big
// dice and timer bar in front of him. It owns the player's four tokens and path. From the turn state it
// is given it decides what the player may tap: the dice on his dice turn, the movable tokens on his
// token turn. A tap only sends a request.
class Chair : public ludo::Behaviour {
  public:
    using Token = Quorvel::Tournament_Ludo::Token;
    // (Item1, Item2): the turn timer's counter and count-down.
    using TimePair = std::pair<std::int32_t, std::int32_t>;

    static constexpr int kPathLength = ludo::BoardTopology::kPathLength;

    std::shared_ptr<RequestResponseModel::Chair> data = std::make_shared<RequestResponseModel::Chair>();
    bool isSeatTaken = false;
    bool isTurn = false;
    bool isTokenTurn = false;
    bool isTokenPlay = false;
    std::int32_t total_time = 0;
    std::int32_t current_time = 0;
    std::int32_t isDice_No = 0;
    bool isDice = false;
    float actualTime = 0;
    bool isSlider01 = false;
    bool isSlider02 = false;
    std::int32_t chairIndex = -1;
    bool isTokenClick = false;
    std::int32_t Score = 0;
    std::string PlayerID;
    ludo::Color color;
    ludo::Sprite sprite;
    ludo::Sprite TokenScore_Sp;
    std::array<ludo::Handle<Token>, 4> token;
    std::array<ludo::Handle<Waypoint>, kPathLength> waypoint;
    std::array<ludo::Handle<ludo::ViewObject>, 4> final_Path;
    ludo::Handle<GamePlayRequest> request;

    ludo::Handle<ludo::ViewObject> dice_Obj;
    ludo::Handle<ludo::AnimationController> anim;
    ludo::Handle<ludo::ViewObject> main_dice_Obj;
    ludo::Handle<ludo::AnimationController> main_anim;
    ludo::Handle<ludo::ViewObject> userIcone_Obj;
    ludo::Handle<ludo::Image> img;
    ludo::Handle<ludo::ViewObject> isSelf_Obj;
    ludo::Handle<ludo::ViewObject> turn_Obj;
    ludo::Handle<ludo::ViewObject> turn_Obj_1;
    ludo::Handle<ludo::Image> slider_Image;
    ludo::Handle<ludo::Image> main_slider_Image;
    ludo::Handle<ludo::TextLabel> playerName_Text;
    ludo::Handle<ludo::TextLabel> ScoreText;
    ludo::Handle<ludo::ViewObject> firstAndLast_Obj;
    ludo::Handle<ludo::ViewObject> KnockOut_Obj;
    std::array<ludo::Handle<ludo::Toggle>, 3> skip_Tgs;

    // GameManager::Get_Profile_Image: loads the picture at an address into an image. The scene wires it;
    // without it the avatar keeps its placeholder.
    std::function<void(const std::string& url, ludo::Handle<ludo::Image> image)> Get_Profile_Image;

    void Awake() override;

    void SetData(bool isSeatTaken, bool isTurn, bool isTokenTurn, bool isTokenPlay, TimePair time,
                 std::int32_t isDice_No, std::shared_ptr<RequestResponseModel::Chair> data, bool isKnockOut);
    void UpdateScore(std::int32_t Score, bool isStatic);
    void DiceRolled(std::int32_t diceNumber);
    ludo::Routine DiceShow(std::int32_t diceNumber, float time);
    void SetDice();
    void FinalData(std::int32_t firstToActChairId, std::int32_t lastToActChairId);
    void PlayerTrigger(std::int32_t index);

    // Stops the seat's turn timers and dice settle. A settle that is cut short leaves no mark, so the
    // next one on this seat still lands the dice.
    void StopRoutines();

    // The resting angles and the face angles of the dice (x, y, z in degrees), and the face sprite that
    // each shows: "dice_1" to "dice_6", and "dice_roll" for the resting angles of a dice in the air.
    static ludo::Vec3 FaceAngles(std::int32_t diceNumber);
    static std::string FaceSprite(ludo::Vec3 angles);
    static bool FindWningTile(std::int32_t value, std::int32_t diceNumber);

  private:
    void SetDefault();
    void SetSelf();
    void HandleSeat();
    void HandleTurn();
    void HandleTokenTurn();
    void HandleTokens();
    void HandleTokenPlay();
    bool IsTurnRunning() const;
    bool IsSelfTurnRunning() const;
    void ActivateMainDiceSlider();
    static void TriggerAnim(const ludo::Handle<ludo::AnimationController>& animation);
    void RotateDice();
    bool FindWningTile(std::int32_t value) const;
    static std::string SetPlayerName(const RequestResponseModel::PlayerModel* playerModel);
    ludo::Routine TimerStart01(std::int32_t T);
    ludo::Routine TimerStart02(std::int32_t T);
    ludo::Routine RunTimer(std::int32_t T, bool Chair::*flag);
    void ChangeColor(ludo::Image* img01, ludo::Image* img02, float amount);
    void SetFill(float amount);
    void SetDiceAngles(ludo::Vec3 angles);
};

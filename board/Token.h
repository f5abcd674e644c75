#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Vector.h"
#include "platform/engine/ViewObject.h"

class Chair;
class GamePlayRequest;
class Waypoint;

namespace Quorvel::Tournament_Ludo {

// One of a seat's four tokens. It shows where the server says it stands (its yard spot, a square of its
// seat's path or the finish), whether the local player may tap it, and sends the play request for a
// tap. It never decides a move: the server's next table state does.
class Token : public ludo::Behaviour {
  public:
    enum class PathKind { CatmullRom };

    static constexpr float kYardScale = 1.3f;
    static constexpr float kPathScale = 1.0f;
    static constexpr float kSelectableScale = 1.4f;

    bool isActive = false;
    std::int32_t index = -1;
    std::string PlayerID;
    std::int32_t position = -1;
    std::int32_t score = 0;
    ludo::Handle<ludo::ViewObject> active_Obj_0;
    ludo::Handle<ludo::ViewObject> active_Obj_1;
    ludo::Handle<ludo::Image> tokenIcone;
    ludo::Sprite TokenScore_Sp;
    ludo::Handle<Chair> chair;
    ludo::Handle<GamePlayRequest> request;
    PathKind pathSystem = PathKind::CatmullRom;
    bool oldActive = false;
    bool oldInput = false;
    ludo::Handle<ludo::ViewObject> oldValue;
    bool run_Token = false;
    float moveSpeed = 1.8f;

    void Awake() override;
    void Update() override;

    void IS_Active(bool isActive, bool input, Chair* chair);
    void NextTransform();
    void TokenTrigger();
    void Run_Token(std::vector<ludo::Vec3> list, ludo::Handle<ludo::ViewObject> lastTransform,
                   std::int32_t tokenPosition);

    // Puts the token on a square or a yard spot, ending a running path move. A pending put-back of a
    // turn's lift still comes, onto this spot, and lights the token as the turn says.
    void PlaceOn(ludo::ViewObject& spot);
    // Moves the token into a layer in front of the board, keeping where it is on the screen; a pending
    // put-back of a lift is over.
    void LiftInto(ludo::ViewObject& layer);
    void SetScale(float scale);
    // The square the token stands on, also while it is lifted to the front for a moment; null in its
    // yard or while it travels.
    Waypoint* Square() const;

    // Makes `token` a token: the children "active_Obj_0" and "active_Obj_1" (the two highlight layers,
    // hidden) and "tokenIcone" (its picture, which takes the taps).
    static Token& Build(ludo::ViewObject& token);

  private:
    // Ends a pending put-back at once: the token goes back to its square without taking the highlight
    // of the lift back.
    void CancelNextTransform();
    void ShowLayers(bool first, bool second);
    std::int32_t SeatDice() const;
    GamePlayRequest* Request();
};

}  // namespace Quorvel::Tournament_Ludo

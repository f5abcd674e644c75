#pragma once

#include <random>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/ViewTemplate.h"

// The searching animation while the player waits to be matched: a ring that turns, and avatars picked at
// random that fly from one point to another, one every interval, for as long as the animation is shown.
class RotateSelf : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::ViewObject> anim_Transform;
    // A flying avatar cell; its root carries a SenderCell.
    ludo::ViewTemplate avatarTemplate;
    ludo::Handle<ludo::ViewObject> Content;
    ludo::Handle<ludo::ViewObject> PointA;
    ludo::Handle<ludo::ViewObject> PointC;
    std::vector<ludo::Sprite> profile_List;

    // Picks an avatar; uniform over the list.
    std::mt19937 random{std::random_device{}()};

    void OnEnable() override;
    void Update() override;

    ludo::Routine StartAnimation(float runSpeed, float speed);
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Handle.h"
#include "platform/engine/HorizontalLayout.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/ViewTemplate.h"

class TokenSelection;

namespace Quorvel::Tournament_Ludo {
class Token;
}

// One square of the board: a ring square, a home-column square or a seat's finish. The tokens standing
// on it are its children, side by side through its layout; its image is the highlight that flashes when
// a token passes.
class Waypoint : public ludo::Behaviour {
  public:
    using Token = Quorvel::Tournament_Ludo::Token;
    // (several own tokens here, done, index of the first of them).
    using FoundCallback = std::function<void(bool severalOwn, bool done, std::int32_t tokenIndex)>;

    // A score badge: an image child "img" and a text child "text".
    ludo::ViewTemplate scoreBadgeTemplate = BadgeTemplate();
    ludo::Handle<ludo::ViewObject> Score_Transform;
    ludo::Handle<ludo::ViewObject> tokenSelection_Transform;
    ludo::Handle<TokenSelection> tokenSelection;
    ludo::Handle<ludo::HorizontalLayout> horizontalLayoutGroup;
    bool isUpdate = false;

    void Awake() override;

    void ActiveBack(ludo::Color color);
    ludo::Routine Show_Animation(ludo::Handle<ludo::Image> image, ludo::Color color);
    void FindSelfPlayers(const std::string& PlayerID, const FoundCallback& callback);
    void ShowScore(bool isScore);
    void StartUpdate();

    // The shown tokens standing here, in child order.
    std::vector<Token*> StandingTokens() const;

    static ludo::ViewTemplate BadgeTemplate();

  private:
    ludo::Handle<ludo::Image> image_;
};

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/ViewTemplate.h"

namespace Quorvel::Tournament_Ludo {
class Token;
}

// The token choice popup of the board's squares: one entry per token with its picture and score. A tap
// on an entry answers (true, its index), a close button (false, -1); either hides the popup. The board's
// one popup serves every square and is moved to the square's anchor when it is filled.
class TokenSelection : public ludo::Behaviour {
  public:
    using Token = Quorvel::Tournament_Ludo::Token;
    using Action = std::function<void(bool chosen, std::int32_t tokenIndex)>;

    ludo::Handle<ludo::Button> Close_Btn;
    ludo::Handle<ludo::Button> _Close_Btn;
    ludo::Handle<ludo::ViewObject> SelectionTransform;
    ludo::Handle<ludo::ViewObject> container;
    ludo::ViewTemplate entryTemplate;
    Action action;

    void ShowData(const std::vector<Token*>& tokens, const ludo::ViewObject& SelectionTransform,
                  Action action);
    void Hide();

    // Makes `popup` a popup with its panel "SelectionTransform" (hidden) holding "container" (with an
    // image) and the two close buttons "Close_Btn" and "_Close_Btn".
    static TokenSelection& Build(ludo::ViewObject& popup);

  private:
    void Answer(bool chosen, std::int32_t tokenIndex);
};

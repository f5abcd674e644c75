#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewTemplate.h"

// One entry of the token choice popup: a token's picture, its score badge and score, and a button that
// reports the token's index.
class TokenSelectionCell : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::Button> btn;
    ludo::Handle<ludo::Image> tokenImg;
    ludo::Handle<ludo::Image> scoreImg;
    ludo::Handle<ludo::TextLabel> scoreText;
    std::function<void(std::int32_t)> action;
    std::int32_t index = -1;

    void ShowData(std::int32_t index, const ludo::Sprite& img, const ludo::Sprite& sp, std::int32_t score,
                  std::function<void(std::int32_t)> action);

    // An entry: the root carries the cell and its button, with the children "tokenImg", "scoreImg" and
    // "scoreText".
    static ludo::ViewTemplate Template();
};

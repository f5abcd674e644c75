#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/ViewTemplate.h"

// The strategy mode's strip of coming dice values for the local player: a fixed first cell with the next
// value and one cell for each value after it. The strip is rebuilt from scratch on every show.
class DiceNumberHandeler : public ludo::Behaviour {
  public:
    // One dice value of the strip.
    class Cell : public ludo::Behaviour {
      public:
        ludo::Handle<ludo::Image> img;
    };

    // The picture of dice value v at index v - 1.
    std::array<ludo::Sprite, 6> diceNumberSprites;
    ludo::ViewTemplate cellTemplate = CellTemplate();
    ludo::Handle<ludo::ViewObject> parent;
    ludo::Handle<Cell> startNumberCell;
    bool isFirstTime = true;

    void ShowData(const std::vector<std::int32_t>& diceNumbers);

    // A cell of the strip: its root carries the Cell and an image.
    static ludo::ViewTemplate CellTemplate();
    // Makes `strip` a strip with the fixed cell "startNumberCell" and the holder "parent" of the others,
    // whose cells line up side by side.
    static DiceNumberHandeler& Build(ludo::ViewObject& strip);

  private:
    const ludo::Sprite* SpriteFor(std::int32_t value) const;
};

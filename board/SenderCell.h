#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"

// A cell that flies to a point on the screen at an even speed and removes itself when it gets there
// (the avatars of the searching animation).
class SenderCell : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::TextLabel> text;
    ludo::Handle<ludo::Image> img;

    // Flies to where `target` is now, in `speed` seconds, showing `sp`.
    void ShowData(const ludo::ViewObject& target, float speed, const ludo::Sprite& sp);

    // Makes `cell` a flying cell with the children "text" and "img".
    static SenderCell& Build(ludo::ViewObject& cell);
};

#pragma once

#include "platform/engine/Behaviour.h"

// Base of the screen scripts: shows and hides the object it sits on.
class TzBaseMono : public ludo::Behaviour {
  public:
    void Show();
    // Hides the object and, when `isDestroy`, destroys it at the end of the frame.
    void Hide(bool isDestroy);
};

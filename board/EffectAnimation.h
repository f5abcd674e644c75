#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ViewObject.h"

// Three decorative layers that turn by themselves, each frame by a fixed angle: the first one way, the
// other two the other way at different paces.
class EffectAnimation : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::ViewObject> Effect_0;
    ludo::Handle<ludo::ViewObject> Effect_1;
    ludo::Handle<ludo::ViewObject> Effect_2;

    void Update() override;

    // Makes `effects` a decoration with the layer children "Effect_0", "Effect_1" and "Effect_2".
    static EffectAnimation& Build(ludo::ViewObject& effects);
};

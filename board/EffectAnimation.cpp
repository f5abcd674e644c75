/*
 * Turns three layer objects by a constant step on each update; a layer whose handle is empty is
 * skipped.
 */
#include "board/EffectAnimation.h"

namespace {

void Turn(const ludo::Handle<ludo::ViewObject>& layer, float degrees) {
    if (ludo::ViewObject* object = layer.Get()) {
        object->SetRotation(object->Rotation() + degrees);
    }
}

}  // namespace

void EffectAnimation::Update() {
    // The steps are not scaled by frame time: at 60 updates a second, 0.5 makes 30 degrees a
    // second.
    Turn(Effect_0, 0.5f);
    Turn(Effect_1, -0.1f);
    Turn(Effect_2, -0.5f);
}

EffectAnimation& EffectAnimation::Build(ludo::ViewObject& effects) {
    auto& animation = effects.AddComponent<EffectAnimation>();
    animation.Effect_0 = effects.CreateChild("Effect_0").GetHandle();
    animation.Effect_1 = effects.CreateChild("Effect_1").GetHandle();
    animation.Effect_2 = effects.CreateChild("Effect_2").GetHandle();
    return animation;
}

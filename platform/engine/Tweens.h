#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/TweenHandle.h"
#include "platform/engine/Vector.h"

namespace ludo {

class Behaviour;
class Image;
class OpacityGroup;
class TextLabel;
class ViewObject;

// The tweens the screens use. Each one starts in the next frame from the value its target has then,
// uses the out-quad curve unless told otherwise, and dies with its target.
class Tweens {
  public:
    // World position.
    static TweenHandle Move(ViewObject& object, Vec3 to, double duration);
    static TweenHandle LocalMove(ViewObject& object, Vec3 to, double duration);
    static TweenHandle LocalMoveX(ViewObject& object, float to, double duration);
    static TweenHandle LocalMoveY(ViewObject& object, float to, double duration);
    static TweenHandle Scale(ViewObject& object, Vec3 to, double duration);
    static TweenHandle Fade(OpacityGroup& group, float to, double duration);
    static TweenHandle ColorTo(Image& image, Color to, double duration);
    static TweenHandle ColorTo(TextLabel& label, Color to, double duration);
    // Jumps `count` times on the way to the world position `to`, each jump `height` high; the motion
    // along the way follows the tween's curve, each jump rises with out-quad and falls back with in-quad.
    static TweenHandle Jump(ViewObject& object, Vec3 to, float height, int count, double duration);
    // Moves through the world points along a Catmull-Rom curve that starts at the object's position,
    // with 10 curve samples per segment, at constant speed along the curve.
    static TweenHandle Path(ViewObject& object, std::vector<Vec3> points, double duration);
    // A plain number from `from` to `to`, handed to `set` every frame; dies with its owner.
    static TweenHandle Value(Behaviour& owner, float from, float to, double duration,
                             std::function<void(float)> set);

    // Kills every tween on the object or component; with `complete` they jump to their end first.
    static std::size_t Kill(const ViewObject& object, bool complete = false);
    static std::size_t Kill(const Behaviour& component, bool complete = false);
};

}  // namespace ludo

/*
 * Builds tweens for positions, scales, colours and opacity, and for plain values passed to a
 * function. Each maker supplies a setup closure that reads the start and an apply closure that
 * writes the value, except Value, which is given its start. The shared Add helper ties them to the
 * target's frame loop, with a liveness check and the target's address as key. Kill uses the same
 * key to find them again.
 */
#include "platform/engine/Tweens.h"

#include <memory>

#include "platform/engine/CatmullRomPath.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/TweenManager.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

namespace {

// The weak reference keeps the tween from prolonging the object's life, and IsDestroyed catches an
// object that is destroyed but still referenced elsewhere. The closures below may hold raw
// pointers because Tween asks this before it calls them.
std::function<bool()> AliveCheck(ViewObject& object) {
    std::weak_ptr<ViewObject> weak = object.weak_from_this();
    return [weak] {
        auto locked = weak.lock();
        return locked && !locked->IsDestroyed();
    };
}

std::function<bool()> AliveCheck(Component& component) {
    std::weak_ptr<Component> weak = component.weak_from_this();
    return [weak] {
        auto locked = weak.lock();
        return locked && !locked->IsDestroyed();
    };
}

const void* KeyOf(const ViewObject& object) {
    return &object;
}
// Taking the base type gives the same address whether the caller holds an Image or a Behaviour, so
// Kill matches what Add stored.
const void* KeyOf(const Component& component) {
    return &component;
}

template <class Target>
TweenHandle Add(Target& target, double duration, Tween::Setup setup, Tween::Apply apply) {
    // The current frame number is stamped on the tween: one made in frame 10 takes its first step
    // in frame 11 at the earliest.
    FrameLoop& loop = target.Loop();
    auto tween = std::make_shared<Tween>(KeyOf(target), AliveCheck(target), duration, std::move(setup),
                                         std::move(apply), loop.Times().frame);
    return loop.Tweens().Add(std::move(tween));
}

// Start values live with the tween's closures: read at its first step, used by every later one.
template <class T>
std::shared_ptr<T> StartValue() {
    // Shared because setup writes the value and apply, a separate closure, reads it.
    return std::make_shared<T>();
}

}  // namespace

// Raw progress decides when the exact target is written, so an ease that passes 1 on the way is
// still followed and rounding in Lerp can't leave the object slightly off.
TweenHandle Tweens::Move(ViewObject& object, Vec3 to, double duration) {
    auto start = StartValue<Vec3>();
    ViewObject* o = &object;
    return Add(
        object, duration, [o, start] { *start = o->Position(); },
        [o, start, to](float e, float r) { o->SetPosition(r >= 1 ? to : Vec3::Lerp(*start, to, e)); });
}

TweenHandle Tweens::LocalMove(ViewObject& object, Vec3 to, double duration) {
    auto start = StartValue<Vec3>();
    ViewObject* o = &object;
    return Add(
        object, duration, [o, start] { *start = o->LocalPosition(); },
        [o, start, to](float e, float r) { o->SetLocalPosition(r >= 1 ? to : Vec3::Lerp(*start, to, e)); });
}

namespace {

// The local position on one axis, the other axes left to whatever else moves them.
TweenHandle LocalMoveAxis(ViewObject& object, float Vec3::*axis, float to, double duration) {
    auto start = StartValue<float>();
    ViewObject* o = &object;
    return Add(
        object, duration, [o, start, axis] { *start = o->LocalPosition().*axis; },
        [o, start, axis, to](float e, float r) {
            // Read anew at each step, so LocalMoveX and LocalMoveY can run together on one object
            // without undoing each other.
            Vec3 p = o->LocalPosition();
            p.*axis = r >= 1 ? to : *start + (to - *start) * e;
            o->SetLocalPosition(p);
        });
}

}  // namespace

TweenHandle Tweens::LocalMoveX(ViewObject& object, float to, double duration) {
    return LocalMoveAxis(object, &Vec3::x, to, duration);
}

TweenHandle Tweens::LocalMoveY(ViewObject& object, float to, double duration) {
    return LocalMoveAxis(object, &Vec3::y, to, duration);
}

TweenHandle Tweens::Scale(ViewObject& object, Vec3 to, double duration) {
    auto start = StartValue<Vec3>();
    ViewObject* o = &object;
    return Add(
        object, duration, [o, start] { *start = o->LocalScale(); },
        [o, start, to](float e, float r) { o->SetLocalScale(r >= 1 ? to : Vec3::Lerp(*start, to, e)); });
}

TweenHandle Tweens::Fade(OpacityGroup& group, float to, double duration) {
    auto start = StartValue<float>();
    OpacityGroup* g = &group;
    return Add(
        group, duration, [g, start] { *start = g->alpha; },
        [g, start, to](float e, float) { g->alpha = e >= 1 ? to : *start + (to - *start) * e; });
}

TweenHandle Tweens::ColorTo(Image& image, Color to, double duration) {
    auto start = StartValue<Color>();
    Image* i = &image;
    return Add(
        image, duration, [i, start] { *start = i->color; },
        [i, start, to](float e, float) { i->color = e >= 1 ? to : Color::Lerp(*start, to, e); });
}

TweenHandle Tweens::ColorTo(TextLabel& label, Color to, double duration) {
    auto start = StartValue<Color>();
    TextLabel* l = &label;
    return Add(
        label, duration, [l, start] { *start = l->color; },
        [l, start, to](float e, float) { l->color = e >= 1 ? to : Color::Lerp(*start, to, e); });
}

TweenHandle Tweens::Jump(ViewObject& object, Vec3 to, float height, int count, double duration) {
    auto start = StartValue<Vec3>();
    ViewObject* o = &object;
    // A count below 1 becomes one jump.
    count = count < 1 ? 1 : count;
    return Add(
        object, duration, [o, start] { *start = o->Position(); },
        [o, start, to, height, count](float e, float) {
            if (e >= 1) {
                o->SetPosition(to);
                return;
            }
            Vec3 p = Vec3::Lerp(*start, to, e);
            // The whole part counts finished jumps and the fraction is the place within the
            // current one. With two jumps, e = 0.25 gives phase 0.5, the top of the first; e = 0.5
            // gives phase 0, back on the straight line between start and target.
            const float inJump = e * static_cast<float>(count);
            const float phase = inJump - static_cast<float>(static_cast<int>(inJump));
            const float rise = phase < 0.5f ? Evaluate(Ease::OutQuad, phase * 2)
                                            : 1 - Evaluate(Ease::InQuad, (phase - 0.5f) * 2);
            p.y += height * rise;
            o->SetPosition(p);
        });
}

TweenHandle Tweens::Path(ViewObject& object, std::vector<Vec3> points, double duration) {
    // The path can't be built until the first step, when the start position is known, so both
    // closures share this empty slot. The outer shared pointer also keeps them copyable, as
    // std::function demands.
    auto path = std::make_shared<std::unique_ptr<CatmullRomPath>>();
    ViewObject* o = &object;
    // The end point and the empty flag are taken before the points are moved into the setup
    // closure.
    const Vec3 end = points.empty() ? Vec3{} : points.back();
    const bool empty = points.empty();
    return Add(
        object, duration,
        [o, path, points = std::move(points)] {
            std::vector<Vec3> all;
            all.reserve(points.size() + 1);
            all.push_back(o->Position());
            for (const Vec3& p : points) {
                // Drops a point equal to the one kept before it, including a first point where the
                // object already stands.
                if (!(p == all.back())) {
                    all.push_back(p);
                }
            }
            *path = std::make_unique<CatmullRomPath>(std::move(all));
        },
        [o, path, end, empty](float e, float) {
            // Without points the tween still runs its time and completes, but leaves the object
            // where it is.
            if (empty || !*path) {
                return;
            }
            o->SetPosition(e >= 1 ? end : (*path)->At(e));
        });
}

TweenHandle Tweens::Value(Behaviour& owner, float from, float to, double duration,
                          std::function<void(float)> set) {
    // The start is given, so there is no setup. From 10 to 20, an eased progress of 0.25 passes
    // 12.5 to the function; without a function the tween acts as a timer.
    return Add(owner, duration, {}, [from, to, set = std::move(set)](float e, float r) {
        if (set) {
            set(r >= 1 ? to : from + (to - from) * e);
        }
    });
}

// Reaches only tweens keyed to the object itself; a fade or colour change is keyed to its
// component and needs the other overload.
std::size_t Tweens::Kill(const ViewObject& object, bool complete) {
    return object.Loop().Tweens().KillAll(KeyOf(object), complete);
}

std::size_t Tweens::Kill(const Behaviour& component, bool complete) {
    return component.Loop().Tweens().KillAll(KeyOf(component), complete);
}

}  // namespace ludo

#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Handle.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/ViewObject.h"

// Moves a panel in and out together with a fading backdrop: a pop from the centre or a slide from one
// of the four screen edges. When a close has run, the panel's object is hidden (or destroyed) before the
// caller's callback runs, so the callback sees the panel already gone.
class DilogBox : public ludo::Behaviour {
  public:
    using Action = std::function<void()>;

    ludo::Handle<ludo::OpacityGroup> background;
    ludo::Handle<ludo::ViewObject> box;
    bool isDestory = false;
    bool isOff = true;
    // Set only by Open_Left; it then runs after every later close of this panel.
    Action action;

    void Open_Center(double time);
    void Close_Center(double time, Action done);
    void Open_Left(double time, Action onEveryClose);
    void Close_Left(double time, Action done);
    void Open_Right(double time);
    void Close_Right(double time, Action done);
    void Open_Top(double time);
    void Close_Top(double time, Action done);
    void Open_Bottom(double time);
    void Close_Bottom(double time, Action done);

    // The end of every close: the stored action, then the panel hidden or destroyed.
    void OnComplete();

    // Adds a dialog to `panel` with the two parts it moves: a "background" child with an opacity group
    // and a "box" child. The panel's layout puts its content under the box.
    static DilogBox& Build(ludo::ViewObject& panel);

  private:
    enum class Axis { X, Y };

    void StopRunning();
    void FadeBackdrop(float to, double time);
    void SlideIn(Axis axis, ludo::Vec3 from, double time);
    void SlideAway(Axis axis, float to, double time, Action done);
    void Finish(Action done);
};

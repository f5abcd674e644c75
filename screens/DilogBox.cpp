/*
 * Animates a panel's box and its backdrop side by side. Each open or close first stops the tweens
 * still running on both, then starts a move or scale on the box and a fade on the backdrop. Only
 * the box's tween reports its end: it leads to Finish, which runs OnComplete and then the caller's
 * callback. The edge variants differ just in axis and sign and share SlideIn and SlideAway.
 */
#include "screens/DilogBox.h"

#include <utility>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Tweens.h"

void DilogBox::StopRunning() {
    // A new open or close takes over the panel; an older close left running would hide it afterwards.
    if (ludo::ViewObject* panel = box.Get()) {
        ludo::Tweens::Kill(*panel);
    }
    // The fade is a tween on another target, so stopping the box's tweens does not stop it.
    if (ludo::OpacityGroup* group = background.Get()) {
        ludo::Tweens::Kill(*group);
    }
}

void DilogBox::FadeBackdrop(float to, double time) {
    if (ludo::OpacityGroup* group = background.Get()) {
        ludo::Tweens::Fade(*group, to, time);
    }
}

// The callback is held by value, so it does not depend on the tween's closure after OnComplete has
// hidden or destroyed the object. It may be empty, as when Loader closes.
void DilogBox::Finish(Action done) {
    OnComplete();
    if (done) {
        done();
    }
}

void DilogBox::OnComplete() {
    if (action) {
        // The stored action may replace itself; run the one that was set when the close ended.
        Action stored = action;
        // Calling the member directly would let an assignment to it destroy the function while it
        // is still running.
        stored();
    }
    // isDestory counts only while isOff is set; with isOff false the panel stays active after its
    // close.
    if (isOff) {
        if (isDestory) {
            Object().Destroy();
        } else {
            Object().SetActive(false);
        }
    }
}

// Starts from wherever the box is now, so a close during an open turns back from that point.
// Without a box nothing moves and the callback is not run.
void DilogBox::SlideAway(Axis axis, float to, double time, Action done) {
    StopRunning();
    ludo::ViewObject* panel = box.Get();
    if (panel == nullptr) {
        return;
    }
    auto tween = axis == Axis::X ? ludo::Tweens::LocalMoveX(*panel, to, time)
                                 : ludo::Tweens::LocalMoveY(*panel, to, time);
    // The lambda is mutable because it moves the callback out of its own capture, which is enough
    // for a tween that ends once.
    tween.SetEase(ludo::Ease::InExpo).OnComplete(this, [this, done = std::move(done)]() mutable {
        Finish(std::move(done));
    });
    FadeBackdrop(0, time);
}

void DilogBox::Open_Center(double time) {
    StopRunning();
    if (ludo::OpacityGroup* group = background.Get()) {
        group->alpha = 0;
    }
    if (ludo::ViewObject* panel = box.Get()) {
        // An earlier slide may have left the box beyond a screen edge, so the pop first brings it
        // back to the centre.
        panel->SetLocalPosition({0, 0, 0});
        panel->SetLocalScale({0, 0, 0});
        ludo::Tweens::Scale(*panel, {1, 1, 1}, time).SetEase(ludo::Ease::OutBack);
    }
    FadeBackdrop(1, time);
}

void DilogBox::Close_Center(double time, Action done) {
    StopRunning();
    if (ludo::OpacityGroup* group = background.Get()) {
        group->alpha = 1;
    }
    if (ludo::ViewObject* panel = box.Get()) {
        panel->SetLocalScale({1, 1, 1});
        ludo::Tweens::Scale(*panel, {0, 0, 0}, time)
            .SetEase(ludo::Ease::InBack)
            .OnComplete(this, [this, done = std::move(done)]() mutable { Finish(std::move(done)); });
    }
    FadeBackdrop(0, time);
}

void DilogBox::SlideIn(Axis axis, ludo::Vec3 from, double time) {
    StopRunning();
    if (ludo::OpacityGroup* group = background.Get()) {
        group->alpha = 0;
    }
    ludo::ViewObject* panel = box.Get();
    if (panel != nullptr) {
        // Sets both axes, so an offset left on the other one by an earlier slide is cleared.
        panel->SetLocalPosition(from);
        auto tween = axis == Axis::X ? ludo::Tweens::LocalMoveX(*panel, 0, time)
                                     : ludo::Tweens::LocalMoveY(*panel, 0, time);
        tween.SetEase(ludo::Ease::OutExpo);
    }
    FadeBackdrop(1, time);
}

void DilogBox::Open_Left(double time, Action onEveryClose) {
    // Replaces the stored action even when the new one is empty, which clears it.
    action = std::move(onEveryClose);
    SlideIn(Axis::X, {-Loop().ScreenSize().x, 0, 0}, time);
}

void DilogBox::Close_Left(double time, Action done) {
    SlideAway(Axis::X, -Loop().ScreenSize().x, time, std::move(done));
}

void DilogBox::Open_Right(double time) {
    SlideIn(Axis::X, {Loop().ScreenSize().x, 0, 0}, time);
}

void DilogBox::Close_Right(double time, Action done) {
    SlideAway(Axis::X, Loop().ScreenSize().x, time, std::move(done));
}

void DilogBox::Open_Top(double time) {
    // Y grows upwards: on a screen 1920 high the box starts at 1920 here and at -1920 in
    // Open_Bottom, and ends at 0 in both.
    SlideIn(Axis::Y, {0, Loop().ScreenSize().y, 0}, time);
}

void DilogBox::Close_Top(double time, Action done) {
    SlideAway(Axis::Y, Loop().ScreenSize().y, time, std::move(done));
}

void DilogBox::Open_Bottom(double time) {
    SlideIn(Axis::Y, {0, -Loop().ScreenSize().y, 0}, time);
}

void DilogBox::Close_Bottom(double time, Action done) {
    SlideAway(Axis::Y, -Loop().ScreenSize().y, time, std::move(done));
}

DilogBox& DilogBox::Build(ludo::ViewObject& panel) {
    // Created before the box, so that the backdrop lies under it.
    auto& group = panel.CreateChild("background").AddComponent<ludo::OpacityGroup>();
    ludo::ViewObject& moving = panel.CreateChild("box");
    auto& dialog = panel.AddComponent<DilogBox>();
    dialog.background = ludo::MakeHandle(&group);
    dialog.box = moving.GetHandle();
    return dialog;
}

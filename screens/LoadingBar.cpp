/*
 * Each Update polls the target, moves the fill towards it and refreshes the caption.
 */
#include "screens/LoadingBar.h"

#include <algorithm>

#include "platform/engine/FrameLoop.h"

void LoadingBar::Update() {
    const float target = progress ? std::clamp(progress(), 0.0f, 1.0f) : 0.0f;
    const float step = kPace * static_cast<float>(Loop().Times().unscaledDeltaTime);
    // After 0.05 s the step is 0.06, so 0.50 heading for 0.90 becomes 0.56.
    shown_ = target < shown_ ? target : std::min(target, shown_ + step);
    if (ludo::Image* bar = fill.Get()) {
        bar->fillAmount = shown_;
    }
    if (ludo::TextLabel* label = caption.Get(); label != nullptr && status) {
        label->text = status();
    }
}

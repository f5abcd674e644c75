/*
 * Shows a message and lets the banner clean up after itself through two chained timers, looking up
 * the animation handle again when the hide clip is due.
 */
#include "board/MessageBox.h"

#include "platform/engine/ViewObject.h"

void MessageBox::ShowData(const std::string& message) {
    if (ludo::TextLabel* label = text_message.Get()) {
        label->text = message;
    }
    if (ludo::AnimationController* animation = messageAnimation.Get()) {
        animation->Play("MessageShowAnimation");
    }
    // The removal timer starts inside the hide step, so its delay counts from there: the banner
    // goes 4.9 + 0.9 = 5.8 s after this call.
    Invoke("MessageUnShowAnimation", 4.9, [this] {
        if (ludo::AnimationController* animation = messageAnimation.Get()) {
            animation->Play("MessageUnShowAnimation");
        }
        Invoke("Destroy", 0.9, [this] { Object().Destroy(); });
    });
}

MessageBox& MessageBox::Build(ludo::ViewObject& banner) {
    auto& box = banner.AddComponent<MessageBox>();
    box.messageAnimation = ludo::MakeHandle(&banner.AddComponent<ludo::AnimationController>());
    box.text_message = ludo::MakeHandle(&banner.CreateChild("text_message").AddComponent<ludo::TextLabel>());
    return box;
}

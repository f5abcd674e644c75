#pragma once

#include <string>

#include "platform/engine/AnimationController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TextLabel.h"

// A timed banner: it shows a message with its show clip, plays its hide clip 4.9 s later and removes
// itself 0.9 s after that.
class MessageBox : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::AnimationController> messageAnimation;
    ludo::Handle<ludo::TextLabel> text_message;

    void ShowData(const std::string& message);

    // Makes `banner` a timed banner with its animation controller and a "text_message" label child.
    static MessageBox& Build(ludo::ViewObject& banner);
};

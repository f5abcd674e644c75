#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"

// A progress bar that follows a value it is given, 0 to 1: its fill glides towards the value at a
// steady pace, so that a jump (a step done at once) still reads as progress, and goes back at once when
// the value does (a retry). A caption under it says what is going on.
class LoadingBar : public ludo::Behaviour {
  public:
    // How much of the bar the fill may cover in a second of real time.
    static constexpr float kPace = 1.2f;

    ludo::Handle<ludo::Image> fill;
    ludo::Handle<ludo::TextLabel> caption;
    std::function<float()> progress;
    std::function<std::string()> status;

    float Shown() const { return shown_; }

    void Update() override;

  private:
    float shown_ = 0;
};

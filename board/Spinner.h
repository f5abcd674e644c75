#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "screens/StartCountDown.h"

// The start count-down that opens a game: a panel that counts down one number a second with a ring
// that empties, then closes and hides itself. The matchmaking screen starts it when the server says
// the game is about to start. Starting a count ends the one running; a close belongs to the count that
// started it, so an earlier count's close never hides a count started since.
class Spinner : public ludo::Behaviour, public StartCountDown {
  public:
    ludo::Handle<ludo::ViewObject> Count_Obj;
    ludo::Handle<ludo::TextLabel> counterText;
    ludo::Handle<ludo::Image> counterImage;
    float divideValue = 0;
    ludo::Handle<ludo::ViewObject> Particle_Obj;
    bool showEntryFireCrackers = false;

    // With a time of 1 or more the count runs 3, 2, 1, 0; below 1 everything is hidden at once.
    void Show_CounterTimer(std::int32_t time) override;
    // The count runs from `time`; below 1 the panel plays its close before the count-down hides.
    void Show_CounterTimer_(std::int32_t time) override;
    void StopCounting() override;
    void SetShowEntryFireCrackers(bool show) override;

    // Makes `countDown` a count-down with its panel "Count_Obj" (a dialog holding "counterImage" and
    // "counterText" under its box) and the fire-cracker particles "Particle_Obj", both hidden.
    static Spinner& Build(ludo::ViewObject& countDown);

  private:
    // Named apart from the lifecycle's Start, which it would hide.
    void StartCount(std::int32_t time, std::int32_t count, bool closeWhenStopped);
    ludo::Routine Count(std::int32_t N, std::uint64_t countId);
    ludo::Routine Finish(std::uint64_t countId);
    void ShowNumber(std::int32_t value, float fill);
    void HideParticles();
    bool PanelShown() const;

    // The count that is running now; a close of any other count is stale.
    std::uint64_t currentCount_ = 0;
    bool closing_ = false;
};

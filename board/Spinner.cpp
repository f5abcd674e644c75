/*
 * Runs the count-down as a chain: StartCount opens the panel and starts Count, Count ticks and
 * asks the dialog to close, and the close callback starts Finish, which hides everything.
 * currentCount_ rises on each start and travels along the chain as countId, so a step left over
 * from an earlier count sees a different number and stops. closing_ marks a panel that is still
 * active but on its way out, so that a new count knows to open it again.
 */
#include "board/Spinner.h"

#include <string>

#include "device/TzSoundManager.h"
#include "screens/DilogBox.h"

namespace {

// Seconds for the panel's opening and closing, and also for the pause after the last number.
constexpr double kPanelTime = 0.7;

TzSoundManager* Sounds() {
    return TzSoundManager::Instance;
}

}  // namespace

bool Spinner::PanelShown() const {
    const ludo::ViewObject* panel = Count_Obj.Get();
    return panel != nullptr && panel->ActiveSelf();
}

void Spinner::HideParticles() {
    if (ludo::ViewObject* particles = Particle_Obj.Get()) {
        particles->SetActive(false);
    }
}

void Spinner::ShowNumber(std::int32_t value, float fill) {
    if (ludo::TextLabel* label = counterText.Get()) {
        label->text = std::to_string(value);
    }
    if (ludo::Image* ring = counterImage.Get()) {
        ring->fillAmount = fill;
    }
}

void Spinner::Show_CounterTimer(std::int32_t time) {
    // `time` just decides between running and stopping here: a time of 10 still counts from 3.
    StartCount(time, 3, false);
}

void Spinner::Show_CounterTimer_(std::int32_t time) {
    StartCount(time, time, true);
}

void Spinner::StartCount(std::int32_t time, std::int32_t count, bool closeWhenStopped) {
    ludo::ViewObject* panel = Count_Obj.Get();
    DilogBox* dialog = panel != nullptr ? panel->GetComponent<DilogBox>() : nullptr;
    // Raised for a stop as well as a start, so a close still pending from an earlier count is
    // stale before anything else happens.
    ++currentCount_;
    if (time < 1) {
        if (TzSoundManager* sounds = Sounds()) {
            sounds->SkyShoot_Sound(false);
        }
        HideParticles();
        if (closeWhenStopped && PanelShown() && dialog != nullptr) {
            // The count-down goes when its panel has closed, so that the close is seen.
            closing_ = true;
            // The callback holds a handle and not `this`, because the spinner may be gone by the
            // time the panel has closed.
            dialog->Close_Center(kPanelTime, [self = ludo::MakeHandle(this), countId = currentCount_] {
                if (Spinner* spinner = self.Get(); spinner != nullptr && countId == spinner->currentCount_) {
                    spinner->closing_ = false;
                    spinner->Object().SetActive(false);
                }
            });
            return;
        }
        if (panel != nullptr) {
            panel->SetActive(false);
        }
        Object().SetActive(false);
        return;
    }
    // A panel still closing after an earlier count opens again for this one.
    if (panel != nullptr && (!panel->ActiveSelf() || closing_)) {
        panel->SetActive(true);
        closing_ = false;
        if (dialog != nullptr) {
            dialog->Open_Center(kPanelTime);
        }
    }
    // Ends the previous count's routine first; otherwise two routines would write to the same
    // label and ring.
    StopAllRoutines();
    if (Object().ActiveInHierarchy()) {
        StartRoutine(Count(count, currentCount_));
    }
}

// For N = 3 the ring shows 1, 2/3, 1/3 and 0. The close begins after 0.1 + 3 x 1 + 0.7 = 3.8 s.
ludo::Routine Spinner::Count(std::int32_t N, std::uint64_t countId) {
    ShowNumber(N, 1);
    co_await ludo::Wait(0.1);
    for (std::int32_t i = N; i >= 0; --i) {
        divideValue = N > 0 ? static_cast<float>(i) / static_cast<float>(N) : 0;
        ShowNumber(i, divideValue);
        // Just the last three numbers sound inside the loop, so a count from 10 stays quiet until
        // it reaches 3.
        if (i >= 1 && i <= 3) {
            if (TzSoundManager* sounds = Sounds()) {
                sounds->Slap_sound();
            }
        }
        // There is no wait after 0, so the slap that follows the loop sounds together with it.
        if (i >= 1) {
            co_await ludo::Wait(1);
        }
    }
    if (TzSoundManager* sounds = Sounds()) {
        sounds->Slap_sound();
    }
    co_await ludo::Wait(kPanelTime);
    ludo::ViewObject* panel = Count_Obj.Get();
    DilogBox* dialog = panel != nullptr ? panel->GetComponent<DilogBox>() : nullptr;
    if (!PanelShown() || dialog == nullptr) {
        HideParticles();
        co_return;
    }
    closing_ = true;
    dialog->Close_Center(kPanelTime, [self = ludo::MakeHandle(this), countId] {
        Spinner* spinner = self.Get();
        if (spinner == nullptr || countId != spinner->currentCount_) {
            return;
        }
        spinner->closing_ = false;
        // Finish is a routine and needs an active object; if the count-down was hidden during the
        // close, only the particles are left to turn off.
        if (spinner->Object().ActiveInHierarchy()) {
            spinner->StartRoutine(spinner->Finish(countId));
        } else {
            spinner->HideParticles();
        }
    });
}

ludo::Routine Spinner::Finish(std::uint64_t countId) {
    co_await ludo::Wait(0.1);
    // Checked again because another count may have started during the short wait, and hiding the
    // object would end it.
    if (countId != currentCount_) {
        co_return;
    }
    if (TzSoundManager* sounds = Sounds()) {
        sounds->SkyShoot_Sound(false);
    }
    HideParticles();
    if (ludo::ViewObject* panel = Count_Obj.Get()) {
        panel->SetActive(false);
    }
    Object().SetActive(false);
}

// Stops the ticking but leaves the panel, the particles and currentCount_ as they are, so a close
// already under way still counts as current and can go on to Finish.
void Spinner::StopCounting() {
    CancelInvoke();
    StopAllRoutines();
}

void Spinner::SetShowEntryFireCrackers(bool show) {
    showEntryFireCrackers = show;
}

Spinner& Spinner::Build(ludo::ViewObject& countDown) {
    auto& spinner = countDown.AddComponent<Spinner>();
    ludo::ViewObject& countPanel = countDown.CreateChild("Count_Obj");
    ludo::ViewObject& particles = countDown.CreateChild("Particle_Obj");
    // Starting hidden makes the first StartCount see an inactive panel and play its opening.
    countPanel.SetActive(false);
    DilogBox& dialog = DilogBox::Build(countPanel);
    ludo::ViewObject& box = *dialog.box;
    spinner.Count_Obj = countPanel.GetHandle();
    spinner.counterImage = ludo::MakeHandle(&box.CreateChild("counterImage").AddComponent<ludo::Image>());
    spinner.counterText = ludo::MakeHandle(&box.CreateChild("counterText").AddComponent<ludo::TextLabel>());
    particles.SetActive(false);
    spinner.Particle_Obj = particles.GetHandle();
    return spinner;
}

#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Vector.h"
#include "platform/engine/ViewObject.h"
#include "wire/DiceCheck.h"

// The fair dice on the result screen: a pill under the standing that says "Dice verified" when every
// roll came from the seed the server committed to, or warns when one did not, and opens the details
// (seed, commitment, rolls checked, or what failed) on a tap. It stays hidden when the server offered
// no check.
class DiceBadge : public ludo::Behaviour {
  public:
    static constexpr const char* kVerified = "Dice verified";
    static constexpr const char* kMismatch = "Dice check failed";
    static constexpr const char* kIncomplete = "Dice not checked";

    ludo::Handle<ludo::Image> pill;
    ludo::Handle<ludo::Image> icon;
    ludo::Handle<ludo::TextLabel> caption;
    ludo::Handle<ludo::Button> openBtn;
    // The details over the whole result screen, and their parts.
    ludo::Handle<ludo::ViewObject> details;
    ludo::Handle<ludo::Image> detailsSeal;
    ludo::Handle<ludo::TextLabel> detailsTitle;
    ludo::Handle<ludo::TextLabel> detailsText;
    ludo::Handle<ludo::Button> closeBtn;
    ludo::Handle<ludo::Button> backdropBtn;

    void Awake() override;

    void Show(const DiceCheck::Verdict& verdict);
    void OpenDetails();
    void CloseDetails();

    // What the badge says, and the details it opens, for a verdict.
    static std::string CaptionOf(const DiceCheck::Verdict& verdict);
    static std::string DetailsOf(const DiceCheck::Verdict& verdict);

    // Makes the badge a child "diceBadge" of `panel` at `position`, and its details "diceDetails" over
    // the whole panel; both start hidden. Call it after the panel's other children, so that the details
    // lie over them.
    static DiceBadge& Build(ludo::ViewObject& panel, ludo::Vec2 position);
};

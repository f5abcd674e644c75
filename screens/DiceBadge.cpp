/*
 * Turns a dice verdict into a pill and a details panel. Build makes both hidden and fills the
 * handles, Awake attaches the taps, and Show writes every picture and text in one go, so
 * OpenDetails and CloseDetails only switch the panel on and off. The details keep the last verdict
 * given to Show until the next one replaces them. Handles are looked up at each use, and a part
 * that is gone is skipped.
 */
#include "screens/DiceBadge.h"

#include "device/TzSoundManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/Guarded.h"
#include "screens/ViewLayout.h"

namespace {

using Outcome = DiceCheck::Outcome;

constexpr ludo::Vec2 kPillSize{640, 104};
constexpr std::size_t kHexLine = 32;

// A long hex text in lines of kHexLine digits, so that it breaks where a reader expects.
std::string Lines(const std::string& hex) {
    // 70 digits give lines of 32, 32 and 6, since substr stops at the end of the text. The break
    // goes before each line but the first, so none trails, and empty input gives empty text.
    std::string text;
    for (std::size_t at = 0; at < hex.size(); at += kHexLine) {
        text += (at > 0 ? "\n" : "") + hex.substr(at, kHexLine);
    }
    return text;
}

std::string Heading(const char* words) {
    return std::string("<#FFD54F>") + words + "</color>";
}

const char* PillArt(Outcome outcome) {
    switch (outcome) {
        case Outcome::Verified:
            return "DiceBadgeVerified";
        case Outcome::Mismatch:
            return "DiceBadgeWarning";
        // Show returns before asking for art when no check was offered, so from there this case
        // means Incomplete.
        default:
            return "DiceBadgeUnchecked";
    }
}

void Click() {
    // Without a sound manager the tap still works, only silently.
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
    }
}

}  // namespace

void DiceBadge::Awake() {
    if (ludo::Button* button = openBtn.Get()) {
        button->AddListener(this, [this] { OpenDetails(); });
    }
    // The backdrop closes the details just as the close button does.
    for (const auto& handle : {closeBtn, backdropBtn}) {
        if (ludo::Button* button = handle.Get()) {
            button->AddListener(this, [this] { CloseDetails(); });
        }
    }
}

std::string DiceBadge::CaptionOf(const DiceCheck::Verdict& verdict) {
    switch (verdict.outcome) {
        case Outcome::Verified:
            return kVerified;
        case Outcome::Mismatch:
            return kMismatch;
        case Outcome::Incomplete:
            return kIncomplete;
        case Outcome::NotOffered:
            break;
    }
    // NotOffered has no words of its own: the badge is hidden then, so the caption is empty.
    return {};
}

// Builds the text from an opening that depends on the outcome, followed by the commitment and the
// seed whenever the verdict carries them, whatever the outcome. The reason is set before a full
// stop, so it has to read as a clause without its own.
std::string DiceBadge::DetailsOf(const DiceCheck::Verdict& verdict) {
    std::string text;
    if (verdict.outcome == Outcome::Verified) {
        text =
            "Every roll was recomputed from the seed the server revealed at the end, and the seed "
            "matches the commitment it announced before the first roll.\n\n";
        text += Heading("Rolls checked") + "\n" + std::to_string(verdict.rollsChecked);
        // A verdict can be Verified with rolls missing: 40 checked and 2 missing reads "40 (2
        // never reached this device)".
        if (verdict.rollsMissing > 0) {
            text += " (" + std::to_string(verdict.rollsMissing) + " never reached this device)";
        }
    } else if (verdict.outcome == Outcome::Mismatch) {
        text =
            "The dice did not come from the seed the server committed to before the game: " + verdict.reason +
            ".\n\nThis game is kept in your history as the server sent it. " +
            "Please contact support with it before you play again.";
    } else {
        text = "The dice of this game could not be checked: " + verdict.reason + ".";
    }
    if (!verdict.commitment.empty()) {
        text += "\n\n" + Heading("Commitment (SHA-256 of the seed)") + "\n" + Lines(verdict.commitment);
    }
    if (!verdict.seed.empty()) {
        text += "\n\n" + Heading("Seed") + "\n" + Lines(verdict.seed);
    }
    return text;
}

void DiceBadge::Show(const DiceCheck::Verdict& verdict) {
    // The details are a sibling of the badge, not its child, so hiding the badge would leave a
    // panel opened for an earlier verdict on the screen. It has to be closed before the early
    // return below.
    CloseDetails();
    const bool offered = verdict.outcome != Outcome::NotOffered;
    Object().SetActive(offered);
    if (!offered) {
        return;
    }
    if (ludo::Image* art = pill.Get()) {
        art->sprite.name = PillArt(verdict.outcome);
    }
    // There are only two seals: Incomplete shares the warning seal with Mismatch, although its
    // pill has art of its own.
    const char* seal = verdict.outcome == Outcome::Verified ? "DiceSealVerified" : "DiceSealWarning";
    for (const auto& handle : {icon, detailsSeal}) {
        if (ludo::Image* mark = handle.Get()) {
            mark->sprite.name = seal;
        }
    }
    if (ludo::TextLabel* words = caption.Get()) {
        words->text = CaptionOf(verdict);
    }
    if (ludo::TextLabel* title = detailsTitle.Get()) {
        title->text = verdict.outcome == Outcome::Verified ? "Fair dice" : CaptionOf(verdict);
    }
    if (ludo::TextLabel* body = detailsText.Get()) {
        body->text = DetailsOf(verdict);
    }
}

void DiceBadge::OpenDetails() {
    Click();
    if (ludo::ViewObject* panel = details.Get()) {
        panel->SetActive(true);
    }
}

void DiceBadge::CloseDetails() {
    if (ludo::ViewObject* panel = details.Get()) {
        // The click belongs to a panel that is really open, so Show can call this on a closed one
        // without a sound.
        if (panel->ActiveSelf()) {
            Click();
        }
        panel->SetActive(false);
    }
}

DiceBadge& DiceBadge::Build(ludo::ViewObject& panel, ludo::Vec2 position) {
    ludo::ViewObject& object = ViewLayout::Place(panel, "diceBadge", position, kPillSize);
    auto& badge = object.AddComponent<DiceBadge>();
    badge.pill = ludo::MakeHandle(&object.AddComponent<ludo::Image>());
    badge.openBtn = ludo::MakeHandle(&object.AddComponent<ludo::Button>());
    // Positions count from the pill's centre: -640 / 2 + 58 puts the icon at x = -262, and the
    // "more" mark below lands at 320 - 52 = 268. Both follow the edges if kPillSize changes.
    ludo::ViewObject& mark = ViewLayout::Place(object, "icon", {-kPillSize.x / 2 + 58, 3}, {76, 76});
    badge.icon = ludo::MakeHandle(&mark.AddComponent<ludo::Image>());
    badge.caption = ViewLayout::Label(object, "caption", {34, 3}, {470, 70}, 40);
    badge.caption->color = *ludo::Color::FromHex("#FFFFFF");
    ViewLayout::Place(object, "more", {kPillSize.x / 2 - 52, 3}, {44, 44}, "DiceBadgeMore");
    // Hidden until Show gets a verdict with a check on offer.
    object.SetActive(false);

    // Placed in the panel and not in the badge, so that it can cover the whole screen; its
    // visibility is therefore handled apart from the badge's.
    ludo::ViewObject& over =
        ViewLayout::Place(panel, "diceDetails", {0, 0}, {1080, 1920}, "SettingBackground");
    badge.details = over.GetHandle();
    badge.backdropBtn = ludo::MakeHandle(&over.AddComponent<ludo::Button>());
    ludo::ViewObject& card = ViewLayout::Place(over, "card", {0, 0}, {940, 980}, "DiceDetailsPanel");
    // The card takes its own taps, so that only one beside it closes the details.
    card.AddComponent<ludo::Button>();
    ludo::ViewObject& seal = ViewLayout::Place(card, "seal", {-230, 400}, {76, 76}, "DiceSealVerified");
    // This seal was placed with a sprite name, so its image is fetched here, where the icon's had
    // to be added. Show replaces the sprite to suit the verdict.
    badge.detailsSeal = ludo::MakeHandle(seal.GetComponent<ludo::Image>());
    badge.detailsTitle = ViewLayout::Label(card, "title", {30, 398}, {480, 80}, 50);
    badge.detailsTitle->color = *ludo::Color::FromHex("#FFFFFF");
    badge.detailsText = ViewLayout::Label(card, "text", {0, -60}, {820, 760}, 33);
    badge.detailsText->color = *ludo::Color::FromHex("#EDE7FF");
    badge.closeBtn = ViewLayout::MakeButton(card, "closeBtn", {400, 420}, {96, 96}, "Close");
    over.SetActive(false);
    return badge;
}

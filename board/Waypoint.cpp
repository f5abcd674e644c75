/*
 * Finds out who stands on a square by reading its child objects at each call, not from a stored
 * list, so the own-token search and the score badges both see the tokens present at that moment.
 * Awake looks up the image and layout that the flash and the layout toggle work on. Badges are
 * built one per scoring token and destroyed on hiding.
 */
#include "board/Waypoint.h"

#include <string>

#include "board/Token.h"
#include "board/TokenSelection.h"
#include "platform/engine/TextLabel.h"

void Waypoint::Awake() {
    horizontalLayoutGroup = ludo::MakeHandle(Object().GetComponent<ludo::HorizontalLayout>());
    image_ = ludo::MakeHandle(Object().GetComponent<ludo::Image>());
}

void Waypoint::ActiveBack(ludo::Color color) {
    if (image_) {
        StartRoutine(Show_Animation(image_, color));
    }
}

// Flashes overlap freely: each one turns the highlight off when its own half second is over.
ludo::Routine Waypoint::Show_Animation(ludo::Handle<ludo::Image> image, ludo::Color color) {
    if (ludo::Image* highlight = image.Get()) {
        highlight->SetEnabled(true);
        highlight->color = color;
    }
    co_await ludo::Wait(0.5);
    // The handle is resolved again because the image may have gone during the wait; a pointer kept
    // across the suspension could dangle.
    if (ludo::Image* highlight = image.Get()) {
        highlight->SetEnabled(false);
    }
}

std::vector<Waypoint::Token*> Waypoint::StandingTokens() const {
    std::vector<Token*> tokens;
    for (const auto& child : Object().Children()) {
        // A token whose destruction is queued can still be among the children, so it is skipped
        // here along with hidden ones.
        if (!child->ActiveSelf() || child->IsDestroyQueued()) {
            continue;
        }
        if (auto* token = child->GetComponent<Token>()) {
            tokens.push_back(token);
        }
    }
    return tokens;
}

void Waypoint::FindSelfPlayers(const std::string& PlayerID, const FoundCallback& callback) {
    const std::vector<Token*> tokens = StandingTokens();
    std::vector<Token*> own;
    // Fewer than two tokens cannot include two of one player, so the search is skipped. With
    // owners A, B, A and PlayerID A, own holds two and the callback gets the first A's index; with
    // A, B it gets false and -1.
    if (tokens.size() >= 2) {
        for (Token* token : tokens) {
            if (token->PlayerID == PlayerID) {
                own.push_back(token);
            }
        }
    }
    if (!callback) {
        return;
    }
    if (own.size() >= 2) {
        callback(true, true, own.front()->index);
    } else {
        callback(false, true, -1);
    }
}

void Waypoint::ShowScore(bool isScore) {
    ludo::ViewObject* holder = Score_Transform.Get();
    if (isScore) {
        if (holder == nullptr || !scoreBadgeTemplate.Valid()) {
            return;
        }
        for (Token* token : StandingTokens()) {
            if (token->score <= 0) {
                continue;
            }
            // The holder is switched on only once a token with a positive score turns up, so a
            // square without scores stays hidden after a clear.
            holder->SetActive(true);
            ludo::ViewObject& badge = scoreBadgeTemplate.Instantiate(*holder);
            if (ludo::ViewObject* img = badge.Find("img")) {
                if (auto* picture = img->GetComponent<ludo::Image>()) {
                    picture->sprite = token->TokenScore_Sp;
                }
            }
            if (ludo::ViewObject* text = badge.Find("text")) {
                if (auto* label = text->GetComponent<ludo::TextLabel>()) {
                    label->text = std::to_string(token->score);
                }
            }
        }
        return;
    }
    if (holder != nullptr) {
        for (const auto& badge : holder->Children()) {
            badge->Destroy();
        }
        holder->SetActive(false);
    }
    if (TokenSelection* popup = tokenSelection.Get()) {
        popup->Hide();
    }
}

void Waypoint::StartUpdate() {
    isUpdate = !isUpdate;
    if (ludo::HorizontalLayout* layout = horizontalLayoutGroup.Get()) {
        layout->SetEnabled(isUpdate);
    }
}

ludo::ViewTemplate Waypoint::BadgeTemplate() {
    return ludo::ViewTemplate("ScoreBadge", [](ludo::ViewObject& badge) {
        badge.SetSize({44, 44});
        ludo::ViewObject& img = badge.CreateChild("img");
        img.SetSize({44, 44});
        img.AddComponent<ludo::Image>();
        ludo::ViewObject& text = badge.CreateChild("text");
        text.SetSize({44, 44});
        auto& label = text.AddComponent<ludo::TextLabel>();
        label.fontSize = 22;
    });
}

#include "client/AutoPlayer.h"

#include "board/Chair.h"
#include "board/PlayerController.h"
#include "board/Token.h"
#include "client/TapTarget.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ViewObject.h"

namespace {

// The dice the local seat shows: the big one while it is up, else the small one.
ludo::ViewObject* DiceOf(Chair& chair) {
    for (ludo::ViewObject* dice : {chair.main_dice_Obj.Get(), chair.dice_Obj.Get()}) {
        if (dice != nullptr && dice->ActiveInHierarchy()) {
            return dice;
        }
    }
    return nullptr;
}

// A token the board shows as a choice: tappable and lit. A token in its yard takes a tap on any dice
// value but is lit only on a six, the one value that lets it out; a person taps what is lit.
bool Highlighted(const Quorvel::Tournament_Ludo::Token& token) {
    const ludo::ViewObject* light = token.active_Obj_0.Get();
    return token.isActive && token.Object().ActiveInHierarchy() && light != nullptr &&
           light->ActiveInHierarchy();
}

ludo::ViewObject* MovableToken(Chair& chair) {
    for (const auto& handle : chair.token) {
        Quorvel::Tournament_Ludo::Token* token = handle.Get();
        if (token != nullptr && Highlighted(*token)) {
            if (ludo::ViewObject* icon = token->Object().Find("tokenIcone")) {
                return icon;
            }
        }
    }
    return nullptr;
}

}  // namespace

void AutoPlayer::Update() {
    PlayerController* seats = Loop().FindObjectOfType<PlayerController>();
    Chair* chair = seats != nullptr ? seats->chairs[0].Get() : nullptr;
    ludo::ViewObject* target = nullptr;
    if (chair != nullptr && chair->isSeatTaken) {
        if (chair->isTurn) {
            target = DiceOf(*chair);
        } else if (chair->isTokenClick) {
            target = MovableToken(*chair);
        }
    }
    const double now = Loop().Times().gameTime;
    if (target == nullptr) {
        seenAt_ = -1;
        return;
    }
    if (seenAt_ < 0) {
        seenAt_ = now;
    }
    if (now - seenAt_ >= kPause) {
        TapTarget::Tap(*target);
        seenAt_ = -1;
    }
}

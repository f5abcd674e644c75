/*
 * Shows one token on the board, lights it for a turn and turns a tap into a play request.
 * IS_Active stores the tap state; an active token inside the square layer is lifted to the front
 * for 0.3, then NextTransform puts it back and lights it. While that call is pending, oldValue
 * holds the square to return to, so PlaceOn, Square and CancelNextTransform check
 * IsInvoking("NextTransform"). Run_Token plays a path move and writes position only when the move
 * settles.
 */
#include "board/Token.h"

#include <utility>

#include "board/Chair.h"
#include "board/WayPointController.h"
#include "board/Waypoint.h"
#include "device/TzSoundManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Tweens.h"
#include "protocol/GamePlayRequest.h"

namespace Quorvel::Tournament_Ludo {

namespace {

void SetShown(const ludo::Handle<ludo::ViewObject>& object, bool shown) {
    if (ludo::ViewObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

// The square among the token's ancestors, when that square lies inside the board's square layer.
Waypoint* SquareInLayer(const ludo::ViewObject& token, ludo::ViewObject** layer) {
    for (ludo::ViewObject* up = token.Parent(); up != nullptr; up = up->Parent()) {
        if (auto* square = up->GetComponent<Waypoint>()) {
            for (ludo::ViewObject* above = up->Parent(); above != nullptr; above = above->Parent()) {
                if (above->GetComponent<WayPointController>() != nullptr) {
                    *layer = above;
                    return square;
                }
            }
            // The nearest square decides: with no WayPointController above it the search ends
            // here, without trying squares further up, and *layer stays as the caller left it.
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

void Token::Awake() {
    Request();
}

void Token::Update() {
    if (ludo::ViewObject* ring = active_Obj_0.Get(); ring != nullptr && ring->ActiveSelf()) {
        ring->SetRotation(ring->Rotation() - 2.0f);
    }
}

GamePlayRequest* Token::Request() {
    // The search runs only while the handle is empty. It may find nothing, so callers test the
    // result.
    if (!request) {
        request = ludo::MakeHandle(Loop().FindObjectOfType<GamePlayRequest>());
    }
    return request.Get();
}

std::int32_t Token::SeatDice() const {
    const Chair* seat = chair.Get();
    // Without a seat the dice counts as 0, which fails the test for a 6 and leaves a yard token
    // unlit.
    return seat != nullptr ? seat->isDice_No : 0;
}

void Token::SetScale(float scale) {
    Object().SetLocalScale({scale, scale, scale});
}

void Token::ShowLayers(bool first, bool second) {
    SetShown(active_Obj_0, first);
    SetShown(active_Obj_1, second);
}

// The argument decides the tap state in every branch: a token that cannot move must not keep a tap
// that would spend the turn's one token request on a move the server refuses.
void Token::IS_Active(bool active, bool input, Chair* seat) {
    chair = ludo::MakeHandle(seat);
    isActive = active;
    if (!active) {
        // A lift still pending is ended first; otherwise NextTransform would fire later and bring
        // back the active state and highlight over this call.
        CancelNextTransform();
        const bool inYard = position == -1;
        if (!input) {
            ShowLayers(false, false);
            SetScale(inYard ? kYardScale : kPathScale);
            return;
        }
        SetScale(inYard ? kYardScale : kPathScale);
        // In the yard the first layer needs a 6, on the path it shows for any dice: with a 4, a
        // token at -1 stays dark and one at 10 is lit.
        ShowLayers(inYard ? SeatDice() == 6 : true, false);
        return;
    }
    ludo::ViewObject* layer = nullptr;
    const bool lifted = IsInvoking("NextTransform");
    // During a lift the token's parent is the layer, so the pending call itself tells that a
    // square is known. A repeated call then stores the new state and starts the 0.3 wait over.
    if (lifted || SquareInLayer(Object(), &layer) != nullptr) {
        oldActive = active;
        oldInput = input;
        if (!lifted) {
            // The parent is read before LiftInto changes it. On a repeated call it would be the
            // layer, so oldValue is left alone then.
            oldValue = Object().Parent()->GetHandle();
            LiftInto(*layer);
        }
        CancelInvoke("NextTransform");
        Invoke("NextTransform", 0.3, [this] { NextTransform(); });
        return;
    }
    if (position == -1) {
        SetScale(kYardScale);
        const bool six = SeatDice() == 6;
        ShowLayers(six, six);
    } else {
        SetScale(kSelectableScale);
        ShowLayers(input, input);
    }
}

void Token::NextTransform() {
    CancelInvoke("NextTransform");
    if (ludo::ViewObject* square = oldValue.Get()) {
        PlaceOn(*square);
    }
    SetScale(position == -1 ? kYardScale : kSelectableScale);
    isActive = oldActive;
    ShowLayers(oldInput, oldInput);
}

void Token::CancelNextTransform() {
    if (!IsInvoking("NextTransform")) {
        return;
    }
    CancelInvoke("NextTransform");
    if (ludo::ViewObject* square = oldValue.Get()) {
        Object().SetParent(square);
        Object().SetLocalPosition({});
    }
}

void Token::PlaceOn(ludo::ViewObject& spot) {
    // A tween left running would go on moving the token after it has its new parent.
    ludo::Tweens::Kill(Object());
    run_Token = false;
    Object().SetParent(&spot);
    Object().SetLocalPosition({});
    // The board puts every token where the table has it (the dice turn's handler does so a second after
    // the turn began), also while a token is lifted for its turn: the lift then ends on this spot, lit as
    // the turn says, instead of leaving the token unlit for a choice it is offered.
    if (IsInvoking("NextTransform")) {
        oldValue = spot.GetHandle();
    }
}

void Token::LiftInto(ludo::ViewObject& layer) {
    // A put-back left pending would pull the token out of the layer in the middle of a move.
    // Ending it first also returns the token to its square, so the screen position kept below is
    // that of the square.
    CancelNextTransform();
    Object().SetParent(&layer, true);
    Object().SetAsLastSibling();
}

Waypoint* Token::Square() const {
    if (IsInvoking("NextTransform")) {
        ludo::ViewObject* square = oldValue.Get();
        return square != nullptr ? square->GetComponent<Waypoint>() : nullptr;
    }
    ludo::ViewObject* parent = Object().Parent();
    return parent != nullptr ? parent->GetComponent<Waypoint>() : nullptr;
}

void Token::TokenTrigger() {
    Chair* seat = chair.Get();
    // isTokenClick belongs to the seat, so its tokens share one tap: once it is cleared below, a
    // tap on another of them is ignored too.
    if (!isActive || seat == nullptr || !seat->isTokenClick) {
        return;
    }
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    // The tapped token's own index is sent unless several tokens are reported, when the first
    // one's index replaces it: token 2 tapped with first = 1 sends 1. The callback writes to this
    // local variable, so it must run before FindSelfPlayers returns.
    std::int32_t played = index;
    if (Waypoint* square = Square()) {
        square->FindSelfPlayers(PlayerID, [&played](bool several, bool, std::int32_t first) {
            if (several) {
                if (TzSoundManager* sounds = TzSoundManager::Instance) {
                    sounds->Viberate();
                }
                played = first;
            }
        });
    }
    if (GamePlayRequest* sender = Request()) {
        sender->TokenPlayed(played);
    }
    seat->isTokenClick = false;
}

void Token::Run_Token(std::vector<ludo::Vec3> list, ludo::Handle<ludo::ViewObject> lastTransform,
                      std::int32_t tokenPosition) {
    // The caller sets run_Token just before the call, as MoveToken_BackWord does. PlaceOn clears
    // it, so a token placed in between does not start travelling.
    if (!lastTransform || !run_Token) {
        return;
    }
    auto settle = [this, lastTransform, tokenPosition] {
        if (ludo::ViewObject* target = lastTransform.Get()) {
            PlaceOn(*target);
        }
        // PlaceOn clears the flag as well, but it is not reached when the target is gone.
        run_Token = false;
        position = tokenPosition;
        SetScale(kYardScale);
    };
    // A path needs at least two points; with fewer the token settles at once.
    if (list.size() < 2) {
        settle();
        return;
    }
    ludo::Tweens::Kill(Object());
    // A path move always takes moveSpeed, however far the token goes.
    ludo::Tweens::Path(Object(), std::move(list), moveSpeed)
        .SetEase(ludo::Ease::Linear)
        .OnComplete(this, std::move(settle));
}

Token& Token::Build(ludo::ViewObject& object) {
    auto& token = object.AddComponent<Token>();
    token.active_Obj_0 = object.CreateChild("active_Obj_0").GetHandle();
    token.active_Obj_1 = object.CreateChild("active_Obj_1").GetHandle();
    token.ShowLayers(false, false);
    ludo::ViewObject& icon = object.CreateChild("tokenIcone");
    token.tokenIcone = ludo::MakeHandle(&icon.AddComponent<ludo::Image>());
    icon.AddComponent<ludo::Button>().AddListener(token, [&token] { token.TokenTrigger(); });
    return token;
}

}  // namespace Quorvel::Tournament_Ludo

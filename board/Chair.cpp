/*
 * Draws one seat from the state it is given and runs its dice and turn timer. SetData stores a new
 * state and ends in SetDefault, which picks one of three views: dice turn, token turn or idle. The
 * first two start a timer routine that runs while its slider flag is set, and the idle view clears
 * both flags. DiceRolled arrives between states and lets DiceShow land the dice after a delay.
 * SetData stops the old routines before it changes anything, since they read the same fields.
 */
#include "board/Chair.h"

#include <algorithm>

#include "app/GameManager.h"
#include "app/LocalPlayer.h"
#include "app/SafeArithmetic.h"
#include "board/BoardPalette.h"
#include "board/Token.h"
#include "board/Waypoint.h"
#include "device/TzSoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "protocol/GamePlayRequest.h"

namespace {

using Model = RequestResponseModel;
using Local = LocalPlayer::Record;

void SetShown(const ludo::Handle<ludo::ViewObject>& object, bool shown) {
    if (ludo::ViewObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

template <class T>
void SetShown(const ludo::Handle<T>& component, bool shown) {
    if (T* target = component.Get()) {
        target->Object().SetActive(shown);
    }
}

// The pointer is borrowed from the record and is valid only while the record keeps its player.
const Model::PlayerModel* PlayerOf(const Model::Chair* record) {
    return record != nullptr ? record->playerModel.get() : nullptr;
}

std::string PlayerIdOf(const Model::Chair* record) {
    const Model::PlayerModel* player = PlayerOf(record);
    return player != nullptr ? player->playerId : std::string();
}

TzSoundManager* Sounds() {
    return TzSoundManager::Instance;
}

}  // namespace

void Chair::Awake() {
    request = ludo::MakeHandle(Loop().FindObjectOfType<GamePlayRequest>());
    // A picture wired beforehand is kept; the search is only for a seat without one.
    if (ludo::ViewObject* icon = userIcone_Obj.Get(); icon != nullptr && !img) {
        img = ludo::MakeHandle(icon->GetComponentInChildren<ludo::Image>(true));
    }
    SetDefault();
    // Each token learns its slot, 0 to 3, in this seat's array.
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (Token* t = token[i].Get()) {
            t->index = static_cast<std::int32_t>(i);
        }
    }
}

void Chair::StopRoutines() {
    StopAllRoutines();
    // A DiceShow stopped during its wait does not reach the line that clears this flag. Left true,
    // it would keep DiceRolled from starting another settle.
    isDice = false;
}

void Chair::SetData(bool seatTaken, bool turn, bool tokenTurn, bool tokenPlay, TimePair time,
                    std::int32_t diceNumber, std::shared_ptr<Model::Chair> record, bool isKnockOut) {
    StopRoutines();
    // A missing record becomes an empty one, so the lines below can read data without a null
    // check.
    data = record ? std::move(record) : std::make_shared<Model::Chair>();
    isSeatTaken = seatTaken;
    isTurn = turn;
    isTokenTurn = tokenTurn;
    isTokenPlay = tokenPlay;
    isDice_No = diceNumber;
    // The total is the time gone plus the time left. With (4, 11) it is 15 and the count starts at
    // 4, so the ring opens at 4/15, about 0.27.
    total_time = SafeArithmetic::Add(time.first, time.second);
    current_time = time.first;
    if (ludo::TextLabel* label = playerName_Text.Get()) {
        label->text = SetPlayerName(PlayerOf(data.get()));
    }
    PlayerID = PlayerIdOf(data.get());
    chairIndex = data->index;
    SetShown(KnockOut_Obj, isKnockOut);
    // A knocked-out seat shows 0 whatever score it had before.
    if (isKnockOut) {
        Score = 0;
        if (ludo::TextLabel* label = ScoreText.Get()) {
            label->text = std::to_string(Score);
        }
    }
    if (const Model::PlayerModel* player = PlayerOf(data.get()); player != nullptr && Get_Profile_Image) {
        Get_Profile_Image(player->avatar, img);
    }
    for (const auto& handle : token) {
        if (Token* t = handle.Get()) {
            if (ludo::Image* picture = t->tokenIcone.Get()) {
                picture->sprite = sprite;
            }
            t->TokenScore_Sp = TokenScore_Sp;
        }
    }
    // The first toggles go off as turns are played automatically: a count of 1 leaves the first
    // off and the other two on. An empty seat uses 3, which turns all three off.
    const std::int32_t used = isSeatTaken ? data->autoPlayCount : 3;
    for (std::size_t i = 0; i < skip_Tgs.size(); ++i) {
        if (ludo::Toggle* life = skip_Tgs[i].Get()) {
            life->SetIsOn(static_cast<std::int32_t>(i) >= used);
        }
    }
    for (const auto& handle : token) {
        if (Token* t = handle.Get()) {
            t->PlayerID = PlayerID;
        }
    }
    // Comes last because the views read the flags, times, record and PlayerID set above.
    SetDefault();
}

// Returns the name to show and stores nothing. An empty playerName falls back to userName, and no
// player gives an empty text.
std::string Chair::SetPlayerName(const Model::PlayerModel* playerModel) {
    if (playerModel == nullptr) {
        return {};
    }
    return playerModel->playerName.empty() ? playerModel->userName : playerModel->playerName;
}

// The dice turn wins if both turn flags are set. An empty seat takes the last branch whatever its
// flags say, which clears its dice, ring and tokens.
void Chair::SetDefault() {
    SetSelf();
    HandleSeat();
    if (isSeatTaken && isTurn) {
        HandleTurn();
    } else if (isSeatTaken && isTokenTurn) {
        HandleTokenTurn();
    } else {
        HandleTokenPlay();
    }
}

void Chair::SetSelf() {
    SetShown(isSelf_Obj, LocalPlayer::Is(PlayerIdOf(data.get()), Local::Login));
}

void Chair::HandleSeat() {
    SetShown(userIcone_Obj, isSeatTaken);
    // Only an empty seat loses its dice here; for a taken one the turn view chosen next decides.
    if (!isSeatTaken) {
        SetShown(dice_Obj, false);
        SetShown(main_dice_Obj, false);
    }
}

void Chair::HandleTurn() {
    if (LocalPlayer::Is(PlayerID, Local::Launch)) {
        if (TzSoundManager* sounds = Sounds()) {
            sounds->Viberate();
        }
        ActivateMainDiceSlider();
        TriggerAnim(main_anim);
    }
    TriggerAnim(anim);
    // Puts both dice on the rolling picture until a result is known.
    RotateDice();
    SetShown(dice_Obj, true);
    SetShown(turn_Obj, true);
    SetShown(turn_Obj_1, true);
    SetShown(slider_Image, true);
    // The timer loop tests this flag before its first step, so it has to be set before the routine
    // starts.
    isSlider01 = true;
    isSlider02 = false;
    StartRoutine(TimerStart01(total_time));
}

void Chair::HandleTokenTurn() {
    SetShown(dice_Obj, true);
    SetShown(slider_Image, true);
    if (LocalPlayer::Is(PlayerID, Local::Launch)) {
        ActivateMainDiceSlider();
    }
    if (!isDice) {
        // A time of 0 makes DiceShow skip its wait and show the known number at once.
        StartRoutine(DiceShow(isDice_No, 0));
    }
    SetShown(turn_Obj, true);
    SetShown(turn_Obj_1, true);
    isSlider01 = false;
    isSlider02 = true;
    isTokenClick = true;
    StartRoutine(TimerStart02(total_time));
    // Runs after isDice_No is stored, since that number decides which tokens can move.
    HandleTokens();
}

// Here value is the number of squares left to the finish. With more than 6 left any throw fits;
// with 3 left a 3 fits and a 4 does not; with 0 or less nothing does.
bool Chair::FindWningTile(std::int32_t value, std::int32_t diceNumber) {
    if (value > 6) {
        return true;
    }
    if (value >= 1) {
        return diceNumber <= value;
    }
    return false;
}

bool Chair::FindWningTile(std::int32_t value) const {
    return FindWningTile(value, isDice_No);
}

void Chair::HandleTokens() {
    const bool mine = LocalPlayer::Is(PlayerIdOf(data.get()), Local::Login);
    for (const auto& handle : token) {
        Token* t = handle.Get();
        if (t == nullptr) {
            continue;
        }
        const std::int32_t p = t->position;
        // A token at the finish has no move left, so both flags are off.
        if (p == ludo::BoardTopology::kFinish) {
            t->IS_Active(false, false, this);
            continue;
        }
        const bool selectable =
            FindWningTile(ludo::BoardTopology::kFinish - p) || (p == -1 && isDice_No != 6);
        // The first flag is set only on the local player's own seat; the second marks a movable
        // token on whichever seat has the turn.
        t->IS_Active(selectable && mine, selectable, this);
    }
}

// Makes the tokens inactive and ends both timers by clearing their flags. The dice and ring are
// hidden only if the record's status also says that no turn is running: with "DiceTurn" they stay
// in view even when no turn flag was passed.
void Chair::HandleTokenPlay() {
    for (const auto& handle : token) {
        if (Token* t = handle.Get()) {
            t->IS_Active(false, false, this);
        }
    }
    isTokenClick = false;
    isSlider01 = false;
    isSlider02 = false;
    if (!IsTurnRunning()) {
        SetShown(dice_Obj, false);
        SetShown(turn_Obj, false);
        SetShown(turn_Obj_1, false);
        SetShown(slider_Image, false);
    }
    if (!IsSelfTurnRunning()) {
        SetShown(main_dice_Obj, false);
        SetShown(main_slider_Image, false);
    }
}

bool Chair::IsTurnRunning() const {
    return isSeatTaken && data && data->playerModel &&
           (data->playerStatus == "DiceTurn" || data->playerStatus == "TokenTurn");
}

bool Chair::IsSelfTurnRunning() const {
    // IsTurnRunning has to come first, because it checks the record and the player that the right
    // side dereferences.
    return IsTurnRunning() && LocalPlayer::Is(data->playerModel->playerId, Local::Launch);
}

void Chair::ActivateMainDiceSlider() {
    SetShown(main_dice_Obj, true);
    SetShown(main_slider_Image, true);
}

void Chair::TriggerAnim(const ludo::Handle<ludo::AnimationController>& animation) {
    if (ludo::AnimationController* a = animation.Get()) {
        a->SetTrigger("Trigger");
        // 0 lies outside the 1 to 6 that DiceRolled passes for a real throw.
        a->SetInteger("Value", 0);
    }
}

void Chair::RotateDice() {
    SetDiceAngles(FaceAngles(0));
}

// FaceSprite finds a face by comparing these angles, so the six rows and the default have to stay
// different from one another. Any number outside 1 to 6 gets the default.
ludo::Vec3 Chair::FaceAngles(std::int32_t diceNumber) {
    switch (diceNumber) {
        case 1:
            return {0, 180, 0};
        case 2:
            return {0, 90, 360};
        case 3:
            return {0, 90, -90};
        case 4:
            return {0, 90, 90};
        case 5:
            return {0, 90, 180};
        case 6:
            return {0, 0, 180};
        default:
            return {0, 37.5f, 37.5f};
    }
}

// The board is drawn in two dimensions: each face angle of the cube becomes the picture of that face.
std::string Chair::FaceSprite(ludo::Vec3 angles) {
    // Searches the table backwards: (0, 90, 180) matches face 5 and gives "dice_5".
    for (std::int32_t face = 1; face <= 6; ++face) {
        if (FaceAngles(face) == angles) {
            return "dice_" + std::to_string(face);
        }
    }
    return "dice_roll";
}

void Chair::SetDiceAngles(ludo::Vec3 angles) {
    const ludo::Sprite face{FaceSprite(angles), nullptr};
    // Both dice get the face, even while the big one is hidden, so it is right whenever it is
    // shown.
    for (const auto* dice : {&dice_Obj, &main_dice_Obj}) {
        if (ludo::ViewObject* object = dice->Get()) {
            if (auto* picture = object->GetComponent<ludo::Image>()) {
                picture->sprite = face;
            }
        }
    }
}

// Plays the throw and leaves the landing to DiceShow one second later. A number outside 1 to 6
// changes nothing but the log.
void Chair::DiceRolled(std::int32_t diceNumber) {
    if (diceNumber < 1 || diceNumber > 6) {
        GameManager::DebugLog("A dice value outside 1 to 6 was not shown: " + std::to_string(diceNumber));
        return;
    }
    isDice_No = diceNumber;
    if (TzSoundManager* sounds = Sounds()) {
        sounds->DiceRolled();
    }
    SetShown(dice_Obj, true);
    // DiceShow leaves the animators disabled after each landing, so they are enabled again before
    // the trigger is set.
    for (const auto* animation : {&anim, &main_anim}) {
        if (ludo::AnimationController* a = animation->Get()) {
            a->SetEnabled(true);
        }
    }
    if (ludo::AnimationController* a = anim.Get()) {
        a->SetTrigger("Trigger");
        a->SetInteger("Value", diceNumber);
    }
    if (LocalPlayer::Is(PlayerID, Local::Launch)) {
        SetShown(main_dice_Obj, true);
        if (ludo::AnimationController* a = main_anim.Get()) {
            a->SetTrigger("Trigger");
            a->SetInteger("Value", diceNumber);
        }
    }
    // While one settle is waiting, a second is not started.
    if (!isDice) {
        StartRoutine(DiceShow(diceNumber, 1));
    }
}

// The settle waits in real time, so that a slowed or paused game clock does not hold the dice in the air.
ludo::Routine Chair::DiceShow(std::int32_t diceNumber, float time) {
    if (time != 0) {
        // Marks the dice as in the air for the length of the wait.
        isDice = true;
        co_await ludo::WaitRealtime(time);
        isDice = false;
    }
    isDice_No = diceNumber;
    // The animators are stopped before the face is painted, so that they do not go on changing the
    // dice.
    for (const auto* animation : {&anim, &main_anim}) {
        if (ludo::AnimationController* a = animation->Get()) {
            a->SetEnabled(false);
        }
    }
    SetDiceAngles(FaceAngles(diceNumber));
}

void Chair::SetDice() {
    SetShown(dice_Obj, false);
    SetShown(main_dice_Obj, false);
}

void Chair::FinalData(std::int32_t first, std::int32_t last) {
    ludo::ViewObject* holder = firstAndLast_Obj.Get();
    if (holder == nullptr) {
        return;
    }
    // -1 for either mover means the order is not known, so no seat shows a label.
    if (first == -1 || last == -1) {
        holder->SetActive(false);
        return;
    }
    // With movers 2 and 1, chair 2 reads FIRST MOVER, chair 1 reads LAST MOVER and the others hide
    // the label. If one chair is both, it reads FIRST MOVER.
    const std::int32_t chair = data ? data->index : -1;
    if (chair != first && chair != last) {
        holder->SetActive(false);
        return;
    }
    holder->SetActive(true);
    if (auto* label = holder->GetComponentInChildren<ludo::TextLabel>(true)) {
        label->text = chair == first ? "FIRST MOVER" : "LAST MOVER";
    }
}

void Chair::PlayerTrigger(std::int32_t /*index*/) {
    if (!isSeatTaken || !isTurn || !LocalPlayer::Is(PlayerIdOf(data.get()), Local::Login)) {
        return;
    }
    // Cleared before the request goes out, so a second tap is ignored until SetData gives the seat
    // a new dice turn.
    isTurn = false;
    if (TzSoundManager* sounds = Sounds()) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    // Awake may have run before the request object existed, so an empty handle is looked up again.
    if (!request) {
        request = ludo::MakeHandle(Loop().FindObjectOfType<GamePlayRequest>());
    }
    if (GamePlayRequest* sender = request.Get()) {
        sender->RollDice();
    }
}

// With isStatic the score changes without animation or sound; the label and the stored value are
// set either way.
void Chair::UpdateScore(std::int32_t score, bool isStatic) {
    if (!isStatic) {
        if (auto* animation = Object().GetComponent<ludo::AnimationController>()) {
            animation->Play("ScoreUpdateAnimation");
        }
        if (TzSoundManager* sounds = Sounds()) {
            sounds->UpdateScore();
        }
    }
    if (ludo::TextLabel* label = ScoreText.Get()) {
        label->text = std::to_string(score);
    }
    Score = score;
}

// Both timers share RunTimer and differ only in the flag that keeps them running, so clearing one
// flag ends that timer alone.
ludo::Routine Chair::TimerStart01(std::int32_t T) {
    return RunTimer(T, &Chair::isSlider01);
}

ludo::Routine Chair::TimerStart02(std::int32_t T) {
    return RunTimer(T, &Chair::isSlider02);
}

// The last unit's quarter steps go past the total; the ring stays full.
void Chair::SetFill(float amount) {
    for (const auto* ring : {&slider_Image, &main_slider_Image}) {
        if (ludo::Image* image = ring->Get()) {
            image->fillAmount = std::min(amount, 1.0f);
        }
    }
}

// Each unit of the server's turn timer takes 0.8 s of real time in four quarter steps, so the ring runs
// a little ahead of the server's count. A turn without length has nothing to show and does not run.
ludo::Routine Chair::RunTimer(std::int32_t T, bool Chair::*flag) {
    for (const auto* ring : {&slider_Image, &main_slider_Image}) {
        if (ludo::Image* image = ring->Get()) {
            image->color = BoardPalette::kTimerGreen;
        }
    }
    if (T <= 0) {
        co_return;
    }
    // A double keeps the divisions below from being whole-number ones.
    const double total = T;
    // Wide enough that neither the step past the last unit nor the units left can overflow.
    for (std::int64_t i = current_time; i <= T && this->*flag; ++i) {
        actualTime = static_cast<float>(i);
        // With T = 10 and i = 3 the ring shows 0.3, then 0.325, 0.35 and 0.375, with 0.2 s after
        // each step.
        SetFill(static_cast<float>(i / total));
        co_await ludo::WaitRealtime(0.2);
        for (const double quarter : {0.25, 0.5, 0.75}) {
            // Tested before each quarter step, so a cleared flag ends the routine at its next
            // wake-up.
            if (!(this->*flag)) {
                co_return;
            }
            SetFill(static_cast<float>((i + quarter) / total));
            co_await ludo::WaitRealtime(0.2);
        }
        // The colour looks one unit ahead: i = 3 of 10 uses 0.4, which is yellow. After the last
        // unit the share is above 1 and ChangeColor keeps the colour it has.
        ChangeColor(slider_Image.Get(), main_slider_Image.Get(), static_cast<float>((i + 1) / total));
        // With T = 15 the warning sounds for i = 10 to 15, only on the seat of the logged-in
        // player. A turn of 5 units or fewer sounds from its start.
        if (T - i <= 5 && LocalPlayer::Is(PlayerID, Local::Login)) {
            if (TzSoundManager* sounds = Sounds()) {
                sounds->Extra_Timer_Sound();
            }
        }
    }
}

// With a total of 15, a share of 5/15 is green, 6/15 and 10/15 are yellow and 11/15 is red. A
// share outside 0 to 1 changes nothing, and a null image is skipped.
void Chair::ChangeColor(ludo::Image* img01, ludo::Image* img02, float amount) {
    ludo::Color step;
    if (amount >= 0 && amount < 0.34f) {
        step = BoardPalette::kTimerGreen;
    } else if (amount >= 0.34f && amount < 0.67f) {
        step = BoardPalette::kTimerYellow;
    } else if (amount >= 0.67f && amount <= 1) {
        step = BoardPalette::kTimerRed;
    } else {
        return;
    }
    for (ludo::Image* image : {img01, img02}) {
        if (image != nullptr) {
            image->color = step;
        }
    }
}

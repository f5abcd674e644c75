/*
 * Fills one bracket slot and turns a player's status text into the set of parts that show. Awake
 * puts the slot in its searching state, and a ShowData call replaces that with a picture and a
 * name. The status form also keeps the table id, which StartTournament can replace, and a press on
 * the preview button uses the id held at that moment. A qualified player's avatar is handed on to
 * the linked topCell, so one call can change two slots.
 */
#include "screens/TournamentPlayerJoiningCell.h"

#include <type_traits>

#include "app/GameManager.h"
#include "app/LocalPlayer.h"
#include "app/MoneyFormater.h"
#include "device/TzSoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GamePlayRequest.h"
#include "screens/ViewLayout.h"

namespace {

// An empty handle is passed over, which keeps parts optional. A ViewObject is switched directly,
// while a component such as a button or label is switched through the object that carries it.
template <class T>
void Show(const ludo::Handle<T>& part, bool visible) {
    if (T* target = part.Get()) {
        if constexpr (std::is_same_v<T, ludo::ViewObject>) {
            target->SetActive(visible);
        } else {
            target->Object().SetActive(visible);
        }
    }
}

void SetText(const ludo::Handle<ludo::TextLabel>& label, const std::string& text) {
    if (ludo::TextLabel* target = label.Get()) {
        target->text = text;
    }
}

}  // namespace

void TournamentPlayerJoiningCell::Awake() {
    Show(searching_Obj, true);
    Show(main_Obj, false);
    Show(blocked_Obj, false);
    if (ludo::Button* button = preview_Btn.Get()) {
        button->AddListener(this, [this] { Preview(); });
    }
}

// Activation hides the preview button, so a slot has to be active before ShowData or
// StartTournament shows that button.
void TournamentPlayerJoiningCell::OnEnable() {
    Show(preview_Btn, false);
}

void TournamentPlayerJoiningCell::Update() {
    ludo::ViewObject* ring = outline_TR.Get();
    // The ring turns by a fixed step per update, so its speed follows the frame rate. It rests
    // while it or a parent is hidden.
    if (ring != nullptr && ring->ActiveInHierarchy()) {
        ring->SetRotation(ring->Rotation() - 2);
    }
}

// Leaves tablePlayer and tableId as they were, since this form has no player record to store.
void TournamentPlayerJoiningCell::ShowData(const std::string& image) {
    Show(preview_Btn, false);
    Show(searching_Obj, false);
    Show(main_Obj, true);
    Show(blocked_Obj, false);
    GameManager::LoadProfileImage(*this, image, profile_Img);
    SetText(name_Text, "You");
    Show(qualified_Obj, false);
    Show(eliminated_Obj, false);
    Show(money_Text, false);
}

void TournamentPlayerJoiningCell::ShowData(std::shared_ptr<RequestResponseModel::TablePlayer> player,
                                           const std::string& id) {
    // Both fields are stored before the null check: a null player clears the old record and still
    // takes the new table id, but the visible parts stay unchanged.
    tablePlayer = std::move(player);
    tableId = id;
    if (!tablePlayer) {
        return;
    }
    const RequestResponseModel::TablePlayer& shown = *tablePlayer;
    GameManager* root = GameManager::Instance;
    GameManager::LoadProfileImage(*this, shown.avatar, profile_Img);
    if (LocalPlayer::Is(shown.playerId, LocalPlayer::Record::Login)) {
        SetText(name_Text, "You");
    } else {
        // The user name stands in when the player name is empty.
        SetText(name_Text, shown.playerName.empty() ? shown.userName : shown.playerName);
    }
    const std::string& status = shown.playerStatus;
    // The match is exact, including case. Any other text, even an empty one, hides the picture,
    // the searching mark and the cross, and ends the call before the status marks are set.
    const bool known =
        status == "Waiting" || status == "Playing" || status == "Qualified" || status == "KnockOut";
    Show(preview_Btn, status == "Playing");
    Show(main_Obj, known);
    Show(searching_Obj, false);
    // A knocked-out player gets two marks: this cross over the avatar and the eliminated badge
    // below.
    Show(blocked_Obj, status == "KnockOut");
    if (!known) {
        return;
    }
    Show(money_Text, status == "Waiting");
    Show(qualified_Obj, status == "Qualified");
    Show(eliminated_Obj, status == "KnockOut");
    if (status == "Waiting") {
        // Without a game manager or a chosen template the amount is 0, so the label shows the
        // rupee sign followed by whatever the converter makes of 0.
        const double bet = root != nullptr && root->template_ ? root->template_->betAmount : 0;
        SetText(money_Text, "\u20B9" + MoneyFormater::Converter(bet));
    } else if (status == "Qualified") {
        if (TournamentPlayerJoiningCell* next = topCell.Get()) {
            next->ShowData(shown.avatar);
        }
    }
}

// Call this after ShowData, because ShowData stores its own table id and hides the button again
// for a status other than "Playing".
void TournamentPlayerJoiningCell::StartTournament(const std::string& id) {
    tableId = id;
    Show(preview_Btn, true);
}

void TournamentPlayerJoiningCell::Preview() {
    // The click is played before the checks below, so a press that cannot open a table is still
    // heard.
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
    }
    GameManager* root = GameManager::Instance;
    auto* communication = Loop().FindObjectOfType<GamePlayCommunication>();
    // After an exit there is no launch record to point at the watched table.
    if (root == nullptr || !root->gameInfo_responnse || communication == nullptr) {
        return;
    }
    // The join call takes no argument, so the watched table has to be in the shared launch record
    // before it runs.
    root->gameInfo_responnse->tableId = tableId;
    communication->JoinTournamentRoundWithTableID();
    if (auto* request = communication->Object().GetComponent<GamePlayRequest>()) {
        request->Subscribe_Preview();
    }
}

TournamentPlayerJoiningCell& TournamentPlayerJoiningCell::Build(ludo::ViewObject& slot) {
    // The slot is inactive while its parts are made and gets its earlier state back at the end.
    // Awake needs preview_Btn to add its listener, so the handles must be filled before it runs.
    const bool shown = slot.ActiveSelf();
    slot.SetActive(false);
    slot.SetSize({240, 300});
    auto& cell = slot.AddComponent<TournamentPlayerJoiningCell>();
    cell.outline_TR = ViewLayout::Place(slot, "outline_TR", {0, 40}, {220, 220}, "OutlineRing").GetHandle();
    ludo::ViewObject& main = ViewLayout::Place(slot, "main_Obj", {0, 0}, {240, 300});
    cell.main_Obj = main.GetHandle();
    cell.profile_Img = ViewLayout::Avatar(main, "profile_Img", {0, 40}, {180, 180});
    cell.name_Text = ludo::MakeHandle(
        &ViewLayout::Place(main, "name_Text", {0, -90}, {236, 50}).AddComponent<ludo::TextLabel>());
    cell.name_Text->overflow = ludo::TextLabel::Overflow::Ellipsis;
    cell.money_Text = ludo::MakeHandle(
        &ViewLayout::Place(main, "money_Text", {0, -135}, {240, 40}).AddComponent<ludo::TextLabel>());
    // The qualified and eliminated marks share one position. ShowData shows at most one of them,
    // as a status cannot equal both texts.
    cell.qualified_Obj =
        ViewLayout::Place(main, "qualified_Obj", {80, 120}, {70, 70}, "Qualified").GetHandle();
    cell.eliminated_Obj =
        ViewLayout::Place(main, "eliminated_Obj", {80, 120}, {70, 70}, "Eliminated").GetHandle();
    cell.blocked_Obj = ViewLayout::Place(main, "blocked_Obj", {0, 40}, {180, 180}, "CrossOut").GetHandle();
    cell.searching_Obj =
        ViewLayout::Place(slot, "searching_Obj", {0, 40}, {180, 180}, "Searching").GetHandle();
    ludo::ViewObject& preview = ViewLayout::Place(slot, "preview_Btn", {0, -40}, {120, 60}, "Watch");
    cell.preview_Btn = ludo::MakeHandle(&preview.AddComponent<ludo::Button>());
    cell.qualified_Obj->SetActive(false);
    cell.eliminated_Obj->SetActive(false);
    slot.SetActive(shown);
    // topCell is still empty here, so a "Qualified" status passes nothing on until the slot is
    // linked to its next stage.
    return cell;
}

#include "scenes/GamePlayScreens.h"

#include "board/BoardPalette.h"
#include "board/RotateSelf.h"
#include "board/SenderCell.h"
#include "device/TzSoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Tweens.h"
#include "protocol/GamePlayRequest.h"

namespace {

// The screens' texts in the board's palette: gold for what the player looks for first, the pale panel
// shade for the explanations, white for the rest.
const ludo::Color kGold = BoardPalette::ToColor(BoardPalette::kGold);
const ludo::Color kPale = BoardPalette::ToColor(BoardPalette::kPanelShade);

void Style(ludo::TextLabel* label, float fontSize, ludo::Color color = {1, 1, 1, 1}) {
    if (label != nullptr) {
        label->fontSize = fontSize;
        label->color = color;
    }
}

void Style(ludo::ViewObject& parent, const char* path, float fontSize, ludo::Color color = {1, 1, 1, 1}) {
    if (ludo::ViewObject* object = parent.Find(path)) {
        Style(object->GetComponent<ludo::TextLabel>(), fontSize, color);
    }
}

// A settings row: the toggle keeps only the switch's rectangle, so that the switch is what shows its
// state and takes the tap, with the caption beside it.
void SwitchRow(ludo::Toggle& toggle) {
    ludo::ViewObject& row = toggle.Object();
    const ludo::Vec3 at = row.LocalPosition();
    row.SetLocalPosition({240, at.y, 0});
    row.SetSize({180, 90});
    // Every caption starts at the same left margin of the card, whatever its length.
    if (ludo::ViewObject* caption = row.Find("Label")) {
        caption->SetLocalPosition({-400, 0, 0});
        caption->SetSize({440, 100});
        if (auto* label = caption->GetComponent<ludo::TextLabel>()) {
            Style(label, 44);
            label->alignment = ludo::TextLabel::Alignment::Left;
        }
    }
    if (ludo::ViewObject* art = row.Find("Switch")) {
        art->SetLocalPosition({0, 0, 0});
        art->SetActive(false);
    }
}

// The searching animation's faces are this size, and pass this far to either side of the picture's
// place.
constexpr float kSearchingFace = 64;
constexpr float kSearchingReach = 72;

// One face of the searching animation: it fades in and out over the ends of its one-second flight, so
// that none pops up or vanishes at once.
void BuildSearchingFace(ludo::ViewObject& cell) {
    cell.SetSize({kSearchingFace, kSearchingFace});
    SenderCell& sender = SenderCell::Build(cell);
    sender.img->Object().SetSize({kSearchingFace, kSearchingFace});
    sender.text->Object().SetActive(false);
    auto& fade = cell.AddComponent<ludo::OpacityGroup>();
    fade.alpha = 0;
    ludo::Tweens::Fade(fade, 1, 0.3).OnComplete(fade, [&fade] {
        ludo::Tweens::Fade(fade, 0, 0.3).SetDelay(0.4);
    });
}

// An empty box's searching animation, round the place where the player's picture will be: the ring
// turns, and faces in the seat colours pass across it one after another.
void AddSearchingAnimation(ludo::ViewObject& searching) {
    constexpr ludo::Vec3 kPicture{0, 60, 0};
    auto& animation = searching.AddComponent<RotateSelf>();
    ludo::ViewObject& ring = searching.CreateChild("anim_Transform");
    ring.SetLocalPosition(kPicture);
    ring.SetSize({200, 200});
    ring.AddComponent<ludo::Image>().sprite.name = "SearchingRing";
    animation.anim_Transform = ring.GetHandle();
    animation.Content = searching.CreateChild("Content").GetHandle();
    ludo::ViewObject& from = searching.CreateChild("PointA");
    from.SetLocalPosition({kPicture.x - kSearchingReach, kPicture.y, 0});
    animation.PointA = from.GetHandle();
    ludo::ViewObject& to = searching.CreateChild("PointC");
    to.SetLocalPosition({kPicture.x + kSearchingReach, kPicture.y, 0});
    animation.PointC = to.GetHandle();
    for (const BoardPalette::SeatColor& seat : BoardPalette::Seats()) {
        animation.profile_List.push_back({std::string("SearchingAvatar_") + seat.key, nullptr});
    }
    animation.avatarTemplate = ludo::ViewTemplate("avatarTemplate", BuildSearchingFace);
}

// The tournament result's way back to the bracket, "Back To Tournament" for a player who goes on and
// "Watch Tournament" for one who is out: the tournament lobby takes the panel's place, showing the
// tournament of the match just shown.
void BindBackToTournament(TournamentResult& result, TournamentPlayerJoining& lobby) {
    ludo::Button* button = result.backToTournament_Btn.Get();
    if (button == nullptr) {
        return;
    }
    button->AddListener(result, [&result, bracket = ludo::MakeHandle(&lobby)] {
        if (TzSoundManager* sounds = TzSoundManager::Instance) {
            sounds->Click_Sound();
            sounds->Viberate();
        }
        TournamentPlayerJoining* screen = bracket.Get();
        if (screen == nullptr) {
            return;
        }
        result.Object().SetActive(false);
        screen->Object().SetActive(true);
        if (result.tournamentDetail) {
            screen->ShowData(result.tournamentDetail, false);
        }
    });
}

}  // namespace

PlayerJoining& GamePlayScreens::BuildPlayerJoiningView(ludo::ViewObject& parent) {
    PlayerJoining& joining = PlayerJoining::Build(parent.CreateChild("PlayerJoining"));
    Style(joining.playerCount_Text.Get(), 32);
    Style(joining.message_Text.Get(), 34, kPale);
    Style(joining.timer_text.Get(), 60, kGold);
    for (const PlayerJoining::Box& box : joining.boxs) {
        Style(box.Name_Text.Get(), 34);
        Style(box.BetAmount_Text.Get(), 30, kGold);
        if (ludo::ViewObject* searching = box.Animation_Obj.Get()) {
            AddSearchingAnimation(*searching);
        }
    }
    return joining;
}

Result& GamePlayScreens::BuildResultView(ludo::ViewObject& parent) {
    return Result::Build(parent.CreateChild("result_Obj"));
}

Setting& GamePlayScreens::BuildSettingView(ludo::ViewObject& parent) {
    Setting& setting = Setting::Build(parent.CreateChild("setting_Panel_Obj"));
    ludo::ViewObject& panel = setting.Object();
    Style(panel, "box/Title", 56, kGold);
    SwitchRow(*setting.soundTG);
    SwitchRow(*setting.vibrationsTG);
    Style(panel, "box/leaveGameBtn/Text", 42);
    if (ludo::ViewObject* leave = setting.leavePanel_Obj.Get()) {
        // The confirmation is shorter than the settings card: a card of its own shape.
        leave->GetComponent<ludo::Image>()->sprite.name = "leave_panel";
    }
    Style(panel, "leavePanel_Obj/Question", 42);
    Style(panel, "leavePanel_Obj/backToGameBtn/Text", 44);
    Style(panel, "leavePanel_Obj/exitBtn/Text", 44);
    return setting;
}

TournamentPlayerJoining& GamePlayScreens::BuildTournamentPlayerJoiningView(ludo::ViewObject& parent) {
    ludo::ViewObject& screen = parent.CreateChild("TournamentPlayerJoining");
    screen.SetActive(false);
    TournamentPlayerJoining& lobby = TournamentPlayerJoining::Build(screen);
    Style(screen, "waiting_Obj/Final_Label", 42, kGold);
    Style(screen, "waiting_Obj/Match1_Label", 42, kGold);
    Style(lobby.timer_text.Get(), 52, kGold);
    Style(screen, "waiting_Obj/round_00_Obj", 32, kPale);
    return lobby;
}

TournamentResult& GamePlayScreens::BuildTournamentResultView(ludo::ViewObject& parent) {
    return TournamentResult::Build(parent.CreateChild("TournamentResult"));
}

GamePlayScreens GamePlayScreens::Build(ludo::ViewObject& parent, GamePlayCommunication& communication) {
    GamePlayScreens screens;
    const auto owner = ludo::MakeHandle(&communication);
    screens.playerJoining = &BuildPlayerJoiningView(parent);
    screens.playerJoining->communication = owner;
    communication.playerJoining = screens.playerJoining->AsMatchmakingScreen();
    screens.result = &BuildResultView(parent);
    screens.result->communication = owner;
    screens.setting = &BuildSettingView(parent);
    screens.setting->communication = owner;
    screens.tournamentPlayerJoining = &BuildTournamentPlayerJoiningView(parent);
    screens.tournamentPlayerJoining->communication = owner;
    screens.tournamentResult = &BuildTournamentResultView(parent);
    screens.tournamentResult->communication = owner;
    BindBackToTournament(*screens.tournamentResult, *screens.tournamentPlayerJoining);
    return screens;
}

std::shared_ptr<TableRequests> GamePlayScreens::FindGamePlayRequest() {
    ludo::FrameLoop* loop = ludo::FrameLoop::Current();
    GamePlayRequest* request = loop != nullptr ? loop->FindObjectOfType<GamePlayRequest>() : nullptr;
    if (request == nullptr) {
        return nullptr;
    }
    // Aliasing the component: a finder's caller that keeps it can tell when the sender is gone.
    return std::shared_ptr<TableRequests>(request->shared_from_this(), static_cast<TableRequests*>(request));
}

TournamentScreens GamePlayScreens::Tournament() const {
    TournamentScreens tournament;
    tournament.lobby = ludo::MakeHandle(tournamentPlayerJoining);
    tournament.result = ludo::MakeHandle(tournamentResult);
    return tournament;
}

TournamentScreens GamePlayScreens::TournamentOf(ludo::ViewObject& canvas) {
    TournamentScreens tournament;
    if (ludo::ViewObject* lobby = canvas.Find("TournamentPlayerJoining")) {
        tournament.lobby = ludo::MakeHandle(lobby->GetComponent<TournamentPlayerJoining>());
    }
    if (ludo::ViewObject* result = canvas.Find("TournamentResult")) {
        tournament.result = ludo::MakeHandle(result->GetComponent<TournamentResult>());
    }
    return tournament;
}

#include "scenes/SeatViewsBuilder.h"

#include <string>

#include "board/BoardPalette.h"
#include "platform/engine/Button.h"
#include "scenes/GamePlaySceneLayout.h"

namespace {

using Layout = GamePlaySceneLayout;

ludo::ViewObject& Child(ludo::ViewObject& parent, const char* name, ludo::Vec3 at, ludo::Vec2 size) {
    ludo::ViewObject& object = parent.CreateChild(name);
    object.SetLocalPosition(at);
    object.SetSize(size);
    return object;
}

ludo::Image& Picture(ludo::ViewObject& object, const std::string& sprite) {
    auto& image = object.AddComponent<ludo::Image>();
    image.sprite = ludo::Sprite{sprite, nullptr};
    return image;
}

ludo::TextLabel& Label(ludo::ViewObject& object, float size, ludo::Color color) {
    auto& label = object.AddComponent<ludo::TextLabel>();
    label.fontSize = size;
    label.color = color;
    return label;
}

std::string FaceName(int face) {
    return "dice_" + std::to_string(face);
}

}  // namespace

void SeatViewsBuilder::AddDiceClips(ludo::AnimationController& animation, ludo::Image& face) {
    ludo::Image* image = &face;
    const auto tumble = [image](double time) {
        image->sprite = ludo::Sprite{FaceName(1 + static_cast<int>(time / 0.08) % 6), nullptr};
    };
    animation.AddClip("Roll", {0.48, true, tumble});
    animation.OnTrigger("Trigger", "Roll");
    animation.OnInteger("Value", 0, "Roll");
    for (int value = 1; value <= 6; ++value) {
        const std::string clip = "Land" + std::to_string(value);
        animation.AddClip(clip, {0.8, false, [image, tumble, value](double time) {
                                     if (time < 0.72) {
                                         tumble(time);
                                     } else {
                                         image->sprite = ludo::Sprite{FaceName(value), nullptr};
                                     }
                                 }});
        animation.OnInteger("Value", value, clip);
    }
}

Chair& SeatViewsBuilder::Build(ludo::ViewObject& seat, int index, bool withMainDice) {
    const float side = Layout::IsRightSeat(index) ? -1 : 1;
    const bool top = Layout::IsTopSeat(index);
    const ludo::Color ink = BoardPalette::ToColor(BoardPalette::kInk);
    seat.SetLocalPosition(Layout::SeatCentre(index));
    seat.SetSize({Layout::kSeatWidth, Layout::kSeatHeight});
    auto& chair = seat.AddComponent<Chair>();

    // The score pulses when it changes.
    auto& pulse = seat.AddComponent<ludo::AnimationController>();

    Picture(seat.CreateChild("Card"), "seat_card")
        .Object()
        .SetSize({Layout::kSeatWidth, Layout::kSeatHeight});
    const ludo::Vec3 avatarAt{-165 * side, 0, 0};
    chair.turn_Obj = Child(seat, "turn_Obj", avatarAt, {210, 210}).GetHandle();
    Picture(*chair.turn_Obj, "turn_glow");
    chair.slider_Image =
        ludo::MakeHandle(&Picture(Child(seat, "slider_Image", avatarAt, {170, 170}), "timer_ring"));
    ludo::ViewObject& icon = Child(seat, "userIcone_Obj", avatarAt, {148, 148});
    Picture(icon, "avatar_frame");
    chair.userIcone_Obj = icon.GetHandle();
    chair.img = ludo::MakeHandle(&Picture(Child(icon, "img", {}, {124, 124}), "avatar"));
    chair.KnockOut_Obj = Child(seat, "KnockOut_Obj", avatarAt, {160, 160}).GetHandle();
    Picture(*chair.KnockOut_Obj, "knocked_out");
    chair.isSelf_Obj =
        Child(seat, "isSelf_Obj", avatarAt + ludo::Vec3{-58 * side, 58, 0}, {54, 54}).GetHandle();
    Picture(*chair.isSelf_Obj, "self_marker");

    const float textX = 10 * side;
    chair.playerName_Text =
        ludo::MakeHandle(&Label(Child(seat, "playerName_Text", {textX, 48, 0}, {200, 44}), 32, ink));
    chair.ScoreText = ludo::MakeHandle(&Label(Child(seat, "ScoreText", {textX, -4, 0}, {200, 56}), 46, ink));
    chair.ScoreText->text = "0";
    ludo::ViewObject& lives = Child(seat, "skip_Tgs", {textX, -58, 0}, {150, 40});
    for (int i = 0; i < 3; ++i) {
        ludo::ViewObject& life =
            Child(lives, ("Life" + std::to_string(i)).c_str(), {(i - 1) * 46.0f, 0, 0}, {38, 38});
        Picture(life, "life_off");
        ludo::ViewObject& heart = Child(life, "Checkmark", {}, {38, 38});
        Picture(heart, "life_on");
        auto& toggle = life.AddComponent<ludo::Toggle>();
        toggle.interactable = false;
        toggle.SetIsOn(true, false);
        toggle.AddListener(heart, [&heart](bool on) { heart.SetActive(on); });
        chair.skip_Tgs[static_cast<std::size_t>(i)] = ludo::MakeHandle(&toggle);
    }
    auto& scoreClip = pulse;
    ludo::ViewObject* score = &chair.ScoreText->Object();
    scoreClip.AddClip("ScoreUpdateAnimation", {0.4, false, [score](double time) {
                                                   const float t = static_cast<float>(time / 0.4);
                                                   const float s =
                                                       1 + 0.35f * (t < 0.5f ? t * 2 : (1 - t) * 2);
                                                   score->SetLocalScale({s, s, 1});
                                               }});

    ludo::ViewObject& tab = Child(seat, "firstAndLast_Obj", {textX, -Layout::kSeatHeight / 2, 0}, {230, 44});
    Picture(tab, "mover_tab");
    Label(Child(tab, "Text", {}, {230, 44}), 22, ludo::Color{1, 1, 1, 1});
    tab.SetActive(false);
    chair.firstAndLast_Obj = tab.GetHandle();

    const ludo::Vec3 diceAt{180 * side, 0, 0};
    ludo::ViewObject& dice = Child(seat, "dice_Obj", diceAt, {96, 96});
    ludo::Image& face = Picture(dice, "dice_roll");
    auto& roll = dice.AddComponent<ludo::AnimationController>();
    AddDiceClips(roll, face);
    dice.AddComponent<ludo::Button>().AddListener(chair, [&chair] { chair.PlayerTrigger(0); });
    chair.dice_Obj = dice.GetHandle();
    chair.anim = ludo::MakeHandle(&roll);
    chair.turn_Obj_1 =
        Child(seat, "turn_Obj_1", diceAt + ludo::Vec3{0, top ? -70.0f : 70.0f, 0}, {56, 44}).GetHandle();
    Picture(*chair.turn_Obj_1, "turn_arrow");
    chair.turn_Obj_1->SetRotation(top ? 0 : 180);

    if (withMainDice) {
        const ludo::Vec3 seatAt = Layout::SeatCentre(index);
        ludo::ViewObject& big = Child(seat, "main_dice_Obj", Layout::kMainDice - seatAt,
                                      {Layout::kMainDiceSize, Layout::kMainDiceSize});
        ludo::Image& bigFace = Picture(big, "dice_roll");
        auto& bigRoll = big.AddComponent<ludo::AnimationController>();
        AddDiceClips(bigRoll, bigFace);
        big.AddComponent<ludo::Button>().AddListener(chair, [&chair] { chair.PlayerTrigger(0); });
        chair.main_dice_Obj = big.GetHandle();
        chair.main_anim = ludo::MakeHandle(&bigRoll);
        ludo::ViewObject& bar = Child(seat, "main_slider_Image", Layout::kMainTimerBar - seatAt, {620, 30});
        chair.main_slider_Image = ludo::MakeHandle(&Picture(bar, "timer_bar"));
    }
    for (const auto* hidden : {&chair.dice_Obj, &chair.main_dice_Obj, &chair.turn_Obj, &chair.turn_Obj_1,
                               &chair.isSelf_Obj, &chair.KnockOut_Obj}) {
        if (ludo::ViewObject* object = hidden->Get()) {
            object->SetActive(false);
        }
    }
    for (const auto* hidden : {&chair.slider_Image, &chair.main_slider_Image}) {
        if (ludo::Image* image = hidden->Get()) {
            image->Object().SetActive(false);
        }
    }
    return chair;
}

/*
 * Builds a seat panel as a tree of views and stores handles to them in a Chair, so that the seat
 * can be driven through that one component. Positions are offsets from the seat's centre, mirrored
 * by a sign for the right-hand seats. The dice, lives and score carry callbacks that change a
 * sprite, a visibility or a scale later on; these hold plain pointers and references, so the views
 * must live as long as the components that call them. Views that depend on the state of play are
 * switched off before the chair is returned.
 */
#include "scenes/SeatViewsBuilder.h"

#include <string>
#include <utility>

#include "app/GameManager.h"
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

// The small and the big dice both get their clips here. Setting "Value" picks the clip: 0 rolls, 1
// to 6 lands on that face; "Trigger" starts the roll as well.
void SeatViewsBuilder::AddDiceClips(ludo::AnimationController& animation, ludo::Image& face) {
    ludo::Image* image = &face;
    // A face shows for 0.08 seconds, from 1 up to 6 and round again: at 0.20 seconds the quotient
    // 2.5 is cut to 2, so face 3 shows. The image pointer is copied in, because the clips run
    // after this call has returned.
    const auto tumble = [image](double time) {
        image->sprite = ludo::Sprite{FaceName(1 + static_cast<int>(time / 0.08) % 6), nullptr};
    };
    // 0.48 seconds is six faces of 0.08, so the loop starts again at face 1 right after face 6,
    // without a jump.
    animation.AddClip("Roll", {0.48, true, tumble});
    animation.OnTrigger("Trigger", "Roll");
    animation.OnInteger("Value", 0, "Roll");
    for (int value = 1; value <= 6; ++value) {
        const std::string clip = "Land" + std::to_string(value);
        // The landing passes nine faces in 0.72 seconds and holds the result for the remaining
        // 0.08. The value is captured by copy, so that each clip keeps its own face after the loop
        // has moved on.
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
    // Mirrors the panel: on a left seat the avatar sits at x -165 and the dice at 186, on a right
    // seat at 165 and -186, which keeps the dice towards the middle of the screen.
    const float side = Layout::IsRightSeat(index) ? -1 : 1;
    const ludo::Color ink = BoardPalette::ToColor(BoardPalette::kInk);
    seat.SetLocalPosition(Layout::SeatCentre(index));
    seat.SetSize({Layout::kSeatWidth, Layout::kSeatHeight});
    auto& chair = seat.AddComponent<Chair>();

    // The score pulses when it changes.
    auto& pulse = seat.AddComponent<ludo::AnimationController>();

    Picture(seat.CreateChild("Card"), "seat_card")
        .Object()
        .SetSize({Layout::kSeatWidth, Layout::kSeatHeight});
    // The avatar on the seat's outer side, the dice on its inner side with the turn's arrow under it, and
    // the name, score, lives and the first or last mover's badge between them.
    const ludo::Vec3 avatarAt{-165 * side, 10, 0};
    chair.turn_Obj = Child(seat, "turn_Obj", avatarAt, {200, 200}).GetHandle();
    Picture(*chair.turn_Obj, "turn_glow");
    chair.slider_Image =
        ludo::MakeHandle(&Picture(Child(seat, "slider_Image", avatarAt, {162, 162}), "timer_ring"));
    ludo::ViewObject& icon = Child(seat, "userIcone_Obj", avatarAt, {140, 140});
    Picture(icon, "avatar_frame");
    chair.userIcone_Obj = icon.GetHandle();
    ludo::Image& avatar = Picture(Child(icon, "img", {}, {118, 118}), "avatar");
    // Whatever shape the server's picture has, it shows round inside the frame.
    avatar.mask = ludo::Image::Mask::Circle;
    chair.img = ludo::MakeHandle(&avatar);
    // The callback is a member of the chair it refers to, and passes that chair on with the
    // picture's address and target.
    chair.Get_Profile_Image = [&chair](const std::string& url, ludo::Handle<ludo::Image> image) {
        GameManager::LoadProfileImage(chair, url, std::move(image));
    };
    chair.KnockOut_Obj = Child(seat, "KnockOut_Obj", avatarAt, {150, 150}).GetHandle();
    Picture(*chair.KnockOut_Obj, "knocked_out");
    chair.isSelf_Obj =
        Child(seat, "isSelf_Obj", avatarAt + ludo::Vec3{-54 * side, 54, 0}, {50, 50}).GetHandle();
    Picture(*chair.isSelf_Obj, "self_marker");

    // The text column's centre is mirrored, but not its contents: on a right seat too, the score
    // stays to the left of the lives, at textX - 66 against textX + 40.
    const float textX = 25 * side;
    ludo::TextLabel& name = Label(Child(seat, "playerName_Text", {textX, 52, 0}, {212, 42}), 30, ink);
    name.overflow = ludo::TextLabel::Overflow::Ellipsis;
    chair.playerName_Text = ludo::MakeHandle(&name);
    // The score and the three lives share a row under the name; the badge has the row under them.
    chair.ScoreText =
        ludo::MakeHandle(&Label(Child(seat, "ScoreText", {textX - 66, 4, 0}, {90, 56}), 44, ink));
    chair.ScoreText->text = "0";
    ludo::ViewObject& lives = Child(seat, "skip_Tgs", {textX + 40, 4, 0}, {130, 40});
    // The lives sit at -42, 0 and 42 from the row's centre, so hearts 36 wide leave gaps of 6.
    for (int i = 0; i < 3; ++i) {
        ludo::ViewObject& life =
            Child(lives, ("Life" + std::to_string(i)).c_str(), {(i - 1) * 42.0f, 0, 0}, {36, 36});
        // The spent picture belongs to the life itself and the heart is a child of the same size,
        // so hiding the heart leaves the spent picture in its place.
        Picture(life, "life_off");
        ludo::ViewObject& heart = Child(life, "Checkmark", {}, {36, 36});
        Picture(heart, "life_on");
        auto& toggle = life.AddComponent<ludo::Toggle>();
        // The toggle only displays a life and takes no taps. It is set on before the listener
        // exists, which needs no call: the new heart is already visible.
        toggle.interactable = false;
        toggle.SetIsOn(true, false);
        toggle.AddListener(heart, [&heart](bool on) { heart.SetActive(on); });
        chair.skip_Tgs[static_cast<std::size_t>(i)] = ludo::MakeHandle(&toggle);
    }
    auto& scoreClip = pulse;
    ludo::ViewObject* score = &chair.ScoreText->Object();
    // The scale climbs in a straight line from 1 to 1.35 at 0.2 seconds and falls back to 1 at
    // 0.4, so the score ends at its normal size. At 0.1 seconds t is 0.25 and the scale 1.175.
    scoreClip.AddClip("ScoreUpdateAnimation", {0.4, false, [score](double time) {
                                                   const float t = static_cast<float>(time / 0.4);
                                                   const float s =
                                                       1 + 0.35f * (t < 0.5f ? t * 2 : (1 - t) * 2);
                                                   score->SetLocalScale({s, s, 1});
                                               }});

    ludo::ViewObject& tab = Child(seat, "firstAndLast_Obj", {textX, -52, 0}, {206, 42});
    Picture(tab, "mover_tab");
    ludo::TextLabel& badge = Label(Child(tab, "Text", {0, 1, 0}, {190, 40}), 24, ink);
    badge.bold = true;
    tab.SetActive(false);
    chair.firstAndLast_Obj = tab.GetHandle();

    // The heights are tight: the dice end at -32, the arrow under them runs from -35 to -69, and
    // the card's lower edge is at -90.
    const ludo::Vec3 diceAt{186 * side, 14, 0};
    ludo::ViewObject& dice = Child(seat, "dice_Obj", diceAt, {92, 92});
    ludo::Image& face = Picture(dice, "dice_roll");
    auto& roll = dice.AddComponent<ludo::AnimationController>();
    AddDiceClips(roll, face);
    // Both dice call PlayerTrigger(0), so a tap on the small or the big one asks the chair for the
    // same thing.
    dice.AddComponent<ludo::Button>().AddListener(chair, [&chair] { chair.PlayerTrigger(0); });
    chair.dice_Obj = dice.GetHandle();
    chair.anim = ludo::MakeHandle(&roll);
    // Under the dice, pointing up at it, inside the card on every seat.
    chair.turn_Obj_1 = Child(seat, "turn_Obj_1", diceAt + ludo::Vec3{0, -66, 0}, {44, 34}).GetHandle();
    Picture(*chair.turn_Obj_1, "turn_arrow");

    if (withMainDice) {
        // The layout gives the big dice and the bar from the screen's centre, while a child is
        // placed from its seat, so the seat's own position is taken off. For seat 0, (-272, -818)
        // less (-272, -628) gives (0, -190), straight below the panel.
        const ludo::Vec3 seatAt = Layout::SeatCentre(index);
        ludo::ViewObject& big = Child(seat, "main_dice_Obj", Layout::kMainDice - seatAt,
                                      {Layout::kMainDiceSize, Layout::kMainDiceSize});
        ludo::Image& bigFace = Picture(big, "dice_roll");
        auto& bigRoll = big.AddComponent<ludo::AnimationController>();
        AddDiceClips(bigRoll, bigFace);
        big.AddComponent<ludo::Button>().AddListener(chair, [&chair] { chair.PlayerTrigger(0); });
        chair.main_dice_Obj = big.GetHandle();
        chair.main_anim = ludo::MakeHandle(&bigRoll);
        // The bar's slot stays as a faint groove, so that the running time reads as a share of a turn.
        ludo::ViewObject& groove =
            Child(seat, "main_slider_Groove", Layout::kMainTimerBar - seatAt, Layout::kMainTimerBarSize);
        Picture(groove, "timer_bar").color = ludo::Color{0.05f, 0.03f, 0.16f, 0.55f};
        ludo::ViewObject& bar =
            Child(seat, "main_slider_Image", Layout::kMainTimerBar - seatAt, Layout::kMainTimerBarSize);
        ludo::Image& fill = Picture(bar, "timer_bar");
        // The turn's time runs along the bar, not round it.
        fill.fillMethod = ludo::Image::FillMethod::Horizontal;
        chair.main_slider_Image = ludo::MakeHandle(&fill);
    }
    // Without the main dice their handles were never set, so the null check skips them. The bar's
    // groove is not in either list and stays visible.
    for (const auto* hidden : {&chair.dice_Obj, &chair.main_dice_Obj, &chair.turn_Obj, &chair.turn_Obj_1,
                               &chair.isSelf_Obj, &chair.KnockOut_Obj}) {
        if (ludo::ViewObject* object = hidden->Get()) {
            object->SetActive(false);
        }
    }
    // A second loop is needed because these handles point at images, whose objects have to be
    // switched off.
    for (const auto* hidden : {&chair.slider_Image, &chair.main_slider_Image}) {
        if (ludo::Image* image = hidden->Get()) {
            image->Object().SetActive(false);
        }
    }
    return chair;
}

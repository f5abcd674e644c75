/*
 * Dresses the alert, the loader and the network banner with sizes, sprites and text styles. For
 * the alert and the loader, the component's own Build makes the parts first, and the code here
 * then reaches into those parts to place and paint them. Picture and Label do the painting for all
 * three overlays, and DimBackdrop gives both dialogs the same dimmed screen.
 */
#include "scenes/AppOverlays.h"

#include <tuple>

#include "board/Alert.h"
#include "board/BoardPalette.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/TextLabel.h"
#include "scenes/GamePlayScreens.h"
#include "screens/DilogBox.h"
#include "screens/Loader.h"
#include "screens/LoadingText.h"

namespace {

constexpr ludo::Vec2 kScreen{1080, 1920};
const ludo::Color kWhite{1, 1, 1, 1};

// Reuses the Image the object already has and adds one only when there is none, so a part that
// came with its picture keeps a single Image and just gets a new sprite.
ludo::Image& Picture(ludo::ViewObject& object, const char* sprite) {
    auto* image = object.GetComponent<ludo::Image>();
    if (image == nullptr) {
        image = &object.AddComponent<ludo::Image>();
    }
    image->sprite = ludo::Sprite{sprite, nullptr};
    return *image;
}

// Places the object and styles its label, adding the label only when missing. The text itself is
// left alone, so words set by the component's Build survive; a caller that wants its own words
// assigns them to the returned label.
ludo::TextLabel& Label(ludo::ViewObject& object, ludo::Vec3 position, ludo::Vec2 size, float fontSize,
                       ludo::Color color) {
    object.SetLocalPosition(position);
    object.SetSize(size);
    auto* label = object.GetComponent<ludo::TextLabel>();
    if (label == nullptr) {
        label = &object.AddComponent<ludo::TextLabel>();
    }
    label->fontSize = fontSize;
    label->color = color;
    return *label;
}

// A dialog's backdrop: the dim layer its opacity group fades, over the whole screen.
void DimBackdrop(DilogBox& dialog) {
    if (ludo::OpacityGroup* group = dialog.background.Get()) {
        group->Object().SetSize(kScreen);
        Picture(group->Object(), "backdrop");
    }
}

}  // namespace

Quorvel::Tournament_Ludo::Alert& AppOverlays::BuildAlert(ludo::ViewObject& alertObject) {
    using Quorvel::Tournament_Ludo::Alert;
    alertObject.SetSize(kScreen);
    // Build has to run before the lines below: the dialog, its box, the two texts and the buttons
    // are all taken from what it leaves on the object.
    Alert& alert = Alert::Build(alertObject);
    DilogBox& dialog = *alertObject.GetComponent<DilogBox>();
    DimBackdrop(dialog);
    ludo::ViewObject& box = *dialog.box;
    box.SetSize({880, 560});
    Picture(box, "alert_panel");
    Label(alert.header_Text->Object(), {0, 200, 0}, {760, 80}, 50,
          BoardPalette::ToColor(BoardPalette::kGold));
    Label(alert.message_Text->Object(), {0, 30, 0}, {760, 240}, 36, kWhite);
    // The two buttons differ only in side and sprite. At x = -170 and 170 with a width of 280 they
    // leave 60 units between them, since each inner edge lies 170 - 140 = 30 from the middle.
    for (auto [button, x, sprite] : {std::tuple{alert.ok_btn.Get(), -170.0f, "btn_ok"},
                                     std::tuple{alert.close_btn.Get(), 170.0f, "btn_close"}}) {
        ludo::ViewObject& object = button->Object();
        object.SetLocalPosition({x, -190, 0});
        object.SetSize({280, 96});
        Picture(object, sprite);
        if (ludo::ViewObject* text = object.Find("Text")) {
            Label(*text, {0, 2, 0}, {260, 80}, 36, kWhite);
        }
    }
    return alert;
}

Loader& AppOverlays::BuildLoader(ludo::ViewObject& loaderObject) {
    loaderObject.SetSize(kScreen);
    Loader& loader = Loader::Build(loaderObject);
    ludo::ViewObject& picture = loader.screenShot->Object();
    picture.SetSize(kScreen);
    loader.screenShot->color = kWhite;
    DilogBox& dialog = *loaderObject.GetComponent<DilogBox>();
    DimBackdrop(dialog);
    ludo::ViewObject& box = *dialog.box;
    box.SetSize({520, 400});
    Picture(box, "loader_panel");
    ludo::ViewObject& wheel = *loader.rotate_transform;
    wheel.SetLocalPosition({0, 50, 0});
    wheel.SetSize({170, 170});
    Picture(wheel, "loader_wheel");
    Label(loader.loaing_Text->Object(), {0, -110, 0}, {460, 70}, 40, kWhite).text = "Loading...";

    // The way out of a wait that does not end: the label offers its close button after 5 s, and the
    // button asks whether to leave the game the loader waits for.
    ludo::ViewObject& waiting = box.CreateChild("LoadingText");
    waiting.SetSize({520, 400});
    LoadingText& label = LoadingText::Build(waiting);
    label.findGamePlayRequest = GamePlayScreens::FindGamePlayRequest;
    // The loader's wheel is the turning mark; the label's own mark has no art.
    label.isLoading = false;
    ludo::ViewObject& close = label.CloseBtn->Object();
    // Tucks the button into the card's top right corner: 228 + 32 = 260 and 168 + 32 = 200, which
    // are half of the card's 520 by 400.
    close.SetLocalPosition({228, 168, 0});
    close.SetSize({64, 64});
    Picture(close, "btn_x");
    return loader;
}

void AppOverlays::BuildNetworkPopup(ludo::ViewObject& popupObject) {
    // 1920 / 2 - 260 puts the banner 700 above the middle of the screen.
    popupObject.SetLocalPosition({0, kScreen.y / 2 - 260, 0});
    popupObject.SetSize({900, 130});
    Picture(popupObject, "notice_panel");
    Label(popupObject.CreateChild("Text"), {0, 0, 0}, {840, 100}, 38, kWhite).text =
        "No network. Reconnecting...";
    popupObject.SetActive(false);
}

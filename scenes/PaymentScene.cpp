/*
 * Lays out the payment screen under one canvas and then links its two live parts, the picture and
 * the back button, to the Payment component on a root object of its own. The note and the button's
 * caption are fixed texts that nothing holds on to.
 */
#include "scenes/PaymentScene.h"

#include "lobby/Payment.h"
#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"

namespace {

constexpr float kWidth = 1080;
constexpr float kHeight = 1920;

}  // namespace

void BuildPaymentScene(ludo::Scene& scene) {
    ludo::ViewObject& canvas = scene.CreateRoot("Canvas");
    canvas.SetLocalPosition({kWidth / 2, kHeight / 2, 0});
    canvas.SetSize({kWidth, kHeight});

    // The picture gets its size here but no texture; Payment receives the handle to it.
    ludo::ViewObject& picture = canvas.CreateChild("backImage");
    picture.SetSize({kWidth, kHeight});
    auto& backImage = picture.AddComponent<ludo::RawImage>();

    ludo::ViewObject& note = canvas.CreateChild("Note_Text");
    note.SetLocalPosition({0, -560, 0});
    note.SetSize({900, 160});
    auto& noteText = note.AddComponent<ludo::TextLabel>();
    noteText.text = "Complete your payment in the browser.\nYou come back here when it is done.";
    noteText.fontSize = 40;

    ludo::ViewObject& button = canvas.CreateChild("backBtn");
    // Positions count from the canvas's centre, 960 above the bottom edge: the button covers 130
    // to 270 pixels from the bottom, and the note 320 to 480, which leaves 50 between them.
    button.SetLocalPosition({0, -760, 0});
    button.SetSize({520, 140});
    button.AddComponent<ludo::Image>().color = ludo::Color{0.13f, 0.55f, 0.33f, 1};
    auto& backBtn = button.AddComponent<ludo::Button>();
    auto& label = button.CreateChild("Text").AddComponent<ludo::TextLabel>();
    label.text = "Back to the lobby";
    label.fontSize = 44;
    label.Object().SetSize({520, 140});

    ludo::ViewObject& driver = scene.CreateRoot("Payment");
    auto& payment = driver.AddComponent<Payment>();
    payment.backBtn = ludo::MakeHandle(&backBtn);
    payment.backImage = ludo::MakeHandle(&backImage);
}

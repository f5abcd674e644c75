/*
 * Shows and hides a loading overlay through the DilogBox on the same object. Activating the object
 * is what opens it: OnEnable starts the slide and resets the parts. Close slides it out, and the
 * dialog then deactivates the object by default. A page capture arrives later through a callback
 * and fills both the shared texture and the picture behind the wheel.
 */
#include "screens/Loader.h"

#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/codec/PictureDecoder.h"
#include "screens/DilogBox.h"

void Loader::OnEnable() {
    if (auto* dialog = Object().GetComponent<DilogBox>()) {
        dialog->Open_Bottom(0.1);
    }
    HideScreenShot();
    if (ludo::TextLabel* label = loaing_Text.Get()) {
        label->text = "Loading...";
    }
}

void Loader::Update() {
    if (!isActive) {
        return;
    }
    if (ludo::ViewObject* wheel = rotate_transform.Get()) {
        // A fixed step for each update, not scaled by time: 60 updates turn the wheel by 300.
        wheel->SetRotation(wheel->Rotation() - 5);
    }
}

void Loader::OnDisable() {
    HideScreenShot();
}

void Loader::Close() {
    // The picture is not under the box and would not slide out with it, so it goes first.
    HideScreenShot();
    if (auto* dialog = Object().GetComponent<DilogBox>()) {
        dialog->Close_Bottom(0.1, nullptr);
    }
}

void Loader::HideScreenShot() {
    if (ludo::Image* image = screenShot.Get()) {
        image->Object().SetActive(false);
    }
}

void Loader::ScreenShot_AndroidIOSAsync(std::shared_ptr<ludo::WebViewCapture> webView,
                                        std::function<void()> action) {
    if (!webView || !webView->IsInitialized()) {
        ludo::Log::Error("Loader: the web view is missing or not initialised; no screenshot taken.");
        return;
    }
    // The overlay may be gone by the time the page has been captured; then nobody waits for it.
    auto self = ludo::MakeHandle(this);
    webView->CaptureAsync([self, action = std::move(action)](ludo::WebViewCapture::Result result) {
        if (Loader* loader = self.Get()) {
            loader->ShowCapture(result, action);
        }
    });
}

void Loader::ShowCapture(const ludo::WebViewCapture::Result& result, const std::function<void()>& action) {
    if (!result.ok) {
        ludo::Log::Error("Loader: screenshot failed: " + result.error);
        return;
    }
    // Decoded into a new picture, so that a failure leaves the last good one in texture.
    auto picture = std::make_shared<ludo::Picture>();
    std::string error;
    if (!ludo::PictureDecoder().Decode(result.bytes, *picture, error)) {
        ludo::Log::Error("Loader: screenshot could not be decoded: " + error);
        return;
    }
    texture = picture;
    if (ludo::Image* image = screenShot.Get()) {
        image->sprite.picture = texture;
        image->Object().SetActive(true);
    }
    // Runs last, so that it finds texture already set.
    if (action) {
        action();
    }
}

Loader& Loader::Build(ludo::ViewObject& overlay) {
    // Hidden before the component is added, so that OnEnable does not run before the handles are
    // filled.
    overlay.SetActive(false);
    DilogBox& dialog = DilogBox::Build(overlay);
    ludo::ViewObject& box = *dialog.box;
    auto& loader = overlay.AddComponent<Loader>();
    // The captured lobby stays still behind the sliding panel and its backdrop.
    ludo::ViewObject& picture = overlay.CreateChild("screenShot");
    // DilogBox::Build has already created the backdrop and the box, so the picture has to be moved
    // in front of them in the child order.
    picture.SetSiblingIndex(0);
    loader.screenShot = ludo::MakeHandle(&picture.AddComponent<ludo::Image>());
    loader.rotate_transform = box.CreateChild("rotate_transform").GetHandle();
    loader.loaing_Text = ludo::MakeHandle(&box.CreateChild("loaing_Text").AddComponent<ludo::TextLabel>());
    return loader;
}

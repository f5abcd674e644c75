#pragma once

#include <functional>
#include <memory>

#include "platform/WebViewCapture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Picture.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"

// The app-wide loading overlay: a busy wheel that turns while the overlay is shown, the text
// "Loading...", and optionally the last picture of the web lobby behind it while a payment page opens.
// It slides in from the bottom of the screen when shown and out again on Close().
class Loader : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::ViewObject> rotate_transform;
    ludo::Handle<ludo::Image> screenShot;
    ludo::Handle<ludo::TextLabel> loaing_Text;
    // The last captured picture of the web lobby; the payment screen shows it as its backdrop.
    std::shared_ptr<const ludo::Picture> texture;
    bool isActive = true;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void Close();
    // Captures the web view's page into `texture` and shows it behind the wheel, then runs `action`.
    // Without a usable web view, or when the capture fails, `action` is not run.
    void ScreenShot_AndroidIOSAsync(std::shared_ptr<ludo::WebViewCapture> webView,
                                    std::function<void()> action);

    // Makes `overlay` a loader with its dialog (DilogBox::Build), a "screenShot" child behind it and,
    // under the dialog's box, "rotate_transform" and "loaing_Text". The overlay is left hidden.
    static Loader& Build(ludo::ViewObject& overlay);

  private:
    void HideScreenShot();
    void ShowCapture(const ludo::WebViewCapture::Result& result, const std::function<void()>& action);
};

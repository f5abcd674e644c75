#pragma once

#include <functional>
#include <string>

#include "app/ModalAlert.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"

namespace Quorvel::Tournament_Ludo {

// The app's modal alert: a header, a message and OK and Close buttons. OK answers true and Close
// answers false; either tap closes the alert 0.1 s later. Callers show the alert's object first and then
// call one of the ShowMessage forms; the forms with a close time also close it by themselves. The
// buttons are wired when the alert is first shown, so its fields are set while it is still hidden.
class Alert : public ludo::Behaviour, public ModalAlert {
  public:
    using Action = std::function<void(bool)>;

    ludo::Handle<ludo::TextLabel> header_Text;
    ludo::Handle<ludo::TextLabel> message_Text;
    ludo::Handle<ludo::Button> ok_btn;
    ludo::Handle<ludo::Button> close_btn;
    // Kept until the next ShowMessage.
    Action action;

    void Awake() override;
    void OnEnable() override;

    void ShowMessage(const std::string& header, const std::string& message, Action action) override;
    void ShowMessage_WithOk(const std::string& header, const std::string& message, Action action) override;
    void ShowMessage_WithClose(const std::string& header, const std::string& message, Action action) override;
    void ShowMessage(const std::string& header, const std::string& message, float closeTime, Action action);
    void ShowMessage_WithOk(const std::string& header, const std::string& message, float closeTime,
                            Action action);
    void ShowMessage_WithClose(const std::string& header, const std::string& message, float closeTime,
                               Action action);
    void SetButtonText(const std::string& okBtn_Text, const std::string& closeBtn_Text);
    void Close_Fun();

    // Makes `alertObject` an alert with its dialog (DilogBox::Build) and, under the dialog's box, the
    // children "header_Text", "message_Text", "ok_btn" and "close_btn" (each button with a label
    // child "Text"). The alert is left hidden.
    static Alert& Build(ludo::ViewObject& alertObject);

  private:
    void Show(const std::string& header, const std::string& message, bool withOk, bool withClose,
              Action action);
    void Answer(bool ok);
    void ScheduleClose(double delay);
};

}  // namespace Quorvel::Tournament_Ludo

/*
 * Fills and runs one reusable modal dialog. Awake wires both buttons to Answer, OnEnable clears
 * what the last showing left behind, and the message forms go through Show, which replaces the
 * stored action, the texts and the choice of buttons. Closing has one path: ScheduleClose queues
 * Close_Fun, after a tap or after a caller's close time. The object has to be shown before a form
 * with a close time is called, because OnEnable cancels queued calls.
 */
#include "board/Alert.h"

#include <utility>

#include "device/TzSoundManager.h"
#include "screens/DilogBox.h"

namespace Quorvel::Tournament_Ludo {

namespace {

void ShowButton(const ludo::Handle<ludo::Button>& button, bool shown) {
    if (ludo::Button* b = button.Get()) {
        b->Object().SetActive(shown);
    }
}

// A button or label that is gone is skipped, so callers need no check of their own.
void SetLabel(const ludo::Handle<ludo::Button>& button, const std::string& text) {
    if (ludo::Button* b = button.Get()) {
        if (auto* label = b->Object().GetComponentInChildren<ludo::TextLabel>(true)) {
            label->text = text;
        }
    }
}

}  // namespace

void Alert::Awake() {
    // The buttons are components of their own and may outlive this alert.
    if (ludo::Button* ok = ok_btn.Get()) {
        ok->AddListener(this, [this] { Answer(true); });
    }
    if (ludo::Button* close = close_btn.Get()) {
        close->AddListener(this, [this] { Answer(false); });
    }
}

// Drops a close still queued from an earlier showing, which would otherwise shut this one early.
// The button texts go back to their defaults here, so a caller's SetButtonText has to come after
// the alert is shown.
void Alert::OnEnable() {
    CancelInvoke();
    SetButtonText("OK", "Close");
    if (auto* dialog = Object().GetComponent<DilogBox>()) {
        dialog->Open_Center(0.5);
    }
}

void Alert::Answer(bool ok) {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    // Queued whether or not an action is stored, so a tap also closes a message that wants no
    // answer.
    ScheduleClose(0.1);
    if (action) {
        // The action may show the next message, which replaces the stored one; run this one.
        Action answered = action;
        answered(ok);
    }
}

void Alert::ScheduleClose(double delay) {
    Invoke("Close_Fun", delay, [this] { Close_Fun(); });
}

void Alert::Show(const std::string& header, const std::string& message, bool withOk, bool withClose,
                 Action newAction) {
    // An empty action replaces the old one too, so a tap on this message cannot answer the
    // previous caller.
    action = std::move(newAction);
    ShowButton(ok_btn, withOk);
    ShowButton(close_btn, withClose);
    if (ludo::TextLabel* label = header_Text.Get()) {
        label->text = header;
    }
    if (ludo::TextLabel* label = message_Text.Get()) {
        label->text = message;
    }
}

void Alert::ShowMessage(const std::string& header, const std::string& message, Action newAction) {
    Show(header, message, true, true, std::move(newAction));
}

void Alert::ShowMessage_WithOk(const std::string& header, const std::string& message, Action newAction) {
    Show(header, message, true, false, std::move(newAction));
}

void Alert::ShowMessage_WithClose(const std::string& header, const std::string& message, Action newAction) {
    Show(header, message, false, true, std::move(newAction));
}

void Alert::ShowMessage(const std::string& header, const std::string& message, float closeTime,
                        Action newAction) {
    Show(header, message, true, true, std::move(newAction));
    // When the time runs out, Close_Fun closes the alert without running the action; the caller
    // gets an answer only from a tap.
    ScheduleClose(closeTime);
}

void Alert::ShowMessage_WithOk(const std::string& header, const std::string& message, float closeTime,
                               Action newAction) {
    Show(header, message, true, false, std::move(newAction));
    ScheduleClose(closeTime);
}

void Alert::ShowMessage_WithClose(const std::string& header, const std::string& message, float closeTime,
                                  Action newAction) {
    Show(header, message, false, true, std::move(newAction));
    ScheduleClose(closeTime);
}

void Alert::SetButtonText(const std::string& okBtn_Text, const std::string& closeBtn_Text) {
    SetLabel(ok_btn, okBtn_Text);
    SetLabel(close_btn, closeBtn_Text);
}

void Alert::Close_Fun() {
    // A tap can queue a close at 0.1 s while a timed one still waits, say at 5 s. The first to run
    // cancels what is left under this name.
    CancelInvoke("Close_Fun");
    if (auto* dialog = Object().GetComponent<DilogBox>()) {
        dialog->Close_Center(0.5, nullptr);
    }
}

Alert& Alert::Build(ludo::ViewObject& alertObject) {
    // Hidden before the component is added, so that Awake runs at the first showing, when the
    // button handles below are already filled.
    alertObject.SetActive(false);
    DilogBox& dialog = DilogBox::Build(alertObject);
    ludo::ViewObject& box = *dialog.box;
    auto& alert = alertObject.AddComponent<Alert>();
    alert.header_Text = ludo::MakeHandle(&box.CreateChild("header_Text").AddComponent<ludo::TextLabel>());
    alert.message_Text = ludo::MakeHandle(&box.CreateChild("message_Text").AddComponent<ludo::TextLabel>());
    // Pairs each child name with the handle it fills, so both buttons are built alike, with the
    // label child that SetLabel looks for.
    for (auto [name, field] :
         {std::pair{"ok_btn", &alert.ok_btn}, std::pair{"close_btn", &alert.close_btn}}) {
        ludo::ViewObject& buttonObject = box.CreateChild(name);
        *field = ludo::MakeHandle(&buttonObject.AddComponent<ludo::Button>());
        buttonObject.CreateChild("Text").AddComponent<ludo::TextLabel>();
    }
    return alert;
}

}  // namespace Quorvel::Tournament_Ludo

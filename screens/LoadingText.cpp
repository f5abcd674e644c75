#include "screens/LoadingText.h"

#include "app/ModalAlert.h"
#include "device/TzSoundManager.h"

void LoadingText::OnEnable() {
    // The close button is offered 5 s after this showing, whatever an earlier showing had scheduled or
    // shown: a label shown again hides the button it offered the last time.
    if (ludo::Button* button = CloseBtn.Get()) {
        button->Object().SetActive(false);
    }
    CancelInvoke("Active5f");
    Invoke("Active5f", 5, [this] { Active5f(); });
}

void LoadingText::LateUpdate() {
    if (!isLoading) {
        return;
    }
    if (ludo::ViewObject* mark = loadingTransform.Get()) {
        mark->SetRotation(mark->Rotation() - 5);
    }
}

void LoadingText::Active5f() {
    ludo::Button* button = CloseBtn.Get();
    if (button == nullptr) {
        return;
    }
    button->Object().SetActive(true);
    // Shown again on every later showing: one handler, or a tap would ask twice. The button is a
    // component of its own and may outlive this label.
    button->RemoveAllListeners();
    button->AddListener(this, [this] { AskToClose(); });
}

void LoadingText::AskToClose() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    ModalAlert* alert = ModalAlert::ShowOnRoot();
    if (alert == nullptr) {
        return;
    }
    // The answer may come after this label is gone; the finder is kept by value for it.
    alert->ShowMessage("ALERT!", "Are you sure you want to Close App?",
                       [find = findGamePlayRequest](bool ok) {
                           if (!ok || !find) {
                               return;
                           }
                           if (auto requests = find()) {
                               requests->LeaveGame("NetworkError");
                           }
                       });
}

LoadingText& LoadingText::Build(ludo::ViewObject& label) {
    // Wired while hidden, so that its first showing already finds its parts.
    const bool shown = label.ActiveSelf();
    label.SetActive(false);
    auto& loading = label.AddComponent<LoadingText>();
    loading.loadingProgressText =
        ludo::MakeHandle(&label.CreateChild("loadingProgressText").AddComponent<ludo::TextLabel>());
    loading.loadingTransform = label.CreateChild("loadingTransform").GetHandle();
    ludo::ViewObject& close = label.CreateChild("CloseBtn");
    loading.CloseBtn = ludo::MakeHandle(&close.AddComponent<ludo::Button>());
    close.SetActive(false);
    loading.isLoading = true;
    label.SetActive(shown);
    return loading;
}

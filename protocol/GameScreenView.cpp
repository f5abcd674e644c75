/*
 * Puts the game screen's calls through to the root GameManager, the owner's service callbacks and
 * the owner's handles, looking each target up again on every call and skipping it when it is
 * absent. The alert and the loader are root objects switched through one shared helper, and both
 * kinds of alert go through ShowAlert, differing only in the service they pass. The session id is
 * kept in two places, the label and the root, which are written together.
 */
#include "protocol/GameScreenView.h"

#include <utility>

#include "app/GameManager.h"
#include "platform/engine/Handle.h"
#include "protocol/GamePlayCommunication.h"

namespace {

void SetVisible(const ludo::Handle<ludo::ViewObject>& object, bool visible) {
    if (ludo::ViewObject* target = object.Get()) {
        target->SetActive(visible);
    }
}

// Takes a pointer to member so that the field is read only after the root is known to exist.
void SetRootObject(ludo::Handle<ludo::ViewObject> GameManager::*field, bool visible) {
    if (GameManager* root = GameManager::Instance) {
        SetVisible(root->*field, visible);
    }
}

}  // namespace

void GameScreenView::ShowAlert(const GameScreenServices::ShowAlert& show, const std::string& text,
                               GameScreenServices::AlertAction action) {
    // The alert object is activated before the service is looked at, so this happens even when no
    // service is set.
    SetRootObject(&GameManager::alert_Obj, true);
    if (!show) {
        return;
    }
    show("ALERT!", text, std::move(action));
}

void GameScreenView::AlertWithOk(const std::string& text, GameScreenServices::AlertAction action) {
    ShowAlert(owner_.services.ShowMessage_WithOk, text, std::move(action));
}

void GameScreenView::AlertWithOkAndClose(const std::string& text, GameScreenServices::AlertAction action) {
    ShowAlert(owner_.services.ShowMessage, text, std::move(action));
}

void GameScreenView::HideAlert() {
    SetRootObject(&GameManager::alert_Obj, false);
}

void GameScreenView::ClearOverlay() {
    if (owner_.services.DestoryScreenShot) {
        owner_.services.DestoryScreenShot();
    }
}

void GameScreenView::SetSessionLabel(const RequestResponseModel::Response& message) {
    const auto* table = message.responsePacket ? message.responsePacket->tableModel.get() : nullptr;
    // A message without a packet or table gives an empty id, which blanks both the label and the
    // root's copy.
    const std::string id = table != nullptr ? table->gameSessionId : std::string();
    if (auto* label = owner_.sessionID_Text.Get()) {
        label->text = id;
    }
    // Independent of the label: the root gets the id even when the label is gone.
    if (auto* root = GameManager::Instance) {
        root->sessionId = id;
    }
}

void GameScreenView::BlankSessionLabel() {
    if (auto* label = owner_.sessionID_Text.Get()) {
        label->text.clear();
    }
    if (auto* root = GameManager::Instance) {
        root->sessionId.clear();
    }
}

void GameScreenView::ShowMatchmaking(bool visible) {
    if (auto screen = owner_.playerJoining.lock()) {
        screen->SetVisible(visible);
    }
}

void GameScreenView::ShowLoader(bool visible) {
    SetRootObject(&GameManager::Loader_Obj, visible);
}

void GameScreenView::StopAllSound() {
    if (owner_.services.StopAllSound) {
        owner_.services.StopAllSound();
    }
}

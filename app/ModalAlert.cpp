/*
 * Both lookups start at the root's alert object and give null when a link is missing; showing also
 * activates the object before its component is looked up.
 */
#include "app/ModalAlert.h"

#include "app/GameManager.h"

ModalAlert* ModalAlert::OnRoot() {
    GameManager* root = GameManager::Instance;
    ludo::ViewObject* alertObject = root != nullptr ? root->alert_Obj.Get() : nullptr;
    return alertObject != nullptr ? alertObject->GetComponent<ModalAlert>() : nullptr;
}

ModalAlert* ModalAlert::ShowOnRoot() {
    GameManager* root = GameManager::Instance;
    ludo::ViewObject* alertObject = root != nullptr ? root->alert_Obj.Get() : nullptr;
    if (alertObject == nullptr) {
        return nullptr;
    }
    alertObject->SetActive(true);
    return alertObject->GetComponent<ModalAlert>();
}

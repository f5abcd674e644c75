/*
 * Turns a server message into a new notice cell under Content and hands it the message; the cell
 * then runs its own life. All the work happens before the single wait.
 */
#include "board/AlertMessaging.h"

#include "board/AlertMessagingCell.h"
#include "device/TzSoundManager.h"

// The message is taken by value because a coroutine may outlive its caller's argument.
ludo::Routine AlertMessaging::ShowData(RequestResponseModel::MessageModel messageModel) {
    ludo::ViewObject* content = Content.Get();
    if (content != nullptr && noticeTemplate.Valid()) {
        ludo::ViewObject& notice = noticeTemplate.Instantiate(*content);
        notice.SetActive(true);
        TzSoundManager* sounds = TzSoundManager::Instance;
        // Sound and vibration come only with a notice that was really made.
        if (messageModel.sound && sounds != nullptr) {
            sounds->Message_Sound();
            sounds->Viberate();
        }
        if (auto* cell = notice.GetComponent<AlertMessagingCell>()) {
            cell->ShowData(messageModel);
        }
    }
    co_await ludo::NextFrame();
}

AlertMessaging& AlertMessaging::Build(ludo::ViewObject& host) {
    auto& messaging = host.AddComponent<AlertMessaging>();
    messaging.Content = host.CreateChild("Content").GetHandle();
    return messaging;
}

#include "board/AlertMessaging.h"

#include "board/AlertMessagingCell.h"
#include "board/SoundCues.h"

ludo::Routine AlertMessaging::ShowData(RequestResponseModel::MessageModel messageModel) {
    ludo::ViewObject* content = Content.Get();
    if (content != nullptr && noticeTemplate.Valid()) {
        ludo::ViewObject& notice = noticeTemplate.Instantiate(*content);
        notice.SetActive(true);
        if (messageModel.sound) {
            SoundCues::Message();
            SoundCues::Vibrate();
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

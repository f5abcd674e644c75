#pragma once

#include "board/AlertMessagingCell.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/ViewTemplate.h"
#include "protocol/NoticeStrip.h"
#include "wire/RequestResponseModel.h"

// The board's notice host: each notice the server sends becomes a new cell under Content, which lives
// and goes on its own, so several can be on screen at once.
class AlertMessaging : public ludo::Behaviour, public NoticeStrip {
  public:
    // Makes one notice cell; its root carries an AlertMessagingCell.
    ludo::ViewTemplate noticeTemplate = AlertMessagingCell::Template();
    ludo::Handle<ludo::ViewObject> Content;

    // Adds one notice and ends one frame later.
    ludo::Routine ShowData(RequestResponseModel::MessageModel messageModel) override;

    // Makes `host` a notice host with a "Content" child and the standard cell template.
    static AlertMessaging& Build(ludo::ViewObject& host);
};

#pragma once

#include "platform/engine/Routine.h"
#include "wire/RequestResponseModel.h"

// The in-game notice strip as the game screen's communication object reaches it: the board's notice
// host implements it on the object the scene hands to GameScreenServices::ForApp.
class NoticeStrip {
  public:
    virtual ~NoticeStrip() = default;

    // Shows one notice of the server; the routine ends when the notice has been put up.
    virtual ludo::Routine ShowData(RequestResponseModel::MessageModel messageModel) = 0;
};

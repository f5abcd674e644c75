#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewTemplate.h"
#include "wire/RequestResponseModel.h"

// One in-game notice: a title, a body and an icon for its type. It slides down from above the screen,
// stays 3 s and slides back up, then removes itself, so a notice is on screen for about 3.4 s.
class AlertMessagingCell : public ludo::Behaviour {
  public:
    const std::string SkipTurn = "SkipTurn";
    const std::string ThreeSixInARow = "ThreeSixInARow";
    const std::string Warning = "Warning";
    const std::string Info = "Info";
    const std::string Error = "Error";
    const std::string Success = "Success";
    const std::string MatchDraw = "MatchDraw";
    const std::string PawnKilled = "PawnKilled";
    const std::string FinalTurn = "FinalTurn";
    const std::string GameLeft = "GameLeft";

    ludo::Handle<ludo::Image> img;
    ludo::Handle<ludo::TextLabel> title;
    ludo::Handle<ludo::TextLabel> message;
    float time = 0.2f;
    ludo::Sprite heart_SP{"heart_SP", nullptr};
    ludo::Sprite dice_SP{"dice_SP", nullptr};
    ludo::Sprite warning_SP{"warning_SP", nullptr};
    ludo::Sprite info_SP{"info_SP", nullptr};
    ludo::Sprite error_SP{"error_SP", nullptr};
    ludo::Sprite success_SP{"success_SP", nullptr};

    void ShowData(const RequestResponseModel::MessageModel& data);
    void Open_Top();
    void Close_Top();

    // A notice cell: the template's root carries the cell, with the children "img", "title" and "message".
    static ludo::ViewTemplate Template();

  private:
    // The icon for a notice type; null for types that show no icon.
    const ludo::Sprite* IconFor(const std::string& messageType) const;
};

#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewTemplate.h"
#include "screens/Result.h"
#include "wire/RequestResponseModel.h"

// One row of a result list: rank, avatar, name, score and amount, on a rounded background with an
// outline whose colours say whether the row is the player's own. The pool result and the tournament
// result fill it in their own ways.
class ResultCell : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::Image> profile_Image;
    ludo::Handle<ludo::TextLabel> rank_Text;
    ludo::Handle<ludo::TextLabel> name_Text;
    ludo::Handle<ludo::TextLabel> score_Text;
    ludo::Handle<ludo::TextLabel> wining_Text;
    // The row's rounded background and its outline.
    ludo::Handle<ludo::Image> background;
    ludo::Handle<ludo::Image> outline;

    // A pool game's row: the score ("K.O." for a knocked-out player) and the amount won.
    void ShowData_G(std::int32_t index, const RequestResponseModel::WinnerPlayerList& data,
                    const Result::ResultColor& resultColor);
    // A tournament match's row: the score and "Winner", "Defeat" or "Eliminated".
    void ShowData_T(std::int32_t index, const RequestResponseModel::WinnerPlayerList& data,
                    const Result::ResultColor& resultColor);
    // A row of the tournament's final standing.
    void ShowData_T_F(std::int32_t index, const RequestResponseModel::InitialPlayer& data,
                      const Result::ResultColor& resultColor);

    // Whether two status texts are the same, ignoring the case of letters.
    static bool SameStatus(const std::string& a, const std::string& b);

    // The template of one row: a "ResultCell" with "profile_Image", "rank_Text", "name_Text",
    // "score_Text", "wining_Text" and "outline", 960 x 150 pixels.
    static ludo::ViewTemplate Template();

    // Where the row's columns stand across it, for the heads of a list of rows to line up with them.
    static constexpr float kRankX = -420;
    static constexpr float kAvatarX = -330;
    static constexpr float kNameX = -95;
    static constexpr float kScoreX = 165;
    static constexpr float kAmountX = 365;

  private:
    void Fill(std::int32_t index, const std::string& playerName, const std::string& userName,
              const std::string& avatar, const std::string& score, const std::string& amount,
              const Result::ResultColor& resultColor);
};

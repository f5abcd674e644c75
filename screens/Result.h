#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/ViewTemplate.h"
#include "protocol/GamePlayCommunication.h"
#include "screens/DiceBadge.h"
#include "screens/GameResultScreen.h"
#include "wire/RequestResponseModel.h"

// The panel over the board when a pool game ends: one row per player in the order of their finishing
// positions, the win banner for a first place and the lose banner otherwise, each with its sound, and
// one button back to the web lobby. The board's result handler shows it and runs ShowGameResult.
class Result : public ludo::Behaviour, public GameResultScreen {
  public:
    struct ResultColor {
        ludo::Color cell;
        ludo::Color text;
        ludo::Color outline;
    };

    ludo::Handle<ludo::Button> backBtn;
    // Rows are made from the template under `container`; the template is not one of the rows.
    ludo::ViewTemplate cellTemplate;
    ludo::Handle<ludo::ViewObject> container;
    ludo::Handle<ludo::ViewObject> winObj;
    ludo::Handle<ludo::ViewObject> looseObj;
    ResultColor winResultColor;
    ResultColor looseResultColor;
    // The scene's communication object, through which the back button leaves; found when not wired.
    ludo::Handle<GamePlayCommunication> communication;
    // The fair dice's outcome under the standing.
    ludo::Handle<DiceBadge> diceBadge;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    ludo::Routine ShowGameResult(RequestResponseModel::Response pResponse) override;

    // This panel as the board holds it; it tells when the panel is gone.
    std::shared_ptr<GameResultScreen> AsGameResultScreen();

    // The entries of `list` in the order the rows are shown: positions 1, 2 and 3, then every other
    // position, each in list order.
    static std::vector<std::shared_ptr<RequestResponseModel::WinnerPlayerList>> InRankOrder(
        const std::vector<std::shared_ptr<RequestResponseModel::WinnerPlayerList>>& list);

    // The rank shown on each row of `ordered` (in the order of InRankOrder): entries that share one of
    // the places 1 to 3 share its rank, the next place counts them all (1, 1, 3); an entry without a
    // place takes its row's number.
    static std::vector<std::int32_t> SharedRanks(
        const std::vector<std::shared_ptr<RequestResponseModel::WinnerPlayerList>>& ordered);

    // The win banner's art, and the one it shows when the player shares the first place.
    static constexpr const char* kWinBanner = "WinBanner";
    static constexpr const char* kTieBanner = "TieBanner";

    // The layout's colours of the player's own row and of every other row.
    static ResultColor OwnRowColor();
    static ResultColor OtherRowColor();

    // Makes `panel` the result panel, laid out for a 1080 x 1920 portrait screen, with "winObj",
    // "looseObj", "container" and "backBtn" and the row template of ResultCell. The panel is left hidden.
    static Result& Build(ludo::ViewObject& panel);

  private:
    void Back();
    void ShowDiceCheck();

    bool leaving_ = false;
};

#include "screens/Result.h"

#include "app/GameManager.h"
#include "device/TzSoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/VerticalLayout.h"
#include "screens/ResultCell.h"
#include "screens/ViewLayout.h"

namespace {

using Model = RequestResponseModel;

void Show(const ludo::Handle<ludo::ViewObject>& object, bool visible) {
    if (ludo::ViewObject* target = object.Get()) {
        target->SetActive(visible);
    }
}

void StopWinAndLose() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Win_sound(false);
        sounds->Loose_sound(false);
    }
}

}  // namespace

void Result::Awake() {
    if (ludo::Button* button = backBtn.Get()) {
        button->AddListener(this, [this] { Back(); });
    }
}

void Result::OnEnable() {
    leaving_ = false;
}

void Result::OnDestroy() {
    StopWinAndLose();
}

std::vector<std::shared_ptr<Model::WinnerPlayerList>> Result::InRankOrder(
    const std::vector<std::shared_ptr<Model::WinnerPlayerList>>& list) {
    std::vector<std::shared_ptr<Model::WinnerPlayerList>> ordered;
    for (int position : {1, 2, 3, 0}) {
        for (const auto& entry : list) {
            if (!entry) {
                continue;
            }
            const int at = entry->winningPosition;
            const bool other = at < 1 || at > 3;
            if (position == 0 ? other : at == position) {
                ordered.push_back(entry);
            }
        }
    }
    return ordered;
}

ludo::Routine Result::ShowGameResult(Model::Response pResponse) {
    GameManager* root = GameManager::Instance;
    // Taken now: an exit may drop the launch record while the rows are made.
    const std::string me =
        root != nullptr && root->gameInfo_responnse ? root->gameInfo_responnse->playerId : std::string();
    if (ludo::ViewObject* rows = container.Get()) {
        for (const auto& row : rows->Children()) {
            row->Destroy();
        }
    }
    const Model::TableModel* table =
        pResponse.responsePacket ? pResponse.responsePacket->tableModel.get() : nullptr;
    bool won = false;
    if (table != nullptr && container && cellTemplate.Valid()) {
        std::int32_t index = 0;
        for (const auto& entry : InRankOrder(table->winnerPlayerList)) {
            ++index;
            ludo::ViewObject& row = cellTemplate.Instantiate(*container);
            row.SetActive(true);
            const bool mine = !me.empty() && entry->playerId == me;
            if (ResultCell* cell = row.GetComponent<ResultCell>()) {
                cell->ShowData_G(index, *entry, mine ? winResultColor : looseResultColor);
            }
            // Only a first place wins; the first pass is the one of position 1.
            won = won || (mine && entry->winningPosition == 1);
        }
    }
    Show(winObj, won);
    Show(looseObj, !won);
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        if (won) {
            sounds->Win_sound(true);
        } else {
            sounds->Loose_sound(true);
        }
    }
    co_await ludo::EndOfFrame();
}

std::shared_ptr<GameResultScreen> Result::AsGameResultScreen() {
    return std::shared_ptr<GameResultScreen>(shared_from_this(), static_cast<GameResultScreen*>(this));
}

void Result::Back() {
    // One tap leaves; the scene is on its way out when a second one comes.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    StopWinAndLose();
    if (!communication) {
        if (auto* found = Loop().FindObjectOfType<GamePlayCommunication>()) {
            communication = ludo::MakeHandle(found);
        }
    }
    if (GamePlayCommunication* owner = communication.Get()) {
        owner->DisconnectApp();
    }
}

Result::ResultColor Result::OwnRowColor() {
    return {*ludo::Color::FromHex("#FFD54F"), *ludo::Color::FromHex("#3E2723"),
            *ludo::Color::FromHex("#FFF8E1")};
}

Result::ResultColor Result::OtherRowColor() {
    return {*ludo::Color::FromHex("#4A36A8"), *ludo::Color::FromHex("#FFFFFF"),
            *ludo::Color::FromHex("#8E7CC3")};
}

Result& Result::Build(ludo::ViewObject& panel) {
    panel.SetActive(false);
    panel.SetSize({1080, 1920});
    panel.AddComponent<ludo::Image>().sprite.name = "ResultBackground";
    auto& result = panel.AddComponent<Result>();
    ludo::ViewObject& win = ViewLayout::Place(panel, "winObj", {0, 640}, {900, 360});
    win.AddComponent<ludo::Image>().sprite.name = "WinBanner";
    win.SetActive(false);
    ludo::ViewObject& lose = ViewLayout::Place(panel, "looseObj", {0, 640}, {900, 360});
    lose.AddComponent<ludo::Image>().sprite.name = "LoseBanner";
    lose.SetActive(false);
    result.winObj = win.GetHandle();
    result.looseObj = lose.GetHandle();
    // The rows stand in a list from the container's top edge, one under the other in the order made.
    ludo::ViewObject& rows = ViewLayout::Place(panel, "container", {0, 30}, {960, 650});
    rows.AddComponent<ludo::VerticalLayout>().spacing = 16;
    result.container = rows.GetHandle();
    ludo::ViewObject& back = ViewLayout::Place(panel, "backBtn", {0, -520}, {520, 140});
    back.AddComponent<ludo::Image>().sprite.name = "BackToLobby";
    result.backBtn = ludo::MakeHandle(&back.AddComponent<ludo::Button>());
    result.cellTemplate = ResultCell::Template();
    result.winResultColor = Result::OwnRowColor();
    result.looseResultColor = Result::OtherRowColor();
    return result;
}

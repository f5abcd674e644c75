/*
 * Fills the end-of-game panel with one row per player, a win or loss banner, the matching sound
 * and the dice check. ShowGameResult sorts the server's winner list with InRankOrder, numbers the
 * rows with SharedRanks and makes each row from a cell template, so Build has to set the template
 * and the container first. The back button stops the sounds and disconnects through the scene's
 * communication object, which is searched for when it is not wired.
 */
#include "screens/Result.h"

#include <tuple>

#include "app/GameManager.h"
#include "app/LocalPlayer.h"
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

// Switches both sounds off without asking which one is playing. Back and OnDestroy both call it,
// so the sound does not outlast the panel.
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

// Lets the back button work again each time the panel is shown, as Back locks it after one tap.
void Result::OnEnable() {
    leaving_ = false;
}

void Result::OnDestroy() {
    StopWinAndLose();
}

// Goes through the list once for each of the positions 1, 2 and 3, and a last time, marked 0, for
// all other positions. Entries with equal positions keep the server's order, and null entries are
// dropped. Positions 0, 2, 1, 2 come out as 1, 2, 2, 0.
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

// Gives players with the same position the same rank and lets the next rank count the rows above
// it: positions 1, 1, 2 become ranks 1, 1, 3. The list must come from InRankOrder, which puts
// equal positions side by side and leaves no nulls.
std::vector<std::int32_t> Result::SharedRanks(
    const std::vector<std::shared_ptr<Model::WinnerPlayerList>>& ordered) {
    std::vector<std::int32_t> ranks;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const std::int32_t at = ordered[i]->winningPosition;
        // Positions outside 1 to 3 are no placing, so they share no rank: positions 1, 0, 0 become
        // ranks 1, 2, 3.
        const bool placed = at >= 1 && at <= 3;
        if (placed && i > 0 && ordered[i - 1]->winningPosition == at) {
            ranks.push_back(ranks.back());
        } else {
            ranks.push_back(static_cast<std::int32_t>(i) + 1);
        }
    }
    return ranks;
}

ludo::Routine Result::ShowGameResult(Model::Response pResponse) {
    // Taken now: an exit may drop the launch record while the rows are made.
    const LocalPlayer me = LocalPlayer::NamedBy(LocalPlayer::Record::Launch);
    // Rows of an earlier result are removed first, otherwise the new ones would be added below
    // them.
    if (ludo::ViewObject* rows = container.Get()) {
        for (const auto& row : rows->Children()) {
            row->Destroy();
        }
    }
    const Model::TableModel* table =
        pResponse.responsePacket ? pResponse.responsePacket->tableModel.get() : nullptr;
    bool won = false;
    int firsts = 0;
    // If the table, the container or the template is missing no rows are made, and won stays
    // false.
    if (table != nullptr && container && cellTemplate.Valid()) {
        const auto ordered = InRankOrder(table->winnerPlayerList);
        const std::vector<std::int32_t> ranks = SharedRanks(ordered);
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            const auto& entry = ordered[i];
            ludo::ViewObject& row = cellTemplate.Instantiate(*container);
            row.SetActive(true);
            // The player's own row is found by id and gets its own colours; the position plays no
            // part in that.
            const bool mine = me.Is(entry->playerId);
            if (ResultCell* cell = row.GetComponent<ResultCell>()) {
                cell->ShowData_G(ranks[i], *entry, mine ? winResultColor : looseResultColor);
            }
            // Only a first place wins; the first pass is the one of position 1.
            won = won || (mine && entry->winningPosition == 1);
            // Counts the first places of all players, as the banner needs to know whether the
            // player's win is shared.
            firsts += entry->winningPosition == 1 ? 1 : 0;
        }
    }
    // A first place the player shares is still his win, and the banner says that it is shared.
    if (ludo::ViewObject* banner = winObj.Get()) {
        if (auto* art = banner->GetComponent<ludo::Image>()) {
            // The name is set on every result, so the tie banner of one game does not stay for the
            // next.
            art->sprite.name = won && firsts > 1 ? kTieBanner : kWinBanner;
        }
    }
    Show(winObj, won);
    Show(looseObj, !won);
    ShowDiceCheck();
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        if (won) {
            sounds->Win_sound(true);
        } else {
            sounds->Loose_sound(true);
        }
    }
    co_await ludo::EndOfFrame();
}

// Shares ownership with the component while pointing at its GameResultScreen part, so the
// component must already be held by a shared pointer.
std::shared_ptr<GameResultScreen> Result::AsGameResultScreen() {
    return std::shared_ptr<GameResultScreen>(shared_from_this(), static_cast<GameResultScreen*>(this));
}

// Silences the panel, then leaves through the communication object. The lock is set before
// anything else happens and is released only by OnEnable.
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

// Shows the recorder's verdict on the dice. Without a communication object the badge gets a
// default verdict, so it does not keep the one of an earlier game.
void Result::ShowDiceCheck() {
    if (!communication) {
        if (auto* found = Loop().FindObjectOfType<GamePlayCommunication>()) {
            communication = ludo::MakeHandle(found);
        }
    }
    if (DiceBadge* badge = diceBadge.Get()) {
        const GamePlayCommunication* owner = communication.Get();
        badge->Show(owner != nullptr ? owner->recorder.Dice().Check() : DiceCheck::Verdict());
    }
}

// The parsed colours are unwrapped without a test, here and in OtherRowColor, so the hex texts
// must stay well formed.
Result::ResultColor Result::OwnRowColor() {
    return {*ludo::Color::FromHex("#FFD54F"), *ludo::Color::FromHex("#3E2723"),
            *ludo::Color::FromHex("#FFF8E1")};
}

Result::ResultColor Result::OtherRowColor() {
    return {*ludo::Color::FromHex("#4A36A8"), *ludo::Color::FromHex("#FFFFFF"),
            *ludo::Color::FromHex("#8E7CC3")};
}

// Lays out the panel and leaves it hidden, whatever its state was before; showing it is up to the
// caller.
Result& Result::Build(ludo::ViewObject& panel) {
    panel.SetActive(false);
    panel.SetSize({1080, 1920});
    panel.AddComponent<ludo::Image>().sprite.name = "ResultBackground";
    auto& result = panel.AddComponent<Result>();
    ludo::ViewObject& win = ViewLayout::Place(panel, "winObj", {0, 640}, {900, 360});
    win.AddComponent<ludo::Image>().sprite.name = kWinBanner;
    win.SetActive(false);
    // Both banners take the same place, and ShowGameResult shows exactly one of them.
    ludo::ViewObject& lose = ViewLayout::Place(panel, "looseObj", {0, 640}, {900, 360});
    lose.AddComponent<ludo::Image>().sprite.name = "LoseBanner";
    lose.SetActive(false);
    result.winObj = win.GetHandle();
    result.looseObj = lose.GetHandle();
    // The column heads in the card's top band, then the rows in a list from the container's top edge,
    // one under the other in the order made, then the button inside the card.
    ludo::ViewObject& heads = ViewLayout::Place(panel, "heads", {0, 420}, {960, 70});
    // The heads take their x from the constants of ResultCell, so they move with those columns.
    // All tuples in the list must have the same types, which is why the widths are written as
    // floats.
    for (const auto& [name, x, width] :
         {std::tuple{"Rank", ResultCell::kRankX, 90.0f}, std::tuple{"Player", ResultCell::kNameX, 330.0f},
          std::tuple{"Score", ResultCell::kScoreX, 140.0f},
          std::tuple{"Prize", ResultCell::kAmountX, 200.0f}}) {
        ludo::TextLabel& head = *ViewLayout::Label(heads, name, {x, 0}, {width, 50}, 28, name);
        head.color = *ludo::Color::FromHex("#C9BFF0");
        head.bold = true;
    }
    ludo::ViewObject& rows = ViewLayout::Place(panel, "container", {0, 80}, {960, 562});
    // The layout places the rows in the order they are made, so ShowGameResult has to create them
    // in rank order.
    rows.AddComponent<ludo::VerticalLayout>().spacing = 14;
    result.container = rows.GetHandle();
    ludo::ViewObject& back = ViewLayout::Place(panel, "backBtn", {0, -320}, {460, 124});
    back.AddComponent<ludo::Image>().sprite.name = "BackToLobby";
    result.backBtn = ludo::MakeHandle(&back.AddComponent<ludo::Button>());
    result.diceBadge = ludo::MakeHandle(&DiceBadge::Build(panel, {0, -530}));
    result.cellTemplate = ResultCell::Template();
    result.winResultColor = Result::OwnRowColor();
    result.looseResultColor = Result::OtherRowColor();
    return result;
}

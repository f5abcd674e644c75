/*
 * Shows how a match or the whole tournament ended: it picks the heading, plays the matching sound
 * and makes one row per listed player. Both show routines first cancel pending win effects and
 * remove old rows, so the panel can be used again without a rebuild. The panel must be active
 * before either runs, because activation hides the headings and the list. A qualified player gets
 * no list but a sound and confetti on two timers, which end when the panel is disabled.
 */
#include "screens/TournamentResult.h"

#include <string>

#include "app/GameManager.h"
#include "app/LocalPlayer.h"
#include "device/TzSoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/VerticalLayout.h"
#include "protocol/GamePlayRequest.h"
#include "screens/ResultCell.h"
#include "screens/ViewLayout.h"

namespace {

using Model = RequestResponseModel;

void Show(const ludo::Handle<ludo::ViewObject>& object, bool visible) {
    if (ludo::ViewObject* target = object.Get()) {
        target->SetActive(visible);
    }
}

void ShowButton(const ludo::Handle<ludo::Button>& button, bool visible) {
    if (ludo::Button* target = button.Get()) {
        target->Object().SetActive(visible);
    }
}

// Both sounds are switched off together, so callers need not know which outcome was shown.
void StopWinAndLose() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Win_sound(false);
        sounds->Loose_sound(false);
    }
}

// The pointer is borrowed from the response and lasts only as long as the response's packet does.
// It is null when there is no packet or no table in it.
const Model::TableModel* TableOf(const Model::Response& response) {
    return response.responsePacket ? response.responsePacket->tableModel.get() : nullptr;
}

}  // namespace

void TournamentResult::Awake() {
    if (ludo::Button* button = backToLobby_Btn.Get()) {
        button->AddListener(this, [this] { Lobby(); });
    }
}

// Resets the view on activation, so anything shown while the panel was still inactive is hidden
// again here.
void TournamentResult::OnEnable() {
    // The win effects of an earlier showing must not appear over this one.
    CancelInvoke();
    Show(body, false);
    Show(winObj, false);
    Show(normalObj, false);
    Show(roundWinObj, false);
    Show(looseObj, false);
    for (const auto& effect : particals) {
        Show(effect, false);
    }
}

void TournamentResult::OnDisable() {
    // A pending ShowWin_1_Fun could otherwise start the win sound after the panel has gone.
    CancelInvoke();
    StopWinAndLose();
}

void TournamentResult::Lobby() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    StopWinAndLose();
    // The owner is looked up on the first press and kept; an emptied handle leads to a new search.
    if (!communication) {
        if (auto* found = Loop().FindObjectOfType<GamePlayCommunication>()) {
            communication = ludo::MakeHandle(found);
        }
    }
    GamePlayCommunication* owner = communication.Get();
    // With no owner, or no request component on it, the press ends here and the tournament is not
    // left.
    if (auto* request = owner != nullptr ? owner->Object().GetComponent<GamePlayRequest>() : nullptr) {
        request->LeaveTournament();
    }
}

// True means that the player is in the winner list, at whatever position. A missing table or an
// empty list gives false, which ShowGameResult treats as having watched.
bool TournamentResult::CheckIAmExit(const Model::Response& pResponse) const {
    const Model::TableModel* table = TableOf(pResponse);
    if (table == nullptr) {
        return false;
    }
    for (const auto& entry : table->winnerPlayerList) {
        if (entry && LocalPlayer::Is(entry->playerId, LocalPlayer::Record::Login)) {
            return true;
        }
    }
    return false;
}

// Rows of an earlier result hang under the same container and would otherwise stand beside the new
// ones.
void TournamentResult::ClearRows() {
    if (ludo::ViewObject* rows = container.Get()) {
        for (const auto& row : rows->Children()) {
            row->Destroy();
        }
    }
}

// The list flag also drives the lobby button, so the two show and hide together. winObj and the
// tournament button are not touched here; each caller sets them.
void TournamentResult::SetView(bool loose, bool normal, bool roundWin, bool list) {
    Show(looseObj, loose);
    Show(normalObj, normal);
    Show(roundWinObj, roundWin);
    Show(body, list);
    ShowButton(backToLobby_Btn, list);
}

// The response is taken by value, so the routine's own frame keeps the data alive that table and
// list point into.
ludo::Routine TournamentResult::ShowGameResult(Model::Response pResponse) {
    // Taken now: an exit may drop the records while the rows are made.
    const bool atTable = CheckIAmExit(pResponse);
    const LocalPlayer me = LocalPlayer::NamedBy(LocalPlayer::Record::Launch);
    tournamentDetail = pResponse.responsePacket ? pResponse.responsePacket->tournamentDetail : nullptr;
    CancelInvoke();
    ClearRows();
    const Model::TableModel* table = TableOf(pResponse);
    // Gives the reference below a lasting empty list to bind to, so a missing table runs through
    // the same code with no rows.
    static const std::vector<std::shared_ptr<Model::WinnerPlayerList>> kNone;
    const auto& list = table != nullptr ? table->winnerPlayerList : kNone;
    bool first = false;
    for (const auto& entry : list) {
        // First place alone is not enough: the entry must also be the player's own by the launch
        // record.
        first = first || (entry && entry->winningPosition == 1 && me.Is(entry->playerId));
    }
    Show(winObj, false);
    ShowButton(backToTournament_Btn, true);
    ludo::TextLabel* label =
        backToTournament_Btn ? backToTournament_Btn->Object().GetComponentInChildren<ludo::TextLabel>(true)
                             : nullptr;
    // Position 1 at the table gives the qualified view. Position 2 gives the knocked-out view with
    // the rows, and a player who is not in the list gets normalObj with the rows.
    const bool qualified = atTable && first;
    if (label != nullptr) {
        label->text = qualified ? "Back To Tournament" : "Watch Tournament";
    }
    if (qualified) {
        SetView(false, false, true, false);
        // The sound comes at 2 and the confetti at 4, both counted from here, so the effects
        // follow the heading in steps.
        Invoke("ShowWin_1_Fun", 2, [this] { ShowWin_1_Fun(); });
        Invoke("ShowWin_2_Fun", 4, [this] { ShowWin_2_Fun(); });
    } else {
        SetView(atTable, !atTable, false, true);
        // A watcher lost nothing, so the losing sound is kept for those who sat at the table.
        if (atTable) {
            if (TzSoundManager* sounds = TzSoundManager::Instance) {
                sounds->Loose_sound(true);
            }
        }
        const auto ordered = Result::InRankOrder(list);
        // ranks[i] belongs to ordered[i], so the two must keep the same length and order. The loop
        // reads through each entry unchecked, so ordered must hold no null.
        const std::vector<std::int32_t> ranks = Result::SharedRanks(ordered);
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            const auto& entry = ordered[i];
            if (!container || !cellTemplate.Valid()) {
                break;
            }
            ludo::ViewObject& row = cellTemplate.Instantiate(*container);
            row.SetActive(true);
            // A watcher has no row of his own, so atTable has to hold before a row gets the
            // player's colour.
            const bool mine = atTable && me.Is(entry->playerId);
            if (ResultCell* cell = row.GetComponent<ResultCell>()) {
                cell->ShowData_T(ranks[i], *entry, mine ? winResultColor : looseResultColor);
            }
        }
    }
    // The co_await makes this function a coroutine. The view is already complete when it is
    // reached.
    co_await ludo::EndOfFrame();
}

void TournamentResult::ShowWin_1_Fun() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Win_sound(true);
    }
}

void TournamentResult::ShowWin_2_Fun() {
    for (const auto& effect : particals) {
        Show(effect, true);
    }
}

// Works from the tournament's initial players instead of a match table, and leaves the
// tournamentDetail member as the last match set it.
ludo::Routine TournamentResult::ShowGameResult_Final(Model::Response pResponse) {
    const LocalPlayer me = LocalPlayer::NamedBy(LocalPlayer::Record::Launch);
    CancelInvoke();
    ClearRows();
    const Model::TournamentDetail* detail =
        pResponse.responsePacket ? pResponse.responsePacket->tournamentDetail.get() : nullptr;
    static const std::vector<std::shared_ptr<Model::InitialPlayer>> kNone;
    const auto& players = detail != nullptr ? detail->initialPlayers : kNone;
    bool won = false;
    for (const auto& player : players) {
        // Needs the player's own entry with the status "Winner". Every other case, a missing
        // detail included, leaves won false and leads to looseObj.
        won = won ||
              (player && me.Is(player->playerId) && ResultCell::SameStatus(player->playerStatus, "Winner"));
    }
    Show(winObj, won);
    Show(looseObj, !won);
    // The sound starts at once here, unlike the delayed one after a won match.
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        if (won) {
            sounds->Win_sound(true);
        } else {
            sounds->Loose_sound(true);
        }
    }
    Show(normalObj, false);
    Show(roundWinObj, false);
    Show(body, true);
    ShowButton(backToLobby_Btn, true);
    ShowButton(backToTournament_Btn, false);

    // A running place number over all passes. It rises only when a row is due, so null players
    // leave no gap, and there are no shared places as in a match result.
    std::int32_t count = 0;
    const auto listed = [](const std::string& status) {
        return ResultCell::SameStatus(status, "Winner") || ResultCell::SameStatus(status, "Defeat") ||
               ResultCell::SameStatus(status, "Eliminated");
    };
    // One pass per status sets the order, and players within a pass keep their input order. For
    // the statuses Eliminated, Winner, Defeat, Eliminated the rows are player 2 as 1, player 3 as
    // 2, player 1 as 3 and player 4 as 4.
    for (const char* pass : {"Winner", "Defeat", "Eliminated", ""}) {
        for (const auto& player : players) {
            if (!player || !container || !cellTemplate.Valid()) {
                continue;
            }
            // The empty text marks the last pass, which takes the players whose status is none of
            // the three, so that an unexpected status still gets a row.
            const bool taken = *pass != '\0' ? ResultCell::SameStatus(player->playerStatus, pass)
                                             : !listed(player->playerStatus);
            if (!taken) {
                continue;
            }
            ++count;
            ludo::ViewObject& row = cellTemplate.Instantiate(*container);
            row.SetActive(true);
            const bool mine = me.Is(player->playerId);
            if (ResultCell* cell = row.GetComponent<ResultCell>()) {
                cell->ShowData_T_F(count, *player, mine ? winResultColor : looseResultColor);
            }
        }
    }
    co_await ludo::EndOfFrame();
}

// The panel is switched off first and never switched on again here, so the caller has to activate
// it before showing a result.
TournamentResult& TournamentResult::Build(ludo::ViewObject& panel) {
    panel.SetActive(false);
    panel.SetSize({1080, 1920});
    panel.AddComponent<ludo::Image>().sprite.name = "ResultBackground";
    auto& result = panel.AddComponent<TournamentResult>();
    // The three headings winObj, looseObj and normalObj fill the same area, so the show routines
    // must leave just one of them visible.
    result.winObj = ViewLayout::Place(panel, "winObj", {0, 640}, {900, 360}, "TournamentWon").GetHandle();
    result.looseObj =
        ViewLayout::Place(panel, "looseObj", {0, 640}, {900, 360}, "TournamentLost").GetHandle();
    result.normalObj = ViewLayout::Place(panel, "normalObj", {0, 640}, {900, 360}, "MatchOver").GetHandle();
    result.roundWinObj =
        ViewLayout::Place(panel, "roundWinObj", {0, 200}, {900, 500}, "Qualified").GetHandle();
    ludo::ViewObject& effects = ViewLayout::Place(panel, "particals", {0, 0}, {1080, 1920});
    // The effects stand side by side at x = -300, 0 and 300.
    for (int i = 0; i < 3; ++i) {
        result.particals.push_back(ViewLayout::Place(effects, "Partical" + std::to_string(i),
                                                     {-300.0f + 300.0f * i, 500}, {300, 300}, "Confetti")
                                       .GetHandle());
    }
    ludo::ViewObject& list = ViewLayout::Place(panel, "body", {0, -100}, {1080, 1200});
    result.body = list.GetHandle();
    ludo::ViewObject& rows = ViewLayout::Place(list, "container", {0, 150}, {960, 700});
    rows.AddComponent<ludo::VerticalLayout>().spacing = 16;
    result.container = rows.GetHandle();
    result.backToLobby_Btn =
        ViewLayout::MakeButton(list, "backToLobby_Btn", {0, -450}, {560, 130}, "Button", "Back To Lobby");
    // Placed on the panel and not in the body, so that it stays visible in the qualified view,
    // where the body is hidden.
    result.backToTournament_Btn = ViewLayout::MakeButton(panel, "backToTournament_Btn", {0, -800}, {560, 130},
                                                         "Button", "Watch Tournament");
    result.cellTemplate = ResultCell::Template();
    result.winResultColor = Result::OwnRowColor();
    result.looseResultColor = Result::OtherRowColor();
    return result;
}

/*
 * Drives the screen on which a player waits for a four-player tournament and follows its two-stage
 * bracket. While the pool fills, ShowTemplateData starts the wait timer and PoolCountUpdate shows
 * the head count. Once a tournament detail arrives, the methods that take it fill or update the
 * bracket and end in ShowRoundData, which stops the timer and swaps the pool texts for the round
 * texts. ShowData_Round also starts the count-down, whose steps share the field time. Taking a
 * detail empties the root's templateId, and Back later reads that to choose how to leave.
 */
#include "screens/TournamentPlayerJoining.h"

#include <string>

#include "app/GameManager.h"
#include "device/TzSoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "protocol/GamePlayRequest.h"
#include "screens/DilogBox.h"
#include "screens/ViewLayout.h"

namespace {

using Model = RequestResponseModel;

void Show(const ludo::Handle<ludo::ViewObject>& object, bool visible) {
    if (ludo::ViewObject* target = object.Get()) {
        target->SetActive(visible);
    }
}

// Entry `i` of a list of shared records, or null when the list is shorter.
template <class T>
std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, std::size_t i) {
    // Null can mean a short list or an empty entry; callers treat both as missing.
    return i < list.size() ? list[i] : nullptr;
}

// Gives null for an index past the end as well as for a handle without a cell, so a partly wired
// bracket can still be filled.
TournamentPlayerJoiningCell* Cell(const std::vector<ludo::Handle<TournamentPlayerJoiningCell>>& cells,
                                  std::size_t i) {
    return i < cells.size() ? cells[i].Get() : nullptr;
}

// FinalTexts calls this before ShowRoundData shows the objects, so the lookup has to reach labels
// that are still hidden.
void SetEntryText(const std::vector<ludo::Handle<ludo::ViewObject>>& objects, std::size_t i,
                  const std::string& text) {
    ludo::ViewObject* object = i < objects.size() ? objects[i].Get() : nullptr;
    ludo::TextLabel* label =
        object != nullptr ? object->GetComponentInChildren<ludo::TextLabel>(true) : nullptr;
    if (label != nullptr) {
        label->text = text;
    }
}

// The cast drops fractions of a millisecond. The result is handed to the wait timer beside
// kickedTimeStamp, so the two must stay in the same unit.
std::int64_t UnixMilliseconds(PlayerJoining::UtcClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Fills two slots from one bracket table; false when the table is not there.
bool FillTable(const std::vector<ludo::Handle<TournamentPlayerJoiningCell>>& cells,
               const std::shared_ptr<Model::RoundTable>& table) {
    if (!table) {
        return false;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        std::shared_ptr<Model::TablePlayer> player = At(table->tablePlayers, i);
        // A missing second player returns false, but the first slot has been filled by then and
        // stays so.
        if (!player) {
            return false;
        }
        // A missing cell is skipped and does not make the result false; only missing data does.
        if (TournamentPlayerJoiningCell* cell = Cell(cells, i)) {
            cell->ShowData(player, table->tableId);
        }
    }
    return true;
}

}  // namespace

void TournamentPlayerJoining::Awake() {
    if (ludo::Button* button = back_Btn.Get()) {
        button->AddListener(this, [this] { Back(); });
    }
    // Draws the state before any tournament: the user's own picture in the first slot and the pool
    // texts.
    ShowData();
}

void TournamentPlayerJoining::OnEnable() {
    // A count-down step scheduled for an earlier showing must not run into this one.
    CancelInvoke();
    // Each showing starts from the waiting view, whatever an interrupted count-down left behind.
    Show(waiting_Obj, true);
    Show(countDown_Obj, false);
}

// Drops the pending count-down step, so that a hidden screen does not go on counting.
void TournamentPlayerJoining::OnDisable() {
    CancelInvoke();
}

// The timer runs from StartTime until a detail with one or two stages arrives, when ShowRoundData
// clears isTimeStart.
void TournamentPlayerJoining::Update() {
    if (isTimeStart) {
        PlayerJoining::TickWaitTimer(countdownTime, kickedTimeStamp, UnixMilliseconds(utcNow()),
                                     timer_text.Get());
    }
}

// Looks the object up when the handle is empty and keeps it for later calls; null when the scene
// has none.
GamePlayCommunication* TournamentPlayerJoining::Communication() {
    if (!communication) {
        if (auto* found = Loop().FindObjectOfType<GamePlayCommunication>()) {
            communication = ludo::MakeHandle(found);
        }
    }
    return communication.Get();
}

void TournamentPlayerJoining::ShowData() {
    GameManager* root = GameManager::Instance;
    if (TournamentPlayerJoiningCell* own = Cell(chairs_01, 0)) {
        // Without a login the cell gets an empty picture address.
        own->ShowData(root != nullptr && root->tempLoginResponse ? root->tempLoginResponse->profileImgUrl
                                                                 : "");
    }
    ShowRoundData(nullptr);
}

void TournamentPlayerJoining::TakeStages(const TournamentDetail& tournamentDetail) {
    GameManager* root = GameManager::Instance;
    // A tournament is not a pool any more.
    if (root != nullptr && root->gameInfo_responnse) {
        // Back tests this id: once it is empty, leaving means LeaveTournament and no longer
        // "UnJoinTemplatePool".
        root->gameInfo_responnse->templateId.clear();
    }
    if (GamePlayCommunication* owner = Communication()) {
        // This is the number of stages in the detail, so a bracket with a final gives 2.
        owner->round = static_cast<std::int32_t>(tournamentDetail.rounds.size());
    }
}

// The bracket expects two tables of two in Match 1 and one table of two in the final; a detail of
// another shape is shown as far as it goes.
void TournamentPlayerJoining::FillBracket(const TournamentDetail& tournamentDetail) {
    TakeStages(tournamentDetail);
    const auto& rounds = tournamentDetail.rounds;
    // With no stages there are no players to place, so the first slot shows the user's own
    // picture, as before the tournament.
    if (rounds.empty()) {
        GameManager* root = GameManager::Instance;
        if (TournamentPlayerJoiningCell* own = Cell(chairs_01, 0)) {
            own->ShowData(root != nullptr && root->tempLoginResponse ? root->tempLoginResponse->profileImgUrl
                                                                     : "");
        }
        return;
    }
    const std::shared_ptr<Model::Round> first = rounds[0];
    // The tests run from left to right and stop at the first gap. With a full first table and one
    // player at the second, three slots are filled and the final is not touched.
    if (!first || !FillTable(chairs_01, At(first->roundTables, 0)) ||
        !FillTable(chairs_02, At(first->roundTables, 1))) {
        return;
    }
    // The final is filled only when there are exactly two stages. Its result is ignored, since one
    // known finalist is still worth showing.
    if (rounds.size() == 2 && rounds[1]) {
        FillTable(chairs_1, At(rounds[1]->roundTables, 0));
    }
}

// Writes the heading (entry 0) and the notice (entry 1) of round_01_Objs for the state of the
// final. Without a final table both keep their earlier texts.
void TournamentPlayerJoining::FinalTexts(const TournamentDetail& tournamentDetail) {
    if (tournamentDetail.rounds.size() != 2 || !tournamentDetail.rounds[1]) {
        return;
    }
    // The word final is special in C++ only in certain places, such as after a class name, so it
    // can name a variable here.
    const std::shared_ptr<Model::RoundTable> final = At(tournamentDetail.rounds[1]->roundTables, 0);
    if (!final) {
        return;
    }
    // The reference stays valid because the local shared pointer keeps the table alive. A status
    // that matches neither group, an empty one included, gets the text about waiting for the
    // opponent's match.
    const std::string& status = final->tableStatus;
    if (status == "GameRunning" || status == "Turn" || status == "Result") {
        SetEntryText(round_01_Objs, 0, "Final Game");
        SetEntryText(round_01_Objs, 1, "Do not quit now or you will lose your entry fee.");
    } else if (status == "WaitingForPlayer" || status == "WaitingForGame") {
        SetEntryText(round_01_Objs, 0, "Redirecting..\n<size=22>to your final game</size>");
        SetEntryText(round_01_Objs, 1, "Do not quit now or you will lose your entry fee.");
    } else {
        SetEntryText(round_01_Objs, 0,
                     "Waiting...\r\n<size=22>Your opponent\u2019s match\r\nis in progress.</size>");
        SetEntryText(
            round_01_Objs, 1,
            "About <#FCE369>Some mins</color> left\nDo not quit now or you will lose your entry fee.");
    }
}

// The texts are written before ShowRoundData makes them visible. A null detail leaves the bracket
// alone and brings back the pool texts.
void TournamentPlayerJoining::ShowData(const std::shared_ptr<TournamentDetail>& tournamentDetail,
                                       bool /*isRoundCreate*/) {
    if (tournamentDetail) {
        FillBracket(*tournamentDetail);
        FinalTexts(*tournamentDetail);
    }
    ShowRoundData(tournamentDetail);
}

void TournamentPlayerJoining::ShowData_Round(const std::shared_ptr<TournamentDetail>& tournamentDetail) {
    if (tournamentDetail) {
        FillBracket(*tournamentDetail);
    }
    ShowRoundData(tournamentDetail);
    // The count begins two seconds from now: 3, 2, 1 and 0 appear after 2, 3, 4 and 5 seconds, and
    // the step after 6 seconds closes the panel.
    time = 3;
    // A second call while a count is pending must replace it. Two chains of steps would both lower
    // time and make the count skip numbers.
    CancelInvoke("showCountDownPanel");
    Invoke("showCountDownPanel", 2, [this] { showCountDownPanel(); });
}

// Places no players; it passes the final's table id to the two slots of the final, where there is
// one, and refreshes the texts.
void TournamentPlayerJoining::TournamentStart(const std::shared_ptr<TournamentDetail>& tournamentDetail) {
    if (tournamentDetail) {
        TakeStages(*tournamentDetail);
        const auto& rounds = tournamentDetail->rounds;
        if (rounds.size() == 2 && rounds[1]) {
            if (std::shared_ptr<Model::RoundTable> final = At(rounds[1]->roundTables, 0)) {
                for (const auto& cell : chairs_1) {
                    if (TournamentPlayerJoiningCell* slot = cell.Get()) {
                        slot->StartTournament(final->tableId);
                    }
                }
            }
        }
    }
    ShowRoundData(tournamentDetail);
}

void TournamentPlayerJoining::ShowRoundData(const std::shared_ptr<TournamentDetail>& tournamentDetail) {
    // A null detail counts as no stages, which is how the pool state is asked for.
    const std::size_t stages = tournamentDetail ? tournamentDetail->rounds.size() : 0;
    // A bracket of more stages than this tournament has is not one this screen can show.
    if (stages > 2) {
        return;
    }
    // Without clearing the flag, Update would go on driving a timer that no longer applies.
    if (stages > 0) {
        isTimeStart = false;
        if (ludo::TextLabel* label = timer_text.Get()) {
            label->Object().SetActive(false);
        }
    }
    // Exactly one of the two groups is shown: the pool texts for 0 stages, the round texts for 1
    // or 2.
    for (const auto& object : round_00_Objs) {
        Show(object, stages == 0);
    }
    for (const auto& object : round_01_Objs) {
        Show(object, stages > 0);
    }
}

// The message is taken by value because a coroutine can outlive the caller's argument; the copy
// lives in the coroutine and keeps the packet that pool points into.
ludo::Routine TournamentPlayerJoining::ShowTemplateData(Model::Response message) {
    const Model::Template* pool = message.responsePacket ? message.responsePacket->template_.get() : nullptr;
    if (pool != nullptr) {
        // The timer starts only when the packet carries a template, while the head count below is
        // updated either way.
        StartTime(pool->kickedTimeStamp, message.et);
    }
    co_await PoolCountUpdate(message);
}

ludo::Routine TournamentPlayerJoining::PoolCountUpdate(Model::Response message) {
    if (GameManager* root = GameManager::Instance) {
        root->MaxSeat = 4;
    }
    if (ludo::TextLabel* label = playerCount_Text.Get()) {
        // A message without a packet counts as an empty pool and shows 0 / 4.
        const std::int32_t inPool = message.responsePacket ? message.responsePacket->poolPlayerCount : 0;
        label->text = "  " + std::to_string(inPool) + " / 4";
        label->Object().SetActive(true);
    }
    // This wait also makes the function a coroutine, which needs at least one co_ keyword in its
    // body.
    co_await ludo::EndOfFrame();
}

// The starting value is the span from the caller's currentTimeStamp to the kick time, whereas the
// later ticks in Update go by utcNow.
void TournamentPlayerJoining::StartTime(std::int64_t kicked, std::int64_t currentTimeStamp) {
    kickedTimeStamp = kicked;
    countdownTime = PlayerJoining::SecondsBetween(currentTimeStamp, kicked);
    if (ludo::TextLabel* label = timer_text.Get()) {
        label->Object().SetActive(false);
    }
    isTimeStart = true;
}

std::string TournamentPlayerJoining::FormatTime(float seconds) {
    return PlayerJoining::FormatTime(seconds);
}

// One step of the count-down. It schedules itself again until time falls below 0, and the step
// after that closes the panel.
void TournamentPlayerJoining::showCountDownPanel() {
    Show(waiting_Obj, false);
    ludo::ViewObject* panel = countDown_Obj.Get();
    // Only a step that finds the panel hidden opens it, so the opening animation is not restarted
    // at each number.
    if (panel != nullptr && !panel->ActiveSelf()) {
        panel->SetActive(true);
        if (auto* dialog = panel->GetComponent<DilogBox>()) {
            dialog->Open_Center(0.7);
        }
    }
    // Zero is still shown as a number, so a count from 3 has four steps.
    if (time >= 0) {
        if (TzSoundManager* sounds = TzSoundManager::Instance) {
            sounds->Slap_sound();
        }
        if (ludo::TextLabel* label = slider_Text.Get()) {
            label->text = std::to_string(time);
        }
        if (ludo::Image* fill = slider_Img.Get()) {
            // The ring empties with the count: 3 gives 1, 2 gives about 0.67, and 0 gives 0. The
            // divisor must match the starting value set in ShowData_Round.
            fill->fillAmount = static_cast<float>(time) / 3.0f;
        }
        // The step reads time when it runs a second later, so lowering time after scheduling is
        // fine.
        Invoke("showCountDownPanel", 1, [this] { showCountDownPanel(); });
        --time;
        return;
    }
    // If the panel is missing or already hidden, there is nothing to close and the screen stays
    // open.
    if (panel == nullptr || !panel->ActiveSelf()) {
        return;
    }
    auto* dialog = panel->GetComponent<DilogBox>();
    // The closing callback may run after the screen has gone, so it holds a handle and checks it
    // instead of capturing this.
    auto self = ludo::MakeHandle(this);
    const auto closed = [self] {
        if (TournamentPlayerJoining* screen = self.Get()) {
            // The waiting view is restored before the screen hides itself, which leaves it ready
            // for the next showing.
            Show(screen->waiting_Obj, true);
            screen->Object().SetActive(false);
        }
    };
    // With a dialog, the screen is hidden by the callback given to Close_Center; without one, the
    // same work is done at once.
    if (dialog != nullptr) {
        dialog->Close_Center(0.7, closed);
    } else {
        panel->SetActive(false);
        closed();
    }
}

void TournamentPlayerJoining::Back() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
        sounds->StopAllSound();
    }
    GamePlayCommunication* owner = Communication();
    // Leaving is allowed only while isBackBtn is set; otherwise the tap has no effect beyond the
    // sound calls.
    if (owner == nullptr || !owner->isBackBtn) {
        return;
    }
    auto* request = owner->Object().GetComponent<GamePlayRequest>();
    if (request == nullptr) {
        return;
    }
    GameManager* root = GameManager::Instance;
    // A template id still in place means the player is waiting in the pool. TakeStages empties it
    // when a tournament detail arrives.
    const bool pool =
        root != nullptr && root->gameInfo_responnse && !root->gameInfo_responnse->templateId.empty();
    if (pool) {
        request->LeaveGame("UnJoinTemplatePool");
    } else {
        request->LeaveTournament();
    }
}

TournamentPlayerJoining& TournamentPlayerJoining::Build(ludo::ViewObject& screen) {
    // The screen is kept hidden while it is put together, because Awake needs back_Btn and the
    // slots to be wired, and its earlier state is restored at the end.
    const bool shown = screen.ActiveSelf();
    screen.SetActive(false);
    screen.SetSize({1080, 1920});
    screen.AddComponent<ludo::Image>().sprite.name = "TournamentBackground";
    auto& joining = screen.AddComponent<TournamentPlayerJoining>();

    // The bracket, texts and timer hang under this one object, so the count-down can hide them
    // together. The back button is placed on the screen itself and stays.
    ludo::ViewObject& waiting = ViewLayout::Place(screen, "waiting_Obj", {0, 0}, {1080, 1920});
    joining.waiting_Obj = waiting.GetHandle();
    const auto slot = [&waiting](const std::string& name, ludo::Vec2 position) {
        ludo::ViewObject& object = ViewLayout::Place(waiting, name, position, {240, 300});
        return ludo::MakeHandle(&TournamentPlayerJoiningCell::Build(object));
    };
    // The final over the first matches, joined by the bracket's lines.
    ViewLayout::Place(waiting, "Bracket", {0, 80}, {1000, 320}, "TournamentBracket");
    joining.chairs_1 = {slot("chairs_1_0", {-200, 400}), slot("chairs_1_1", {200, 400})};
    joining.chairs_01 = {slot("chairs_01_0", {-390, -330}), slot("chairs_01_1", {-130, -330})};
    joining.chairs_02 = {slot("chairs_02_0", {130, -330}), slot("chairs_02_1", {390, -330})};
    // The winner of each first-stage table moves up to its side of the final.
    for (const auto& cell : joining.chairs_01) {
        // The left table feeds the left side of the final and the right table the right side, so
        // chairs_1 has to be filled before these links are made.
        cell->topCell = joining.chairs_1[0];
    }
    for (const auto& cell : joining.chairs_02) {
        cell->topCell = joining.chairs_1[1];
    }
    ViewLayout::Place(waiting, "Match1_Label", {0, -130}, {600, 60}).AddComponent<ludo::TextLabel>().text =
        "Match 1";
    ViewLayout::Place(waiting, "Final_Label", {0, 620}, {600, 60}).AddComponent<ludo::TextLabel>().text =
        "Final Match";

    joining.round_00_Objs = {ViewLayout::Label(waiting, "round_00_Obj", {0, -620}, {900, 120}, 36,
                                               "Waiting for players to join the tournament")
                                 ->Object()
                                 .GetHandle()};
    // The order matters: FinalTexts writes the heading to entry 0 and the notice to entry 1.
    joining.round_01_Objs = {
        ViewLayout::Label(waiting, "round_01_Heading", {0, 780}, {900, 140}, 40)->Object().GetHandle(),
        ViewLayout::Label(waiting, "round_01_Notice", {0, -640}, {900, 140}, 30)->Object().GetHandle()};
    joining.timer_text = ViewLayout::Label(waiting, "timer_text", {0, -760}, {400, 80}, 44, "00:00");
    joining.timer_text->Object().SetActive(false);
    joining.playerCount_Text = ViewLayout::Label(waiting, "playerCount_Text", {0, -860}, {400, 80}, 40);
    ludo::ViewObject& back = ViewLayout::Place(screen, "back_Btn", {-440, 860}, {140, 140}, "Back");
    joining.back_Btn = ludo::MakeHandle(&back.AddComponent<ludo::Button>());

    ludo::ViewObject& panel = ViewLayout::Place(screen, "countDown_Obj", {0, 0}, {1080, 1920});
    DilogBox& dialog = DilogBox::Build(panel);
    // The ring and the number go into the dialog's own box rather than straight onto the panel.
    ludo::ViewObject& box = *dialog.box;
    auto* fill =
        ViewLayout::Place(box, "slider_Img", {0, 0}, {360, 360}, "CountRing").GetComponent<ludo::Image>();
    joining.slider_Img = ludo::MakeHandle(fill);
    joining.slider_Text = ViewLayout::Label(box, "slider_Text", {0, 0}, {200, 200}, 120, "3");
    // The panel has to start hidden, since showCountDownPanel opens the dialog only when it finds
    // the panel inactive.
    panel.SetActive(false);
    joining.countDown_Obj = panel.GetHandle();

    screen.SetActive(shown);
    return joining;
}

/*
 * Turns pool and table messages into the contents of four seat boxes, a joined count and a wait
 * timer, then hands the remaining start time to the count-down spinner. ShowTemplateData stores
 * the pool's seat count in GameManager::MaxSeat, and PoolCountUpdate reads it back from there.
 * ShowData replaces the pool view with the seated players and stops the wait timer. GameStartEvent
 * or GameStartEvent_ then schedules FirstWork or FirstWork_, which hides the screen and starts the
 * spinner. A box's isExit flag marks it as filled, and ShowData leaves such a box alone until
 * ResetBoxes clears the flag.
 */
#include "screens/PlayerJoining.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/GameManager.h"
#include "app/LocalPlayer.h"
#include "app/MoneyFormater.h"
#include "app/SafeArithmetic.h"
#include "device/TzSoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneManager.h"
#include "screens/ViewLayout.h"

namespace {

using Model = RequestResponseModel;

// An empty handle is skipped, so a screen with some parts not wired still runs.
void Show(const ludo::Handle<ludo::ViewObject>& object, bool visible) {
    if (ludo::ViewObject* target = object.Get()) {
        target->SetActive(visible);
    }
}

void SetText(const ludo::Handle<ludo::TextLabel>& label, const std::string& text) {
    if (ludo::TextLabel* target = label.Get()) {
        target->text = text;
    }
}

// The amount as plain decimal text: shortest form, no trailing zeros, no currency sign.
std::string PlainAmount(double value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string has to be cut at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The player sees one sum for bet and fee: a bet of 10 with a fee of 2.5 passes 12.5 to the
// converter.
std::string EntryAmount(double bet, double fee) {
    return "\u20B9" + MoneyFormater::Converter(bet + fee);
}

TzSoundManager* Sounds() {
    return TzSoundManager::Instance;
}

void StopAllSound() {
    if (TzSoundManager* sounds = Sounds()) {
        sounds->StopAllSound();
    }
}

// Gives the clock's time in the same unit as the server's stamps, so that TickWaitTimer can
// subtract one from the other.
std::int64_t UnixMilliseconds(PlayerJoining::UtcClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

void PlayerJoining::Awake() {
    if (ludo::Button* back = BackBtn.Get()) {
        back->AddListener(this, [this] { Back(); });
    }
    if (ludo::Button* refresh = ReferashBtn.Get()) {
        refresh->AddListener(this, [this] { Refresh(); });
    }
}

void PlayerJoining::OnEnable() {
    // A hand-over scheduled before the screen went away belongs to a start that is over.
    CancelInvoke();
    // Zero means that no seat count is known yet. PoolCountUpdate writes nothing while it is zero,
    // so the seat count of an earlier pool cannot show up in the new one.
    if (GameManager* root = GameManager::Instance) {
        root->MaxSeat = 0;
    }
    ResetBoxes("--");
    for (Box& box : boxs) {
        Show(box.Box_Obj, false);
    }
}

// FirstWork and FirstWork_ wait on a delay. Hiding the screen before the delay is over drops the
// hand-over too.
void PlayerJoining::OnDisable() {
    CancelInvoke();
}

// Puts every box back to its searching look and clears isExit, which lets ShowData fill it again.
// Whether the box itself is shown is left as it was; ShowBoxes and OnEnable decide that.
void PlayerJoining::ResetBoxes(const char* name) {
    for (Box& box : boxs) {
        SetText(box.Name_Text, name);
        SetText(box.BetAmount_Text, "--");
        Show(box.Animation_Obj, true);
        Show(box.DataHolder_Obj, false);
        box.Uri.clear();
        box.Index = 0;
        box.isExit = false;
    }
}

// Picks the boxes by seat count, and a count other than 2, 3 or 4 hides all of them. Two seats use
// boxes 0 and 3, which face each other; three seats use boxes 0, 1 and 2.
void PlayerJoining::ShowBoxes(std::int32_t seats) {
    for (std::size_t i = 0; i < boxs.size(); ++i) {
        bool shown = false;
        if (seats == 2) {
            shown = i == 0 || i == 3;
        } else if (seats == 3) {
            shown = i < 3;
        } else if (seats == 4) {
            shown = true;
        }
        Show(boxs[i].Box_Obj, shown);
    }
}

// Swaps the searching picture for the player's data and marks the box as taken. The index kept is
// the chair's index from the server, which may differ from the box's place in boxs.
void PlayerJoining::FillBox(Box& box, const std::string& name, const std::string& amount, std::int32_t index,
                            const std::string& avatar) {
    SetText(box.Name_Text, name);
    SetText(box.BetAmount_Text, amount);
    Show(box.Animation_Obj, false);
    Show(box.DataHolder_Obj, true);
    box.isExit = true;
    box.Index = index;
    box.Uri = avatar;
    GameManager::LoadProfileImage(*this, avatar, box.Pic_Image);
}

// Shows the pool before a table exists. MaxSeat has to be set before PoolCountUpdate is awaited at
// the end, because the count text is built from it. Without a template only that count is
// refreshed.
ludo::Routine PlayerJoining::ShowTemplateData(Message message) {
    const Model::TableDetailResponse* packet = message->responsePacket.get();
    std::shared_ptr<Model::Template> pool = packet != nullptr ? packet->template_ : nullptr;
    if (pool) {
        // The first wait is worked out from two stamps of the same message. The device's clock
        // comes in only when Update ticks the timer.
        StartTime(pool->kickedTimeStamp, message->et);
        GameManager* root = GameManager::Instance;
        if (root != nullptr) {
            root->MaxSeat = pool->playerCount;
        }
        // A pool for any count but 2 shows all four boxes; ShowData later chooses them again from
        // the table's own seat count.
        if (pool->playerCount == 2) {
            ShowBoxes(2);
        } else {
            ShowBoxes(4);
        }
        Box& own = boxs[0];
        // Filling the own box here leaves isExit false, so a later pool message writes name,
        // amount and picture afresh.
        if (!own.isExit) {
            SetText(own.Name_Text, "You");
            SetText(own.BetAmount_Text, EntryAmount(pool->betAmount, pool->feeAmount));
            Show(own.Animation_Obj, false);
            Show(own.DataHolder_Obj, true);
            if (root != nullptr && root->tempLoginResponse) {
                own.Uri = root->tempLoginResponse->profileImgUrl;
                own.Index = 0;
                GameManager::LoadProfileImage(*this, own.Uri, own.Pic_Image);
            }
        }
    }
    co_await PoolCountUpdate(message);
}

// Shows how many players have joined out of the seats, and does nothing while the seat count is
// still zero. A message without a packet counts as nobody joined.
ludo::Routine PlayerJoining::PoolCountUpdate(Message message) {
    const GameManager* root = GameManager::Instance;
    const std::int32_t seats = root != nullptr ? root->MaxSeat : 0;
    if (seats != 0) {
        const std::int32_t inPool = message->responsePacket ? message->responsePacket->poolPlayerCount : 0;
        if (ludo::TextLabel* label = playerCount_Text.Get()) {
            // The joined number is capped at the seats: 5 players in a pool for 4 reads "4 / 4".
            label->text =
                std::to_string(std::min(inPool, seats)) + " / " + std::to_string(seats) + "\nPlayers joined";
            label->Object().SetActive(true);
        }
    }
    co_await ludo::EndOfFrame();
}

// Rebuilds the boxes from the table on each message. The reset at the start clears isExit, so what
// an earlier message placed is not mixed with the new seats. A message without a table or its
// config leaves the boxes empty.
ludo::Routine PlayerJoining::ShowData(Message message) {
    GameManager* root = GameManager::Instance;
    // Taken now: an exit may drop the launch record while this screen still shows the table.
    const LocalPlayer me = LocalPlayer::NamedBy(LocalPlayer::Record::Launch);
    if (root != nullptr) {
        Show(root->Loader_Obj, false);
    }
    ResetBoxes("");
    StopAllSound();
    // The count-down's holder stays hidden until FirstWork or FirstWork_ shows it.
    Show(timerContainer_Obj, false);
    // The player has a table now: the pool will not drop him any more.
    StopWaitTimer();

    const Model::TableModel* table =
        message->responsePacket ? message->responsePacket->tableModel.get() : nullptr;
    const Model::TableConfig* config = table != nullptr ? table->tableConfig.get() : nullptr;
    if (table != nullptr && config != nullptr) {
        const std::int32_t seats = config->playerCount;
        if (root != nullptr) {
            root->MaxSeat = seats;
        }
        potPrize = "\u20B9" + PlainAmount(table->gamePoolPrize);
        // For other seat counts no player is placed, though MaxSeat and potPrize have already been
        // taken over.
        if (seats >= 2 && seats <= 4) {
            ShowBoxes(seats);
            // SetCheckout is the next free box for an opponent. It starts at 1 because box 0 is
            // kept for the player himself.
            SetCheckout = 1;
            const std::string amount = EntryAmount(config->betAmount, config->feeAmount);
            // The chairs come as the intake has rotated them, the order the board's seats use.
            for (const auto& chair : table->chairs) {
                // Chairs without a player are passed over and use up no box, so the opponents
                // stand without gaps.
                if (!chair || chair->playerStatus == "None" || !chair->playerModel) {
                    continue;
                }
                const Model::PlayerModel& player = *chair->playerModel;
                if (me.Is(player.playerId)) {
                    // The player's own chair goes to box 0 wherever it stands in the list. With
                    // three seats and the chairs A, own, B, A gets box 1 and B gets box 2.
                    if (!boxs[0].isExit) {
                        FillBox(boxs[0], "You", amount, chair->index, player.avatar);
                    }
                    continue;
                }
                // At a two-seat table the opponent's box is fixed at 3, so SetCheckout is neither
                // used nor raised. A second opponent there would find the box taken and be
                // skipped.
                const std::size_t target = seats == 2 ? 3 : static_cast<std::size_t>(SetCheckout);
                // With four seats the opponents fill boxes 1, 2 and 3; one more would ask for box
                // 4, which lies outside the array.
                if (target >= boxs.size()) {
                    continue;
                }
                Box& box = boxs[target];
                if (box.isExit) {
                    continue;
                }
                // The first opponent placed sets this, whether or not the other seats are filled.
                isAllReady = true;
                FillBox(box, player.playerName.empty() ? player.userName : player.playerName, amount,
                        chair->index, player.avatar);
                if (seats != 2) {
                    ++SetCheckout;
                }
            }
        }
    }
    co_await ludo::EndOfFrame();
}

// The part both start events share. Pending hand-overs are cancelled before the caller schedules
// its own, so when two start events follow each other only the last one takes effect. The spinner
// is stopped first, which ends a count still running from an earlier start.
void PlayerJoining::StartGame(std::int32_t countDownSeconds, const std::string& prize,
                              bool showEntryFireCrackers) {
    potPrize = prize;
    countDown = countDownSeconds;
    isAllReady = true;
    StopWaitTimer();
    StopAllSound();
    CancelInvoke();
    if (StartCountDown* spinner = Spinner()) {
        spinner->StopCounting();
        spinner->SetShowEntryFireCrackers(showEntryFireCrackers);
    }
}

void PlayerJoining::GameStartEvent(std::int32_t countDownSeconds, const std::string& prize,
                                   bool showEntryFireCrackers) {
    StartGame(countDownSeconds, prize, showEntryFireCrackers);
    // FirstWork reads countDown when the delay ends, so it works with the value StartGame has just
    // stored.
    Invoke("FirstWork", 1.5, [this] { FirstWork(); });
}

void PlayerJoining::GameStartEvent_(std::int32_t countDownSeconds, const std::string& prize,
                                    bool showEntryFireCrackers) {
    StartGame(countDownSeconds, prize, showEntryFireCrackers);
    Invoke("FirstWork_", 0.1, [this] { FirstWork_(); });
}

// Shows the spinner's holder, hides this screen and chooses one of the spinner's two displays by
// the time left.
void PlayerJoining::FirstWork() {
    Show(timerContainer_Obj, true);
    Object().SetActive(false);
    StartCountDown* spinner = Spinner();
    // A count-down of 20 leaves 6 and starts Show_CounterTimer(6). A count-down of 14 leaves 0,
    // falls through and starts Show_CounterTimer_(12).
    const std::int32_t full = SafeArithmetic::Subtract(countDown, 14);
    if (full >= 1) {
        if (spinner != nullptr) {
            spinner->Show_CounterTimer(full);
        }
        return;
    }
    // This path also stores the shortened value in countDown; the path above leaves the field as
    // it was.
    countDown = SafeArithmetic::Subtract(countDown, 2);
    if (spinner != nullptr) {
        spinner->Show_CounterTimer_(countDown);
    }
}

// The hand-over after the short delay. It goes straight to the second display, and a countDown of
// 10 starts it at 7 without changing the field.
void PlayerJoining::FirstWork_() {
    Show(timerContainer_Obj, true);
    Object().SetActive(false);
    if (StartCountDown* spinner = Spinner()) {
        spinner->Show_CounterTimer_(SafeArithmetic::Subtract(countDown, 3));
    }
}

// From 1000 to 52999 the difference is 51999 ms, which gives 51. A later time that lies before now
// gives a negative result: -1500 ms becomes -1.
float PlayerJoining::SecondsBetween(std::int64_t now, std::int64_t later) {
    // Integer division truncates toward zero, as the whole seconds are meant to.
    return static_cast<float>(SafeArithmetic::Subtract(later, now) / 1000);
}

// Starts the pool wait. The stamp is kept because each tick measures the time left against it
// anew; countdownTime only holds the latest result. The timer label stays hidden until
// TickWaitTimer finds that the end is near.
void PlayerJoining::StartTime(std::int64_t kicked, std::int64_t currentTimeStamp) {
    kickedTimeStamp = kicked;
    countdownTime = SecondsBetween(currentTimeStamp, kicked);
    GameManager::DebugLog(std::to_string(static_cast<std::int64_t>(countdownTime)) + ", " +
                          std::to_string(currentTimeStamp) + ", " + std::to_string(kicked));
    if (ludo::TextLabel* label = message_Text.Get()) {
        label->Object().SetActive(true);
    }
    if (ludo::TextLabel* label = timer_text.Get()) {
        label->Object().SetActive(false);
    }
    isTimeStart = true;
}

// Clearing isTimeStart comes with hiding the label, since a further tick could show it again.
void PlayerJoining::StopWaitTimer() {
    isTimeStart = false;
    if (ludo::TextLabel* label = timer_text.Get()) {
        label->Object().SetActive(false);
    }
}

// Takes the time left from the clock and the drop stamp instead of adding up frame times, so slow
// or skipped frames cause no drift. A null label is allowed; countdownTime is still kept up to
// date.
void PlayerJoining::TickWaitTimer(float& countdownTime, std::int64_t kickedTimeStamp, std::int64_t nowMs,
                                  ludo::TextLabel* timerText) {
    // Zero is final: once the time has run out the clock is not read again, and only a new
    // StartTime sets the wait going. This also holds when less than a second is left, as 900 ms is
    // cut to 0.
    if (countdownTime <= 0) {
        countdownTime = 0;
        if (timerText != nullptr) {
            timerText->text = "00:00";
        }
        return;
    }
    const std::int64_t remaining = SafeArithmetic::Subtract(kickedTimeStamp, nowMs);
    if (remaining <= 0) {
        // The drop is due; the screen waits for the server with the time run out, never below zero.
        countdownTime = 0;
        if (timerText != nullptr) {
            timerText->text = "00:00";
        }
        return;
    }
    countdownTime = static_cast<float>(remaining / 1000);
    if (timerText == nullptr) {
        return;
    }
    // At 50999 ms the label appears with "00:50"; at 51000 ms it is still hidden.
    if (remaining <= kTimerShownFromMs) {
        timerText->text = FormatTime(countdownTime);
        timerText->Object().SetActive(true);
    } else {
        timerText->Object().SetActive(false);
    }
}

void PlayerJoining::Update() {
    if (isTimeStart) {
        TickWaitTimer(countdownTime, kickedTimeStamp, UnixMilliseconds(utcNow()), timer_text.Get());
    }
}

// 125 seconds become "02:05". Minutes are not carried into hours, so 3725 seconds read "62:05",
// and a negative time reads "00:00".
std::string PlayerJoining::FormatTime(float seconds) {
    const double t = std::max(0.0, static_cast<double>(seconds));
    const long long minutes = static_cast<long long>(std::floor(t / 60));
    const long long rest = static_cast<long long>(std::floor(std::fmod(t, 60)));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", minutes, rest);
    return buffer;
}

bool PlayerJoining::IsVisible() const {
    return Object().ActiveSelf();
}

void PlayerJoining::SetVisible(bool visible) {
    Object().SetActive(visible);
}

void PlayerJoining::SetEnabled(bool enabled) {
    // The class name in front is needed: a plain SetEnabled call would come back to this override
    // without end.
    Behaviour::SetEnabled(enabled);
}

// The returned pointer shares ownership with the component but points at its MatchmakingScreen
// part. The component must already be held by a shared pointer, as shared_from_this depends on
// one.
std::shared_ptr<MatchmakingScreen> PlayerJoining::AsMatchmakingScreen() {
    return std::shared_ptr<MatchmakingScreen>(shared_from_this(), static_cast<MatchmakingScreen*>(this));
}

// Looks through the components under the holder and returns the first that is a StartCountDown.
// StartGame calls this while the holder may still be hidden. Callers must expect null.
StartCountDown* PlayerJoining::Spinner() const {
    ludo::ViewObject* holder = timerContainer_Obj.Get();
    if (holder == nullptr) {
        return nullptr;
    }
    std::vector<ludo::Component*> components;
    holder->GetComponentsInChildren<ludo::Component>(components, true);
    for (ludo::Component* component : components) {
        if (auto* spinner = dynamic_cast<StartCountDown*>(component)) {
            return spinner;
        }
    }
    return nullptr;
}

// Searches the scene only while no object is wired and keeps what it finds. A failed search is not
// remembered, so the next call tries again.
GamePlayCommunication* PlayerJoining::Communication() {
    if (!communication) {
        if (auto* found = Loop().FindObjectOfType<GamePlayCommunication>()) {
            communication = ludo::MakeHandle(found);
        }
    }
    return communication.Get();
}

// The request sender is expected on the same object as the communication component.
GamePlayRequest* PlayerJoining::Request() {
    GamePlayCommunication* owner = Communication();
    return owner != nullptr ? owner->Object().GetComponent<GamePlayRequest>() : nullptr;
}

std::shared_ptr<BrokerSession> PlayerJoining::Session() {
    GamePlayCommunication* owner = Communication();
    return owner != nullptr ? owner->session : nullptr;
}

// Only asks the server to take the player out of the pool; the screen does not hide itself here.
// Without a request sender the tap has no effect beyond the click and the silence.
void PlayerJoining::Back() {
    if (TzSoundManager* sounds = Sounds()) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    StopAllSound();
    if (GamePlayRequest* request = Request()) {
        request->LeaveGame("UnJoinTemplatePool");
    }
}

void PlayerJoining::Refresh() {
    if (TzSoundManager* sounds = Sounds()) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    // The loop outlives this screen, which the reload replaces.
    ludo::FrameLoop* loop = &Loop();
    const auto reload = [loop] { loop->Scenes().LoadScene("GamePlayScene"); };
    // An open session gets the reload as its callback, so the scene change is left to CloseAsync.
    // With no session there is nothing to close and the scene is loaded at once.
    if (const std::shared_ptr<BrokerSession> session = Session()) {
        session->CloseAsync(reload);
    } else {
        reload();
    }
}

namespace {

// Box 0 at the bottom, box 3 opposite it at the top, boxes 1 and 2 on the left and the right.
constexpr ludo::Vec2 kBoxPositions[4] = {{0, -400}, {-300, 60}, {300, 60}, {0, 520}};

}  // namespace

// Hides the screen while it is put together, because Awake adds listeners only to buttons that are
// already wired and OnEnable works on the boxes. The former shown state returns at the end.
PlayerJoining& PlayerJoining::Build(ludo::ViewObject& screen) {
    const bool shown = screen.ActiveSelf();
    screen.SetActive(false);
    screen.SetSize({1080, 1920});
    auto& backdrop = screen.AddComponent<ludo::Image>();
    backdrop.sprite.name = "MatchmakingBackground";
    auto& joining = screen.AddComponent<PlayerJoining>();

    ludo::ViewObject& holder = ViewLayout::Place(screen, "boxs", {0, 0}, {1080, 1920});
    for (std::size_t i = 0; i < joining.boxs.size(); ++i) {
        Box& box = joining.boxs[i];
        const std::string name = "Box" + std::to_string(i);
        ludo::ViewObject& object = ViewLayout::Place(holder, name.c_str(), kBoxPositions[i], {280, 380});
        object.AddComponent<ludo::Image>().sprite.name = "SeatBox";
        box.Box_Obj = object.GetHandle();
        // The searching picture and the data holder lie on the same spot, so only one of them
        // should be shown at a time. ResetBoxes and FillBox switch between them.
        ludo::ViewObject& searching = ViewLayout::Place(object, "Animation_Obj", {0, 0}, {280, 380});
        searching.AddComponent<ludo::Image>().sprite.name = "Searching";
        box.Animation_Obj = searching.GetHandle();
        ludo::ViewObject& data = ViewLayout::Place(object, "DataHolder_Obj", {0, 0}, {280, 380});
        box.DataHolder_Obj = data.GetHandle();
        box.Pic_Image = ViewLayout::Avatar(data, "Pic_Image", {0, 60}, {200, 200});
        box.Name_Text = ViewLayout::Label(data, "Name_Text", {0, -90}, {250, 50}, 34, "--");
        box.Name_Text->overflow = ludo::TextLabel::Overflow::Ellipsis;
        box.BetAmount_Text = ViewLayout::Label(data, "BetAmount_Text", {0, -150}, {280, 50}, 30, "--");
        data.SetActive(false);
        object.SetActive(false);
    }
    joining.playerCount_Text = ViewLayout::Label(screen, "playerCount_Text", {0, 60}, {300, 140}, 40);
    joining.message_Text = ViewLayout::Label(screen, "message_Text", {0, -700}, {1000, 80}, 36,
                                             "Please wait while we find players for your table");
    joining.timer_text = ViewLayout::Label(screen, "timer_text", {0, -790}, {400, 80}, 44, "00:00");
    joining.timer_text->Object().SetActive(false);
    joining.BackBtn = ViewLayout::MakeButton(screen, "BackBtn", {-440, 860}, {140, 140}, "Back");
    joining.ReferashBtn = ViewLayout::MakeButton(screen, "ReferashBtn", {440, 860}, {140, 140}, "Refresh");

    // The screen should already hang under its parent when Build is called. A holder placed inside
    // the screen itself would be hidden together with it in FirstWork.
    ludo::ViewObject& beside = screen.Parent() != nullptr ? *screen.Parent() : screen;
    ludo::ViewObject& container = ViewLayout::Place(beside, "timerContainer_Obj", {0, 0}, {1080, 1920});
    container.SetActive(false);
    joining.timerContainer_Obj = container.GetHandle();

    screen.SetActive(shown);
    return joining;
}

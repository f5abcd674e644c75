#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GamePlayRequest.h"
#include "protocol/MatchmakingScreen.h"
#include "screens/StartCountDown.h"
#include "wire/RequestResponseModel.h"

// The overlay over the board while the player waits in a pool and while the seats of his table fill:
// one box per seat, the pool count, the time left before the server drops him from the pool, and the
// Back and Refresh buttons. When a game is about to start it hands over to the board's start count-down
// and hides itself. Every number it shows comes from the server's messages.
class PlayerJoining : public ludo::Behaviour, public MatchmakingScreen {
  public:
    using UtcClock = std::chrono::system_clock;

    // One seat box; `Box_Obj` is the box's own object, shown or hidden as a whole.
    struct Box {
        ludo::Handle<ludo::ViewObject> Box_Obj;
        std::int32_t Index = 0;
        ludo::Handle<ludo::ViewObject> Animation_Obj;
        ludo::Handle<ludo::ViewObject> DataHolder_Obj;
        ludo::Handle<ludo::TextLabel> Name_Text;
        ludo::Handle<ludo::TextLabel> BetAmount_Text;
        ludo::Handle<ludo::Image> Pic_Image;
        std::string Uri;
        bool isExit = false;
    };

    // The remaining wait is shown only from this many milliseconds before the drop.
    static constexpr std::int64_t kTimerShownFromMs = 50999;

    // Entry 0 is the player's own box at the bottom; a two-seat table uses box 3 for the opponent.
    std::array<Box, 4> boxs;
    ludo::Handle<ludo::ViewObject> timerContainer_Obj;
    ludo::Handle<ludo::Button> BackBtn;
    ludo::Handle<ludo::Button> ReferashBtn;
    ludo::Handle<ludo::TextLabel> playerCount_Text;
    std::string potPrize;
    ludo::Handle<ludo::TextLabel> message_Text;
    ludo::Handle<ludo::TextLabel> timer_text;
    bool isTimeStart = false;
    float countdownTime = 60;
    std::int64_t kickedTimeStamp = RequestResponseModel::kInt64Min;
    std::int32_t SetCheckout = 1;
    std::int32_t countDown = 0;
    bool isAllReady = false;
    bool isPush = false;

    // The scene's communication object, whose request sender the Back button uses and whose broker
    // session the Refresh button closes; found when not wired.
    ludo::Handle<GamePlayCommunication> communication;
    // The device's UTC clock; tests put their own in its place.
    std::function<UtcClock::time_point()> utcNow = [] { return UtcClock::now(); };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    ludo::Routine ShowTemplateData(Message message) override;
    ludo::Routine PoolCountUpdate(Message message) override;
    ludo::Routine ShowData(Message message) override;
    void GameStartEvent(std::int32_t countDown, const std::string& potPrize,
                        bool showEntryFireCrackers) override;
    void GameStartEvent_(std::int32_t countDown, const std::string& potPrize,
                         bool showEntryFireCrackers) override;
    void FirstWork();
    void FirstWork_();
    void StartTime(std::int64_t kickedTimeStamp, std::int64_t currentTimeStamp);
    static std::string FormatTime(float seconds);

    bool IsVisible() const override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    bool IsAllReady() const override { return isAllReady; }
    bool IsPush() const override { return isPush; }
    void SetPush(bool push) override { isPush = push; }

    // This screen as the communication object holds it; it tells when the screen is gone.
    std::shared_ptr<MatchmakingScreen> AsMatchmakingScreen();
    // The count-down under the timer container, or null.
    StartCountDown* Spinner() const;

    // Whole seconds from `now` to `later` (both Unix milliseconds), truncated toward zero, computed without
    // overflow whatever the two values are.
    static float SecondsBetween(std::int64_t now, std::int64_t later);
    // One frame of a pool wait timer (shared with the tournament screen): "00:00" once the time is up,
    // else the time left, shown only in the last 50 seconds.
    static void TickWaitTimer(float& countdownTime, std::int64_t kickedTimeStamp, std::int64_t nowMs,
                              ludo::TextLabel* timerText);

    // Makes `screen` the matchmaking screen, laid out for a 1080 x 1920 portrait screen, with its four
    // boxes "Box0".."Box3" (each with "Animation_Obj", "DataHolder_Obj" holding "Name_Text",
    // "BetAmount_Text" and "Pic_Image"), "playerCount_Text", "message_Text", "timer_text", "BackBtn" and
    // "ReferashBtn". The start count-down's holder "timerContainer_Obj" is made beside the screen, under
    // `screen`'s parent (or `screen` itself when it has none), because the screen hides itself while the
    // count-down runs.
    static PlayerJoining& Build(ludo::ViewObject& screen);

  private:
    void ResetBoxes(const char* name);
    void StopWaitTimer();
    void ShowBoxes(std::int32_t seats);
    // Fills a box with a player: name, entry amount, chair index and avatar.
    void FillBox(Box& box, const std::string& name, const std::string& amount, std::int32_t index,
                 const std::string& avatar);
    void StartGame(std::int32_t countDown, const std::string& potPrize, bool showEntryFireCrackers);
    void Back();
    void Refresh();
    GamePlayCommunication* Communication();
    GamePlayRequest* Request();
    // The broker session of the scene's communication object, through which Refresh closes it.
    std::shared_ptr<BrokerSession> Session();
};

#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TextLabel.h"
#include "protocol/TableRequests.h"

// The board's mode counter: the turns left in a turn-limited game or the time left in a timed one. The
// time runs on the device's UTC clock from the moment the server's value arrived; when the count ends
// far off the app's own running time (the app was paused, or the clock jumped) it asks the server for
// the table's details once, so that the board catches up with the real state.
class CountAndTimer : public ludo::Behaviour {
  public:
    using UtcClock = std::chrono::system_clock;
    using RequestsFinder = std::function<std::shared_ptr<TableRequests>()>;

    // The longest time-left count, in seconds (over eleven days): longer than any game.
    static constexpr double kLongestCount = 1e6;

    float timeRemaining = 10;
    bool timerIsRunning = false;
    ludo::Handle<ludo::TextLabel> text;
    ludo::Handle<ludo::TextLabel> value;
    bool isTimer = false;
    UtcClock::time_point endTime;
    // The request sender, looked up through findGamePlayRequest on first use.
    std::weak_ptr<TableRequests> gamePlayRequest;
    bool tableDetailSent = false;
    float lastGetTimeRemaining = 0;
    float gameStartTime = 0;

    // Set by the board's owner: finds the screen's request sender (null when there is none yet).
    RequestsFinder findGamePlayRequest;
    // The device's UTC clock; tests put their own in its place.
    std::function<UtcClock::time_point()> utcNow = [] { return UtcClock::now(); };

    void ShowCount(float input);
    void ShowTimer(float input, bool isRunning);
    void ResultShow();

    void Update() override;

    // Makes `counter` a mode counter with its label children "text" and "value".
    static CountAndTimer& Build(ludo::ViewObject& counter);

  private:
    void DisplayTime(float timeToDisplay);
    void RequestTableDetail();
    void SetTexts(const char* caption, const std::string& shown);
    float SecondsSinceStart() const;
};

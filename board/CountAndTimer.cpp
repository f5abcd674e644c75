/*
 * Shows either a number of turns left or a running clock on the same two labels: `value` carries
 * the caption and `text` the figure. ShowCount and ShowTimer choose the mode and set the shared
 * state. Update then counts down to endTime and does nothing while timerIsRunning is false. When
 * the count ends it compares the expected length with the app's own clock and, on a large gap,
 * calls RequestTableDetail.
 */
#include "board/CountAndTimer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameManager.h"
#include "app/SafeArithmetic.h"
#include "platform/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ViewObject.h"

namespace {

// A number in its shortest form that reads back as the same float: 7 is "7", 10.01 is "10.01".
std::string FloatText(float number) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range that ends at
    // result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

}  // namespace

float CountAndTimer::SecondsSinceStart() const {
    return static_cast<float>(Loop().Times().realTime);
}

void CountAndTimer::SetTexts(const char* caption, const std::string& shown) {
    if (ludo::TextLabel* label = value.Get()) {
        label->text = caption;
    }
    if (ludo::TextLabel* label = text.Get()) {
        label->text = shown;
    }
}

void CountAndTimer::ShowCount(float input) {
    isTimer = false;
    SetTexts(input == 0 || input == 1 ? "Turn Left" : "Turns Left", FloatText(input));
    // Keeps Update from writing a clock over the count just shown.
    timerIsRunning = false;
    timeRemaining = input;
}

void CountAndTimer::ShowTimer(float input, bool isRunning) {
    // Kept together with the app clock's reading, so that Update can check at the end how long the
    // count took.
    lastGetTimeRemaining = input;
    gameStartTime = SecondsSinceStart();
    isTimer = true;
    if (input > 0) {
        // The clock counts in whole ticks: a count longer than any game is cut before it becomes one.
        const double seconds = SafeArithmetic::Seconds(input, kLongestCount);
        endTime =
            utcNow() + std::chrono::duration_cast<UtcClock::duration>(std::chrono::duration<double>(seconds));
        SetTexts("Time Left", "--:--");
        // With isRunning false the label stays at "--:--", since Update returns before it reaches
        // DisplayTime.
        timerIsRunning = isRunning;
        timeRemaining = input;
        tableDetailSent = false;
    } else {
        SetTexts("Time Left", "00:00");
        timerIsRunning = false;
        timeRemaining = 0;
    }
}

void CountAndTimer::Update() {
    if (!timerIsRunning) {
        return;
    }
    const float remaining = std::chrono::duration<float>(endTime - utcNow()).count();
    if (remaining > 0) {
        timeRemaining = remaining;
        DisplayTime(remaining);
        return;
    }
    if (GameManager::Debugging()) {
        ludo::Log::Info("Time has run out!");
    }
    timeRemaining = 0;
    timerIsRunning = false;
    if (ludo::TextLabel* label = text.Get()) {
        label->text = "00:00";
    }
    // A count of 30 that ends after 30 seconds of app time has a drift of 0; if only 10 seconds
    // passed there, the drift is 20, which is over 4 and leads to the request.
    const float drift = std::fabs(lastGetTimeRemaining - (SecondsSinceStart() - gameStartTime));
    ludo::Log::Info("Time difference: " + FloatText(drift) + " Last: " + FloatText(lastGetTimeRemaining) +
                    " Current: " + FloatText(remaining));
    if (drift > 4 && isTimer && !tableDetailSent) {
        // Set before the call, so a request that RequestTableDetail drops is not tried again until
        // ShowTimer starts a new count.
        tableDetailSent = true;
        RequestTableDetail();
    }
}

void CountAndTimer::DisplayTime(float timeToDisplay) {
    // Both parts round down and minutes do not roll over into hours: 125.7 gives "02:05" and 3700
    // gives "61:40".
    const auto minutes = static_cast<long long>(std::floor(timeToDisplay / 60));
    const auto seconds = static_cast<long long>(std::floor(std::fmod(timeToDisplay, 60.0f)));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", minutes, seconds);
    if (ludo::TextLabel* label = text.Get()) {
        label->text = buffer;
    }
}

void CountAndTimer::RequestTableDetail() {
    auto requests = gamePlayRequest.lock();
    // The weak pointer is empty before the first use and again once the sender is gone; either way
    // the finder is asked anew, if one is set.
    if (!requests && findGamePlayRequest) {
        requests = findGamePlayRequest();
        gamePlayRequest = requests;
    }
    if (!requests) {
        return;
    }
    const GameManager* root = GameManager::Instance;
    if (root != nullptr && (root->isClose || root->isBack)) {
        return;
    }
    requests->TableDetail_1();
}

void CountAndTimer::ResultShow() {
    if (timerIsRunning) {
        DisplayTime(0);
        return;
    }
    SetTexts(isTimer ? "Time Left" : "Turn Left", isTimer ? "00:00" : "0");
    timerIsRunning = false;
    timeRemaining = 0;
    tableDetailSent = true;
}

CountAndTimer& CountAndTimer::Build(ludo::ViewObject& counter) {
    auto& count = counter.AddComponent<CountAndTimer>();
    count.text = ludo::MakeHandle(&counter.CreateChild("text").AddComponent<ludo::TextLabel>());
    count.value = ludo::MakeHandle(&counter.CreateChild("value").AddComponent<ludo::TextLabel>());
    return count;
}

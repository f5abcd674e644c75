#pragma once

#include <cstdint>

// The board's start count-down (Spinner) as the matchmaking screen hands over to it when a game is
// about to start. The board's count-down implements it and sits under the screen's timer container.
class StartCountDown {
  public:
    virtual ~StartCountDown() = default;

    // The full count (3, 2, 1, 0) when `time` is at least 1; a time below 1 hides the count-down.
    virtual void Show_CounterTimer(std::int32_t time) = 0;
    // The count from `time` down to 0; a time below 1 closes the count-down.
    virtual void Show_CounterTimer_(std::int32_t time) = 0;
    // Cancels the count-down's scheduled calls and stops its running routines.
    virtual void StopCounting() = 0;
    virtual void SetShowEntryFireCrackers(bool show) = 0;
};

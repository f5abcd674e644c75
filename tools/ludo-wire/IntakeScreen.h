#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "protocol/GamePlayCommunication.h"

class CapturedSession;

// What one input line became.
struct LineReport {
    std::size_t line = 0;
    bool queued = false;
    GamePlayCommunication::Intake result = GamePlayCommunication::Intake::Dropped;
    std::vector<std::string> requests;
    std::string state;
};

// One game screen without a board, screens or broker, to run message lines through the client's intake.
class IntakeScreen {
  public:
    // The root with the launch record, the request sender and the communication object with dispatch
    // off, on a manual clock.
    explicit IntakeScreen(std::shared_ptr<GameManager::GameInfo_Response> launch);
    ~IntakeScreen();
    IntakeScreen(const IntakeScreen&) = delete;
    IntakeScreen& operator=(const IntakeScreen&) = delete;

    // Hands the lines (number, text) over as the delivery thread does, runs the frames and reports each
    // line.
    std::vector<LineReport> RunBatch(const std::vector<std::pair<std::size_t, std::string>>& lines);

  private:
    bool Queue(const std::string& text);
    void OnIntake(GamePlayCommunication::Intake result);
    void TakeRequests(LineReport& report);
    std::string State() const;
    void RunFrames(double seconds);

    ludo::ManualClock clock_;
    ludo::FrameLoop loop_{clock_};
    std::shared_ptr<CapturedSession> session_;
    GamePlayCommunication* comm_ = nullptr;
    std::vector<LineReport> reports_;
    std::size_t next_ = 0;
};

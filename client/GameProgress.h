#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/RunObserver.h"

// Turns the messages the intake accepts into a line per event a person can follow ("Asha rolled 6",
// "Asha moved token 2 from 10 to 16", the final standing), for a headless run that plays by itself.
class GameProgress : public ludo::RunObserver {
  public:
    using Printer = std::function<void(const std::string& line)>;

    explicit GameProgress(Printer printer) : printer_(std::move(printer)) {}

    void OnRequest(const std::string&) override {}
    void OnMessage(const std::string& json) override;
    void OnHttp(const std::string&, const std::string&, long) override {}
    void OnScene(const std::string&, const std::string&) override {}
    void OnTap(const ludo::ViewObject&, bool) override {}

    // Whether a "Result" has been seen.
    bool Finished() const;
    // How many token moves the game has had so far.
    int Moves() const;

  private:
    Printer printer_;
    mutable std::mutex lock_;
    bool finished_ = false;
    int moves_ = 0;
};

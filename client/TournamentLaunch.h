#pragma once

#include <string>

namespace ludo {
class FrameLoop;
}

// What --tournament does: no server message leads to the tournament screens, so the client opens the
// game screen's tournament lobby with a record read from a file, as soon as the game screen is built.
class TournamentLaunch {
  public:
    explicit TournamentLaunch(std::string recordJson) : record_(std::move(recordJson)) {}

    // Opens the lobby with the record once the loaded game screen has its tournament screens; false
    // while there is none yet. Once it has tried, it is done: true, with the reason in `error` when the
    // record could not be shown.
    bool TryOpen(ludo::FrameLoop& loop, std::string& error);
    bool Done() const { return done_; }

  private:
    std::string record_;
    bool done_ = false;
};

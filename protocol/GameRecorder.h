#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "wire/DiceCheck.h"
#include "wire/RequestResponseModel.h"

// What a game screen keeps of the game at its table: the fair dice check of the messages it accepted, and
// the journal of those messages that goes into the hand history when the result comes. The screen's
// intake hands it every accepted message with the table state after its merge.
class GameRecorder {
  public:
    // A game's journal stops growing at this size (but for its result); the stored game then says it is
    // cut short.
    static constexpr std::size_t kMaxJournalBytes = 8u * 1024u * 1024u;

    // The hand history's folder, where finished games go. The app sets it for the games a person plays;
    // a replay, a tool or a test leaves it empty and keeps nothing.
    std::filesystem::path historyFolder;

    // One accepted message: its action, its text as received, the time (seconds of real time) and the
    // table state it was merged into.
    void Take(const std::string& action, const std::string& text, double now,
              const RequestResponseModel::Response& state);

    const DiceCheck& Dice() const { return dice_; }
    // The hand history's id of the last game stored, or empty.
    const std::string& LastStored() const { return lastStored_; }

    // One "message" line of a trace: {"t": at, "kind": "message", "body": text}.
    static std::string MessageLine(double at, const std::string& text);

  private:
    void Begin(double now);
    void Store(const RequestResponseModel::Response& state);

    DiceCheck dice_;
    std::string journal_;
    double start_ = 0;
    bool open_ = false;
    bool finished_ = false;
    bool truncated_ = false;
    int moves_ = 0;
    // A start, a roll or a move came since the journal opened.
    bool played_ = false;
    std::string lastStored_;
};

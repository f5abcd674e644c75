#pragma once

#include "devserver/PoolTemplate.h"

namespace ludo::devserver {

// The times the server sends are real seconds, whatever its speed (--speed): a client counts them in
// real time, so what it shows is what the server decides. A server X times faster sends a turn time of
// a template's turnTime / X in whole seconds and keeps to exactly that; its timers run on game time,
// which is real time times X.
class WireTime {
  public:
    // However fast the server runs, a person gets this long to see that it is his turn and tap.
    static constexpr int kShortestTurn = 3;

    explicit WireTime(double speed) : speed_(speed > 0 ? speed : 1) {}

    // The seconds of a turn step on the wire: the template's, X times shorter, but never below
    // kShortestTurn (nor above the template's own).
    int TurnTime(int templateSeconds) const;
    double Real(double gameSeconds) const { return gameSeconds / speed_; }
    double Game(double realSeconds) const { return realSeconds * speed_; }
    // A template as the server plays it and tells it: its turn time and, for "TimeLimit", its limit in
    // real seconds.
    PoolTemplate Shown(const PoolTemplate& poolTemplate) const;

  private:
    double speed_;
};

}  // namespace ludo::devserver

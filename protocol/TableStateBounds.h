#pragma once

#include "wire/RequestResponseModel.h"

// The numbers of the table state kept to what the screens can show, in one place right after each
// merge: timers, count-downs, counters, dice values, chair indexes, amounts, limit values and
// percentages. A quantity outside its range is set to the nearest end of it; a value that names one of
// a few things (a dice face, a chair) names none of them instead. A debug line says what was changed.
// Token positions and token indexes are left to the board: a record that names a square or a token it
// does not have is skipped where the board places it, since no other square would be the right one.
class TableStateBounds {
  public:
    // Seconds: a day is longer than any turn or count-down of a game.
    static constexpr std::int32_t kMaxSeconds = 86400;
    // Turns and seconds of a mode's limit and of its progress.
    static constexpr float kMaxLimit = 1e6f;
    // Amounts in rupees: "999.99Q" is the longest the screens write.
    static constexpr double kMaxAmount = 1e18;
    // Lives are shown for three auto-played turns; more show as three.
    static constexpr std::int32_t kMaxAutoPlayCount = 3;

    static void Bound(RequestResponseModel::Response& state);

  private:
    static void BoundTable(RequestResponseModel::TableModel& table);
    static void BoundTimer(RequestResponseModel::CustomTimer* timer, const char* name);
    static void BoundConfig(RequestResponseModel::TableConfig* config);
    static void BoundTemplate(RequestResponseModel::Template* pool);
};

#pragma once

#include <cstdint>

// The order of the server's messages by their `timeStamp`: a message is taken when its stamp is 0 or
// later than the last one taken, and a stamp of 0 starts the order again. The last stamp taken is the
// communication object's `oldTimeStamp`.
//
// One stamp far ahead (a server fault, a forged publish) would make every later message stale. A stamp
// more than a long way ahead of the latest the server has sent is therefore dropped, and the table
// detail the client asked for is taken whatever its stamp: the order goes on from there.
class MessageOrdering {
  public:
    enum class Verdict { Accepted, Stale, FarAhead };

    // The server's stamps count microseconds: this is over eleven days ahead of the latest one, far
    // more than any gap between two messages of a table (and a quarter of an hour even if a server
    // counted nanoseconds).
    static constexpr std::int64_t kMaxLead = std::int64_t{1} << 40;

    explicit MessageOrdering(std::int64_t& oldTimeStamp) : oldTimeStamp_(oldTimeStamp) {}

    // The client has asked for the table detail: the next one for its table is taken whatever its stamp.
    void ExpectTableDetail() { tableDetailExpected_ = true; }
    bool TableDetailExpected() const { return tableDetailExpected_; }
    // The latest stamp the server has sent that was taken; 0 before the first.
    std::int64_t LatestStamp() const { return latestStamp_; }

    // Whether the message is taken; a taken message's stamp becomes the order. `ourTableDetail`: the
    // message is a "TableDetail" for the launch table.
    Verdict Admit(std::int64_t stamp, bool ourTableDetail);

  private:
    std::int64_t& oldTimeStamp_;
    // Not started again by a stamp of 0: the time the server has reached is still known.
    std::int64_t latestStamp_ = 0;
    bool tableDetailExpected_ = false;
};

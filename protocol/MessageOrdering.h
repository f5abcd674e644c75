#pragma once

#include <cstdint>

// The order of the server's messages by their `timeStamp`: a message is taken when its stamp is 0 or
// later than the last one taken, and a stamp of 0 starts the order again. The last stamp taken is the
// communication object's `oldTimeStamp`.
//
// One stamp far ahead (a server fault, a forged publish) would make every later message stale for good.
// The table detail the client asked for is therefore taken whatever its stamp, and the order goes on
// from there.
class MessageOrdering {
  public:
    explicit MessageOrdering(std::int64_t& oldTimeStamp) : oldTimeStamp_(oldTimeStamp) {}

    // The client has asked for the table detail: the next one for its table is taken whatever its stamp.
    void ExpectTableDetail() { tableDetailExpected_ = true; }
    bool TableDetailExpected() const { return tableDetailExpected_; }

    // Whether the message is taken; a taken message's stamp becomes the order. `ourTableDetail`: the
    // message is a "TableDetail" for the launch table.
    bool Admit(std::int64_t stamp, bool ourTableDetail);

  private:
    std::int64_t& oldTimeStamp_;
    bool tableDetailExpected_ = false;
};

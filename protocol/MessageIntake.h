#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/Routine.h"
#include "protocol/MessageHandOff.h"
#include "protocol/MessageOrdering.h"
#include "wire/RequestResponseModel.h"

class GamePlayCommunication;
class TableSession;

// The intake of the game screen: the hand-off from the broker's delivery thread, the drain of the main
// loop every 0.05 s, the answer to "Ping", the order by stamp, and for each accepted message the chair
// rotation, the merge into the table state and the start of its dispatch.
class MessageIntake {
  public:
    // What the intake made of one text. `Failed`: it could not be read or merged, and the drain then
    // asks for a fresh table detail.
    enum class Result { Accepted, Dropped, Ping, Failed };

    MessageIntake(GamePlayCommunication& owner, TableSession& table);

    MessageHandOff& HandOff() { return handOff_; }
    MessageOrdering& Ordering() { return ordering_; }

    // The drain routine, for the communication object's whole life.
    ludo::Routine Drain();
    // Parses, orders, rotates, merges and dispatches one text (main loop only).
    Result Process(const std::string& text);

  private:
    void DrainBatch();
    // Whether this batch's overflow is the first of a flood, which asks for the table detail once.
    bool StartsAFlood(std::size_t overflowed);
    // Reports the messages of the batch that came stamped far ahead of the server's time.
    void ReportFarAhead();
    bool Admit(const RequestResponseModel::Response& message);
    void AnswerPing();
    bool OurTable(const RequestResponseModel::Response& message) const;

    GamePlayCommunication& owner_;
    TableSession& table_;
    MessageHandOff handOff_;
    MessageOrdering ordering_;
    // The queue was full when the last batch was taken, and how many texts the flood has cost so far.
    bool flooded_ = false;
    std::size_t floodDropped_ = 0;
    // Messages stamped far ahead since the last report, and the first of them.
    std::size_t farAhead_ = 0;
    std::int64_t firstFarAhead_ = 0;
};

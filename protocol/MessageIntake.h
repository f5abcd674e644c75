#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/Routine.h"
#include "protocol/MessageHandOff.h"
#include "protocol/MessageOrdering.h"
#include "wire/RequestResponseModel.h"

class GamePlayCommunication;

// The intake of the game screen: the hand-off from the broker's delivery thread, the drain of the main
// loop every 0.05 s, the answer to "Ping", the order by stamp, and for each accepted message the chair
// rotation, the merge into the table state and the start of its dispatch.
class MessageIntake {
  public:
    // What the intake made of one text. `Failed`: it could not be read or merged, and the drain then
    // asks for a fresh table detail.
    enum class Result { Accepted, Dropped, Ping, Failed };

    explicit MessageIntake(GamePlayCommunication& owner);

    MessageHandOff& HandOff() { return handOff_; }
    MessageOrdering& Ordering() { return ordering_; }

    // The drain routine, for the communication object's whole life.
    ludo::Routine Drain();
    // Parses, orders, rotates, merges and dispatches one text (main loop only).
    Result Process(const std::string& text);

  private:
    void DrainBatch();
    void AnswerPing();
    bool OurTableDetail(const RequestResponseModel::Response& message) const;

    GamePlayCommunication& owner_;
    MessageHandOff handOff_;
    MessageOrdering ordering_;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "wire/RequestResponseModel.h"

namespace ludo {

// Pieces of the game messages a running four-player table brings, written from records filled with every
// member as the server writes them, so that the benchmarks measure realistic traffic. Every piece is the
// same from call to call: the same seeds give the same texts.
class GameMessageCorpus {
  public:
    using Model = RequestResponseModel;

    // The user name and the display name of the player on each chair.
    static constexpr const char* kNames[4][2] = {
        {"rahul_k91", "Rahul Kumar"},
        {"priya.s", "Priya Sharma"},
        {"amit_ludo_king", "Amit Verma"},
        {"sneha2002", "Sneha Reddy"},
    };

    // A stable identifier in the form the server uses (a UUID text).
    static std::string Guid(unsigned seed);
    static std::string Avatar(unsigned seed);

    // A successful message of `action` for table `tableId`, with no table filled in yet. `timeStamp` is
    // the ordering stamp (0 puts the message outside the ordering), `et` the server's send time.
    static std::shared_ptr<Model::Response> Envelope(const std::string& action, std::int64_t timeStamp,
                                                     std::int64_t et, const std::string& tableId);

    // A running four-player table: every chair seated, tokens spread over the board. The scores stay the
    // same from call to call. A `strategy` table plays a strategy mode with each chair's dice moves.
    static void FillTable(Model::TableModel& table, const char* status, bool strategy = false);

    // The template of a four-player table, as a table detail carries it.
    static void FillTemplate(Model::Template& table);

    // The moves of a token play: one token forward and one knocked back home.
    static void AddTokenMovements(Model::TableModel& table);
};

}  // namespace ludo

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "board/Chair.h"
#include "board/CountAndTimer.h"
#include "board/WayPointController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "wire/RequestResponseModel.h"

// The owner of the board's four seats. Every board handler hands it the table state; it decides seat by
// seat which turn state the seat shows, and which mode counter (turns left or time left) the board shows.
class PlayerController : public ludo::Behaviour {
  public:
    static constexpr std::int32_t ExpectedChairCount = 4;

    std::array<ludo::Handle<Chair>, ExpectedChairCount> chairs;
    ludo::Handle<CountAndTimer> countAndTime_Obj;
    std::string limit;
    ludo::Handle<::WayPointController> WayPointController;
    bool isCount = false;
    bool isTimer = false;

    void Awake() override;

    // Both routines hold the state they are given for as long as they run.
    ludo::Routine ControlPlayer(std::shared_ptr<const RequestResponseModel::Response> pResponse,
                                bool isTimer);
    ludo::Routine KnowOut(std::shared_ptr<const RequestResponseModel::Response> pResponse);

    // The seat at a board position, or null.
    Chair* Seat(std::size_t index) const;
    // The board seat showing the server's chair number, or null.
    Chair* SeatOfChair(std::int32_t chairIndex) const;

  private:
    void RefreshCounter(const RequestResponseModel::TableModel& table, bool timerArgument);
    void ChooseMode(const RequestResponseModel::TableModel& table, bool timerArgument);
    void ShowSeats(const RequestResponseModel::Response& state,
                   const RequestResponseModel::TableModel& table);
    void ShowCounter(bool shown);
};

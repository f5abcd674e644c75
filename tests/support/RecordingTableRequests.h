#pragma once

#include <memory>
#include <string>
#include <vector>

#include "protocol/TableRequests.h"

namespace ludo::testing {

// A request sender that writes each request it is asked for into `sent` ("TableDetail_1",
// "LeaveGame NetworkError").
class RecordingTableRequests : public TableRequests {
  public:
    void TableDetail_1() override { sent.push_back("TableDetail_1"); }
    void LeaveGame(const std::string& action) override { sent.push_back("LeaveGame " + action); }

    std::vector<std::string> sent;
};

}  // namespace ludo::testing
